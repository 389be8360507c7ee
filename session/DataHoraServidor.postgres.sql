select LOCALTIMESTAMP(0) "Data"
