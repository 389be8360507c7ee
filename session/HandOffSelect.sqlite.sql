select * from norva.norva_session where name GLOB '[*]BDE[*]*' order by n_value nulls last
