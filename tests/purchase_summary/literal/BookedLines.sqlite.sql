-- What the books hold for each slaughter date of a period, read straight from the rows and
-- independent of the report's layers: every priced line of a settlement counted once, and
-- the settlements' booked totals (a settlement whose lines are all priced at zero books no
-- value in the summary). Only settlements with an invoice that passes the report's filters,
-- of orders whose owner is a registered seller and whose company has purchase parameters.
WITH ACERTOS AS (
    SELECT A.ID_ACERTO,
           O.DATA_ABATE
      FROM norva_pec.acerto A
      JOIN norva_pec.ordem_compra_gado O ON O.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO
     WHERE O.DATA_ABATE BETWEEN :DATA_INICIAL AND :DATA_FINAL
       AND O.ID_ENTIDADE_PROPRIETARIO IN (SELECT P.ID_ENTIDADE FROM norva_pec.pecuarista P)
       AND O.CODIGO_EMPRESA IN (SELECT PAR.CODIGO_EMPRESA FROM norva_pec.parametro_ordem_compra_gado PAR)
       AND O.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA FROM norva_fis.empresa E)
       AND EXISTS (SELECT 1
                     FROM norva_pec.acerto_nota_fiscal ANF
                     JOIN norva_mat.nota_entrada NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA
                    WHERE ANF.ID_ACERTO = A.ID_ACERTO
                      AND (NE.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
                      AND NE.ORIGEM IN ('F', 'E')
                      AND NE.SITUACAO NOT IN ('C', 'R')
                      AND ANF.TIPO_NOTA <> 'C')
),
LINHAS AS (
    SELECT AC.ID_ACERTO,
           AC.DATA_ABATE,
           L.QUANTIDADE_ACERTO,
           L.PESO_LIQUIDO,
           L.PESO * L.VALOR_UNITARIO AS VALOR_LINHA
      FROM ACERTOS AC
      JOIN norva_pec.lote_abate_preco L
        ON L.ID_LOTE_ABATE IN (SELECT AL.ID_LOTE_ABATE FROM norva_pec.acerto_lote AL WHERE AL.ID_ACERTO = AC.ID_ACERTO)
     WHERE L.TIPO_PESO <> 'V'
       AND L.ID_CLASSIFICACAO_PESAGEM IN (SELECT C.ID_CLASSIFICACAO_PESAGEM
                                            FROM norva_pec.classificacao_pesagem C
                                            JOIN norva_pec.especie_gado EP ON EP.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO)
),
POR_ACERTO AS (
    SELECT ID_ACERTO,
           DATA_ABATE,
           SUM(QUANTIDADE_ACERTO) AS CABECAS,
           SUM(PESO_LIQUIDO) AS PESO,
           COUNT(*) AS LINHAS,
           CASE WHEN SUM(VALOR_LINHA) = 0 THEN 0 ELSE pkg_acerto_valor_total_acerto(ID_ACERTO) END AS VALOR
      FROM LINHAS
     GROUP BY ID_ACERTO, DATA_ABATE
)
SELECT DATA_ABATE AS "DATA_ABATE",
       SUM(CABECAS) AS "CABECAS",
       SUM(PESO) AS "PESO",
       SUM(VALOR) AS "VALOR",
       SUM(LINHAS) AS "LINHAS"
  FROM POR_ACERTO
 GROUP BY DATA_ABATE
 ORDER BY DATA_ABATE
