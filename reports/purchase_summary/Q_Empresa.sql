SELECT /*PRG# 8298*/
       E.CODIGO_EMPRESA AS "Empresa",
       E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL AS "Razão Social"
  FROM norva_fis.empresa E
 WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM norva.empresas_permitidas P)
 ORDER BY E.CODIGO_EMPRESA
