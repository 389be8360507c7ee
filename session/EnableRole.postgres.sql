SET ROLE norva_user
