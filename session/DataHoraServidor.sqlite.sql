select sysdate() "Data"
