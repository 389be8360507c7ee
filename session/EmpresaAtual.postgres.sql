select PKG_NORVA.Get_Empresa() EMPRESA
