select datetime('now', 'localtime') "Data"
