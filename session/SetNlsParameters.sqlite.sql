select set_nls_parameters()
