-- What the last (failed) online accounting run left pending: grava_inconsistencia publishes
-- these rows, zera_inconsistencia clears them. Demo data only.
INSERT INTO norva_fis.inconsistencia_pendente (codigo_empresa, data, chave, especie, documento, descricao_erro) VALUES
(1, '2024-01-05', 71, 'NF-e Entrada', '000123', 'Conta contábil do produtor sem contrapartida no plano de contas.'),
(1, '2024-01-05', 72, 'Acerto de Gado', 'AC-4471', 'Centro de custo 1.02.003 inexistente para a empresa.'),
(2, '2024-01-08', 80, 'Frete', 'CT-e 9912', 'Lançamento de frete sem histórico padrão. O evento contábil FRETE_COMPRA_GADO não possui conta de débito configurada para a filial, a natureza de operação 1.101 não está vinculada a nenhum modelo de lançamento e o período contábil de janeiro de 2024 já foi encerrado pelo setor fiscal; reabra o período ou estorne o lançamento antes de contabilizar novamente este documento.');
