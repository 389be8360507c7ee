-- @include PricedLines
-- The priced lines behind one number of the summary, with the shares of freight and
-- commission that the summary gives them. A line's share is its order group's rounded
-- share spread by heads, so the shares of a group add up to what the summary printed.
-- A line of one date runs with the period narrowed to that date: an order has one slaughter
-- date, so its lines and shares are the same and far fewer orders are read.
-- EMPRESA_NA_LINHA numbers the companies of a date, sex and unit in the order the summary
-- prints its lines, which is how a line of "<Todas>" names its company.
-- The seller is the order's cattle owner; the priced lines already require that owner, so
-- naming it adds no line and drops none.
LINHAS AS (
    SELECT V.*,
           SUM(QUANTIDADE_ACERTO) OVER (PARTITION BY DATA_EMISSAO, ID_ORDEM_COMPRA_GADO, SEXO, UNIDADE_COMPRA,
                                                     FRETE, COMISSAO, RAZAO_SOCIAL_EMPRESA) AS QUANTIDADE_GRUPO,
           SUM(QUANTIDADE_ACERTO) OVER (PARTITION BY ID_ORDEM_COMPRA_GADO) AS QUANTIDADE_ORDEM,
           DENSE_RANK() OVER (PARTITION BY DATA_EMISSAO, SEXO, UNIDADE_COMPRA ORDER BY RAZAO_SOCIAL_EMPRESA)
               AS EMPRESA_NA_LINHA
      FROM VALORES V
),
PARTES AS (
    SELECT LINHAS.*,
           ROUND(ROUND((FRETE * QUANTIDADE_GRUPO) / (QUANTIDADE_ORDEM), 12), 2) AS FRETE_GRUPO,
           ROUND(ROUND((COMISSAO * QUANTIDADE_GRUPO) / (QUANTIDADE_ORDEM), 12), 2) AS COMISSAO_GRUPO
      FROM LINHAS
     WHERE (CAST(:POR_SEXO AS INTEGER) = 0 OR SEXO IS NOT DISTINCT FROM CAST(:SEXO AS TEXT))
       AND (CAST(:POR_UNIDADE AS INTEGER) = 0 OR UNIDADE_COMPRA IS NOT DISTINCT FROM CAST(:UNIDADE AS TEXT))
       AND (CAST(:EMPRESA_NA_LINHA AS INTEGER) = 0 OR EMPRESA_NA_LINHA = CAST(:EMPRESA_NA_LINHA AS INTEGER))
)
SELECT DATA_EMISSAO AS "DATA_ABATE",
       RAZAO_SOCIAL_EMPRESA AS "EMPRESA",
       (SELECT ENT.NOME
          FROM norva_pec.ordem_compra_gado O
          JOIN norva_ven.entidade ENT ON ENT.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO
         WHERE O.ID_ORDEM_COMPRA_GADO = PARTES.ID_ORDEM_COMPRA_GADO) AS "VENDEDOR",
       ID_ORDEM_COMPRA_GADO AS "ORDEM",
       ID_ACERTO AS "ACERTO",
       (SELECT string_agg(DISTINCT CAST(NE.NOTA_ENTRADA AS TEXT), ',' ORDER BY CAST(NE.NOTA_ENTRADA AS TEXT))
          FROM norva_pec.acerto_nota_fiscal ANF
          JOIN norva_mat.nota_entrada NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA
         WHERE ANF.ID_ACERTO = PARTES.ID_ACERTO
           AND (NE.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS NUMERIC) OR CAST(:CODIGO_EMPRESA AS NUMERIC) = 0)
           AND NE.ORIGEM IN ('F', 'E')
           AND NE.SITUACAO NOT IN ('C', 'R')
           AND ANF.TIPO_NOTA <> 'C') AS "NOTA",
       (SELECT LP.ID_LOTE_ABATE
          FROM norva_pec.lote_abate_preco LP
         WHERE LP.ID_LOTE_ABATE_PRECO = PARTES.ID_LOTE_ABATE_PRECO) AS "LOTE",
       SEXO AS "SEXO",
       UNIDADE_COMPRA AS "UNIDADE",
       QUANTIDADE_ACERTO AS "CABECAS",
       PESO_LIQUIDO AS "PESO",
       VALOR_UNITARIO AS "PRECO_UNITARIO",
       VALOR_TOTAL AS "VALOR",
       CASE WHEN QUANTIDADE_GRUPO = 0 THEN 0 ELSE (FRETE_GRUPO * QUANTIDADE_ACERTO) / QUANTIDADE_GRUPO END
           AS "FRETE",
       CASE WHEN QUANTIDADE_GRUPO = 0 THEN 0 ELSE (COMISSAO_GRUPO * QUANTIDADE_ACERTO) / QUANTIDADE_GRUPO END
           AS "COMISSAO"
  FROM PARTES
/* Clausula ORDER BY */
ORDER BY "DATA_ABATE", "EMPRESA", "ORDEM", "ACERTO", "LOTE"
