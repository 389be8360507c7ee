delete from norva.norva_session_row r where not exists (select 1 from pg_stat_activity a where a.pid::text = split_part(r.session_key, '@', 1))
