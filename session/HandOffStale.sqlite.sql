delete from norva.norva_session_row where written_at < datetime('now', '-1 day')
