select pkg_norva_get_empresa() EMPRESA
