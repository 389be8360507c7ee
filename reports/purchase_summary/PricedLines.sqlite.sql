-- Layers 1 to 3 of Q_Relatorio and Q_Sub_Relatorio, included by both (priced lines, settlement
-- value apportioned to them, per purchase order).
-- Priced lines are reached from the orders of the period, so the cost follows the period
-- and not the history. Each priced line of a settlement is one row, whatever the number of
-- its invoices: commission and freight are summed once per settlement, so a line never
-- repeats for a second invoice and its heads and weight are counted once. The freight
-- entries are found through two index friendly branches, each entry counted once: by the
-- number of one of the settlement's invoices (entries without receipt id, taken only when
-- the order has a receipt) and by the id of one of the order's receipts.
-- Divisions multiply first and divide last, so a quotient that ends in a half cent is
-- computed exactly and rounds away from zero.
-- SQLite has no decimal type. ddiv divides as reals and rejects a zero divisor like the
-- server does, and dround rounds the decimal that a real stands for, half away from zero.
WITH EMPRESAS AS MATERIALIZED (
    SELECT /*PRG# 8298*/
           E.CODIGO_EMPRESA,
           E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA,
           PAR.UNIDADE_COMPRA,
           pkg_param_ordem_compra_gado_unidade_compra(E.CODIGO_EMPRESA) AS UNIDADE_VALOR
      FROM norva_fis.empresa E
      JOIN norva_pec.parametro_ordem_compra_gado PAR ON PAR.CODIGO_EMPRESA = E.CODIGO_EMPRESA
),
ORDENS AS MATERIALIZED (
    SELECT O.ID_ORDEM_COMPRA_GADO,
           O.DATA_ABATE,
           O.PESO_MORTO,
           O.FUNRURAL_LIVRE,
           EMP.CODIGO_EMPRESA,
           EMP.RAZAO_SOCIAL_EMPRESA,
           EMP.UNIDADE_COMPRA,
           EMP.UNIDADE_VALOR,
           P.DESTACA_FUNRURAL,
           (SELECT COUNT(*)
              FROM norva_pec.recebimento_gado R
             WHERE R.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO) AS RECEBIMENTOS,
           (SELECT SUM(CASE EC.OPERACAO WHEN 'C' THEN CC.VALOR ELSE 0 END)
                 - SUM(CASE EC.OPERACAO WHEN 'D' THEN CC.VALOR ELSE 0 END)
              FROM norva_pec.recebimento_gado R
              JOIN norva_ven.conta_corrente_entidade CC
                ON CC.DOCUMENTO = CAST(R.ID_RECEBIMENTO_GADO AS TEXT)
              JOIN norva_fin.especie_comissao EC
                ON EC.SEQUENCIAL_ESPECIE_COMISSAO = CC.SEQUENCIAL_ESPECIE_COMISSAO
             WHERE R.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO
               AND CC.ID_RECEBIMENTO_GADO IS NOT NULL
               AND CC.ID_TIPO_ENTIDADE = 7
               AND CC.TIPO = 'FG'
               AND CC.SEQUENCIAL_NOTA_SAIDA IS NULL) AS FRETE_RECEBIMENTO
      FROM norva_pec.ordem_compra_gado O
      JOIN norva_ven.entidade ENT ON ENT.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO
      JOIN norva_pec.pecuarista P ON P.ID_ENTIDADE = ENT.ID_ENTIDADE
      JOIN EMPRESAS EMP ON EMP.CODIGO_EMPRESA = O.CODIGO_EMPRESA
     WHERE O.DATA_ABATE BETWEEN :DATA_INICIAL AND :DATA_FINAL
),
ACERTOS AS MATERIALIZED (
    SELECT ORD.*,
           A.ID_ACERTO,
           A.ALIQUOTA_FUNRURAL,
           pkg_acerto_valor_total_acerto(A.ID_ACERTO) AS VALOR_TOTAL_ACERTO,
           (SELECT SUM(CASE EC.OPERACAO WHEN 'C' THEN CC.VALOR ELSE 0 END)
                 - SUM(CASE EC.OPERACAO WHEN 'D' THEN CC.VALOR ELSE 0 END)
              FROM norva_ven.conta_corrente_entidade CC
              JOIN norva_fin.especie_comissao EC
                ON EC.SEQUENCIAL_ESPECIE_COMISSAO = CC.SEQUENCIAL_ESPECIE_COMISSAO
             WHERE CC.ID_ACERTO = A.ID_ACERTO
               AND CC.ID_TIPO_ENTIDADE = 10) AS COMISSAO
      FROM ORDENS ORD
      JOIN norva_pec.acerto A ON A.ID_ORDEM_COMPRA_GADO = ORD.ID_ORDEM_COMPRA_GADO
),
-- The invoices' own conditions are applied apart from their join: with them in the join, SQLite
-- checks each invoice through a Bloom filter that it builds by reading the whole invoice tables,
-- so a month on a long history paid for the history.
NOTAS_ACERTOS AS MATERIALIZED (
    SELECT AC.ID_ACERTO,
           AC.RECEBIMENTOS,
           NE.NOTA_ENTRADA,
           NE.CODIGO_EMPRESA,
           NE.ORIGEM,
           NE.SITUACAO,
           ANF.TIPO_NOTA
      FROM ACERTOS AC
      JOIN norva_pec.acerto_nota_fiscal ANF ON ANF.ID_ACERTO = AC.ID_ACERTO
      JOIN norva_mat.nota_entrada NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA
),
NOTAS AS MATERIALIZED (
    SELECT DISTINCT
           ID_ACERTO,
           RECEBIMENTOS,
           CAST(NOTA_ENTRADA AS TEXT) AS DOCUMENTO
      FROM NOTAS_ACERTOS
     WHERE (CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
       AND ORIGEM IN ('F', 'E')
       AND SITUACAO NOT IN ('C', 'R')
       AND TIPO_NOTA <> 'C'
),
FRETE_NOTAS AS MATERIALIZED (
    SELECT N.ID_ACERTO,
           SUM(CASE EC.OPERACAO WHEN 'C' THEN CC.VALOR ELSE 0 END)
         - SUM(CASE EC.OPERACAO WHEN 'D' THEN CC.VALOR ELSE 0 END) AS FRETE
      FROM NOTAS N
      JOIN norva_ven.conta_corrente_entidade CC ON CC.DOCUMENTO = N.DOCUMENTO
      JOIN norva_fin.especie_comissao EC
        ON EC.SEQUENCIAL_ESPECIE_COMISSAO = CC.SEQUENCIAL_ESPECIE_COMISSAO
     WHERE N.RECEBIMENTOS > 0
       AND CC.ID_RECEBIMENTO_GADO IS NULL
       AND CC.ID_TIPO_ENTIDADE = 7
       AND CC.TIPO = 'FG'
       AND CC.SEQUENCIAL_NOTA_SAIDA IS NULL
     GROUP BY N.ID_ACERTO
),
FRETES AS MATERIALIZED (
    SELECT AC.ID_ACERTO,
           COALESCE(FN.FRETE, 0) + COALESCE(AC.FRETE_RECEBIMENTO, 0) AS FRETE
      FROM ACERTOS AC
      LEFT JOIN FRETE_NOTAS FN ON FN.ID_ACERTO = AC.ID_ACERTO
     WHERE AC.ID_ACERTO IN (SELECT N.ID_ACERTO FROM NOTAS N)
),
TMP2 AS (
    SELECT DISTINCT
           AC.ID_ORDEM_COMPRA_GADO,
           AC.ID_ACERTO,
           L.ID_LOTE_ABATE_PRECO,
           AC.DATA_ABATE AS DATA_EMISSAO,
           CASE EP.SEXO WHEN 'M' THEN 'MACHO' WHEN 'F' THEN 'FEMEA' END AS SEXO,
           L.QUANTIDADE_ACERTO,
           L.PESO_LIQUIDO,
           dround(ddiv(L.PESO_LIQUIDO *
                       CASE WHEN AC.PESO_MORTO = 1 THEN L.VALOR_UNITARIO
                            ELSE (SELECT MAX(LL.VALOR_UNITARIO)
                                    FROM norva_pec.lote_abate_preco LL
                                   WHERE LL.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                                     AND LL.TIPO_PESO = 'V') END *
                       CASE WHEN AC.FUNRURAL_LIVRE = 1 THEN 0 ELSE COALESCE(AC.ALIQUOTA_FUNRURAL, 0) END,
                       CASE AC.UNIDADE_COMPRA WHEN 'A' THEN 15 ELSE 1 END * 100), 2) AS VALOR_FUNRURAL,
           AC.DESTACA_FUNRURAL,
           AC.COMISSAO,
           F.FRETE,
           AC.RAZAO_SOCIAL_EMPRESA,
           EP.ID_ESPECIE_GADO,
           C.ID_CLASSIFICACAO_PESAGEM,
           AC.UNIDADE_COMPRA,
           AC.CODIGO_EMPRESA,
           L.PESO,
           L.VALOR_UNITARIO,
           AC.UNIDADE_VALOR,
           AC.VALOR_TOTAL_ACERTO
      FROM ACERTOS AC
      JOIN FRETES F ON F.ID_ACERTO = AC.ID_ACERTO
      JOIN norva_pec.acerto_lote AL ON AL.ID_ACERTO = AC.ID_ACERTO
      JOIN norva_pec.lote_abate_preco L ON L.ID_LOTE_ABATE = AL.ID_LOTE_ABATE
      JOIN norva_pec.classificacao_pesagem C ON C.ID_CLASSIFICACAO_PESAGEM = L.ID_CLASSIFICACAO_PESAGEM
      JOIN norva_pec.especie_gado EP ON EP.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
      LEFT JOIN norva_pec.especie_gado EN ON EN.ID_ESPECIE_GADO = L.ID_ESPECIE_GADO_NOTA
     WHERE L.TIPO_PESO <> 'V'
),
VALORES AS (
    SELECT TMP2.*,
           CASE WHEN W * VALOR_TOTAL_ACERTO = 0 THEN 0
                ELSE ddiv(VALOR_LINHA * VALOR_TOTAL_ACERTO, W) END AS VALOR_TOTAL
      FROM (SELECT TMP2.*,
                   SUM(VALOR_LINHA) OVER (PARTITION BY ID_ACERTO) AS W
              FROM (SELECT TMP2.*,
                           CASE WHEN UNIDADE_VALOR = '@' THEN ddiv(PESO * VALOR_UNITARIO, 15) ELSE PESO * VALOR_UNITARIO END
                               AS VALOR_LINHA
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
           dround(ddiv(COMISSAO * SUM(QUANTIDADE_ACERTO),
                       SUM(SUM(QUANTIDADE_ACERTO)) OVER (PARTITION BY ID_ORDEM_COMPRA_GADO)), 2) AS COMISSAO,
           dround(ddiv(FRETE * SUM(QUANTIDADE_ACERTO),
                       SUM(SUM(QUANTIDADE_ACERTO)) OVER (PARTITION BY ID_ORDEM_COMPRA_GADO)), 2) AS FRETE
      FROM VALORES
     GROUP BY DATA_EMISSAO, ID_ORDEM_COMPRA_GADO, SEXO, UNIDADE_COMPRA, FRETE, COMISSAO, RAZAO_SOCIAL_EMPRESA
),
