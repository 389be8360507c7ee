-- The priced lines in their straightforward form, kept only to prove the report layers
-- equivalent. Commission and freight are computed for every joined row, each as one sum over
-- the settlement's entries: a freight entry counts once when its document is the number of
-- one of the settlement's invoices (no receipt id, and the order has a receipt) or the id
-- of one of the order's receipts. Both ERP functions are called for every priced line.
WITH TMP2 AS (
    SELECT /*PRG# 8298*/ DISTINCT
           O.ID_ORDEM_COMPRA_GADO,
           A.ID_ACERTO,
           L.ID_LOTE_ABATE_PRECO,
           O.DATA_ABATE AS DATA_EMISSAO,
           CASE EP.SEXO WHEN 'M' THEN 'MACHO' WHEN 'F' THEN 'FEMEA' END AS SEXO,
           L.QUANTIDADE_ACERTO,
           L.PESO_LIQUIDO,
           ROUND(ROUND((L.PESO_LIQUIDO *
                       CASE WHEN O.PESO_MORTO = 1 THEN L.VALOR_UNITARIO
                            ELSE (SELECT MAX(LL.VALOR_UNITARIO)
                                    FROM norva_pec.lote_abate_preco LL
                                   WHERE LL.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                                     AND LL.TIPO_PESO = 'V') END *
                       CASE WHEN O.FUNRURAL_LIVRE = 1 THEN 0 ELSE COALESCE(A.ALIQUOTA_FUNRURAL, 0) END) / (CASE PAR.UNIDADE_COMPRA WHEN 'A' THEN 15 ELSE 1 END * 100), 12), 2) AS VALOR_FUNRURAL,
           P.DESTACA_FUNRURAL,
           (SELECT SUM(CASE EC.OPERACAO WHEN 'C' THEN CC.VALOR ELSE 0 END)
                 - SUM(CASE EC.OPERACAO WHEN 'D' THEN CC.VALOR ELSE 0 END)
              FROM norva_ven.conta_corrente_entidade CC
              JOIN norva_fin.especie_comissao EC
                ON EC.SEQUENCIAL_ESPECIE_COMISSAO = CC.SEQUENCIAL_ESPECIE_COMISSAO
             WHERE CC.ID_ACERTO = A.ID_ACERTO
               AND CC.ID_TIPO_ENTIDADE = 10) AS COMISSAO,
           COALESCE((SELECT SUM(CASE EC.OPERACAO WHEN 'C' THEN CC.VALOR ELSE 0 END)
                          - SUM(CASE EC.OPERACAO WHEN 'D' THEN CC.VALOR ELSE 0 END)
                       FROM norva_ven.conta_corrente_entidade CC
                       JOIN norva_fin.especie_comissao EC
                         ON EC.SEQUENCIAL_ESPECIE_COMISSAO = CC.SEQUENCIAL_ESPECIE_COMISSAO
                      WHERE CC.ID_TIPO_ENTIDADE = 7
                        AND CC.TIPO = 'FG'
                        AND CC.SEQUENCIAL_NOTA_SAIDA IS NULL
                        AND ((CC.ID_RECEBIMENTO_GADO IS NULL
                              AND EXISTS (SELECT 1
                                            FROM norva_pec.recebimento_gado R
                                           WHERE R.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO)
                              AND CC.DOCUMENTO IN (SELECT CAST(NE2.NOTA_ENTRADA AS TEXT)
                                                     FROM norva_pec.acerto_nota_fiscal ANF2
                                                     JOIN norva_mat.nota_entrada NE2
                                                       ON NE2.SEQUENCIAL_NOTA_ENTRADA = ANF2.SEQUENCIAL_NOTA_ENTRADA
                                                    WHERE ANF2.ID_ACERTO = A.ID_ACERTO
                                                      AND (NE2.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS NUMERIC)
                                                           OR CAST(:CODIGO_EMPRESA AS NUMERIC) = 0)
                                                      AND NE2.ORIGEM IN ('F', 'E')
                                                      AND NE2.SITUACAO NOT IN ('C', 'R')
                                                      AND ANF2.TIPO_NOTA <> 'C'))
                             OR (CC.ID_RECEBIMENTO_GADO IS NOT NULL
                                 AND CC.DOCUMENTO IN (SELECT CAST(R.ID_RECEBIMENTO_GADO AS TEXT)
                                                        FROM norva_pec.recebimento_gado R
                                                       WHERE R.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO)))), 0)
               AS FRETE,
           E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA,
           EP.ID_ESPECIE_GADO,
           C.ID_CLASSIFICACAO_PESAGEM,
           PAR.UNIDADE_COMPRA,
           E.CODIGO_EMPRESA,
           L.PESO,
           L.VALOR_UNITARIO
      FROM norva_pec.ordem_compra_gado O
      JOIN norva_pec.acerto A ON A.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
      JOIN norva_pec.acerto_lote AL ON AL.ID_ACERTO = A.ID_ACERTO
      JOIN norva_pec.acerto_nota_fiscal ANF ON ANF.ID_ACERTO = A.ID_ACERTO
      JOIN norva_mat.nota_entrada NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA
      JOIN norva_pec.lote_abate_preco L ON L.ID_LOTE_ABATE = AL.ID_LOTE_ABATE
      JOIN norva_pec.classificacao_pesagem C ON C.ID_CLASSIFICACAO_PESAGEM = L.ID_CLASSIFICACAO_PESAGEM
      JOIN norva_pec.especie_gado EP ON EP.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
      LEFT JOIN norva_pec.especie_gado EN ON EN.ID_ESPECIE_GADO = L.ID_ESPECIE_GADO_NOTA
      JOIN norva_ven.entidade ENT ON ENT.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO
      JOIN norva_pec.pecuarista P ON P.ID_ENTIDADE = ENT.ID_ENTIDADE
      JOIN norva_fis.empresa E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA
      JOIN norva_pec.parametro_ordem_compra_gado PAR ON PAR.CODIGO_EMPRESA = O.CODIGO_EMPRESA
     WHERE O.DATA_ABATE BETWEEN CAST(:DATA_INICIAL AS DATE) AND CAST(:DATA_FINAL AS DATE)
       AND (NE.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS NUMERIC) OR CAST(:CODIGO_EMPRESA AS NUMERIC) = 0)
       AND NE.ORIGEM IN ('F', 'E')
       AND NE.SITUACAO NOT IN ('C', 'R')
       AND ANF.TIPO_NOTA <> 'C'
       AND L.TIPO_PESO <> 'V'
),
VALORES AS (
    SELECT TMP2.*,
           CASE WHEN W * pkg_acerto.valor_total_acerto(ID_ACERTO) = 0 THEN 0
                ELSE (CAST(VALOR_LINHA * pkg_acerto.valor_total_acerto(ID_ACERTO) AS NUMERIC(60, 24))) / (W) END AS VALOR_TOTAL
      FROM (SELECT TMP2.*,
                   SUM(VALOR_LINHA) OVER (PARTITION BY ID_ACERTO) AS W
              FROM (SELECT TMP2.*,
                           CASE WHEN pkg_param_ordem_compra_gado.unidade_compra(CODIGO_EMPRESA) = '@'
                                THEN (PESO * VALOR_UNITARIO) / (15) ELSE PESO * VALOR_UNITARIO END AS VALOR_LINHA
                      FROM TMP2) TMP2) TMP2
),
TMP3 AS (
    SELECT RAZAO_SOCIAL_EMPRESA,
           DATA_EMISSAO,
           ID_ORDEM_COMPRA_GADO,
           SEXO,
           UNIDADE_COMPRA,
           SUM(QUANTIDADE_ACERTO) AS QUANTIDADE,
           SUM(PESO_LIQUIDO) AS PESO,
           SUM(VALOR_TOTAL) AS VALOR_TOTAL,
           ROUND(ROUND((COMISSAO * SUM(QUANTIDADE_ACERTO)) / (SUM(SUM(QUANTIDADE_ACERTO)) OVER (PARTITION BY ID_ORDEM_COMPRA_GADO)), 12), 2) AS COMISSAO,
           ROUND(ROUND((FRETE * SUM(QUANTIDADE_ACERTO)) / (SUM(SUM(QUANTIDADE_ACERTO)) OVER (PARTITION BY ID_ORDEM_COMPRA_GADO)), 12), 2) AS FRETE
      FROM VALORES
     GROUP BY DATA_EMISSAO, ID_ORDEM_COMPRA_GADO, SEXO, UNIDADE_COMPRA, FRETE, COMISSAO, RAZAO_SOCIAL_EMPRESA
),
