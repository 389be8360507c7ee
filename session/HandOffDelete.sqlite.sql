delete from norva.norva_session where name GLOB '[*]BDE[*]*'
