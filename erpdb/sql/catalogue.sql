-- Reference data of the demo database: companies, purchase units, permitted companies,
-- species and weighing classes, commission and freight kinds. Generated activity refers to
-- these ids.

INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES
(1, 'FRIGORÍFICO NORVA LTDA'),
(2, 'NORVA CARNES DO SUL S.A.'),
(3, 'ABATEDOURO VALE VERDE LTDA'),
(4, 'FRIGORÍFICO SERRA AZUL LTDA');

-- Companies 1 and 3 buy per arroba, 2 and 4 per kilogram.
INSERT INTO norva_pec.parametro_ordem_compra_gado (codigo_empresa, unidade_compra) VALUES
(1, 'A'), (2, 'K'), (3, 'A'), (4, 'K');

-- The demo user may not see company 4.
INSERT INTO norva.empresas_permitidas (codigo_empresa) VALUES (1), (2), (3);

INSERT INTO norva_pec.especie_gado (id_especie_gado, descricao, sexo) VALUES
(1, 'BOI', 'M'),
(2, 'VACA', 'F'),
(3, 'NOVILHA', 'F'),
(4, 'TOURO', 'M'),
(5, 'BEZERRO MISTO', NULL);

INSERT INTO norva_pec.classificacao_pesagem (id_classificacao_pesagem, descricao, id_especie_gado) VALUES
(1, 'BOI GORDO', 1),
(2, 'BOI MAGRO', 1),
(3, 'VACA GORDA', 2),
(4, 'NOVILHA PRECOCE', 3),
(5, 'TOURO REPRODUTOR', 4),
(6, 'LOTE MISTO', 5);

INSERT INTO norva_fin.especie_comissao (sequencial_especie_comissao, descricao, operacao) VALUES
(1, 'COMISSÃO DE CORRETOR', 'C'),
(2, 'ESTORNO DE COMISSÃO', 'D'),
(3, 'FRETE DE GADO', 'C'),
(4, 'DESCONTO DE FRETE', 'D');
