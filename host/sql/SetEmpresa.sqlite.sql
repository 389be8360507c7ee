select pkg_norva_set_empresa(:empresa)
