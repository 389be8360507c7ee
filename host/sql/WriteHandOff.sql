insert into norva.norva_session (name, c_value, n_value) values (:NAME, :VALOR, :ORDEM)
