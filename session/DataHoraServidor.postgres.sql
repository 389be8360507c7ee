select norva.sysdate() "Data"
