select PKG_NORVA.SET_EMPRESA(CAST(:empresa AS numeric))
