-- The reference ERP objects the purchase-summary module reads, on PostgreSQL.
-- Ids are integers, quantities and money NUMERIC, dates DATE; columns the module does not
-- name stay nullable.

CREATE SCHEMA norva;
CREATE SCHEMA norva_fis;
CREATE SCHEMA norva_pec;
CREATE SCHEMA norva_mat;
CREATE SCHEMA norva_ven;
CREATE SCHEMA norva_fin;

-- The hand-off rows belong to the session that wrote them: each connection sees and
-- deletes only its own, so hosts that start at once never take each other's parameters.
-- A backend's key is its process id and start time (a process id alone is reused, and would
-- hand the rows of a killed host to a later session).
CREATE FUNCTION norva.session_key() RETURNS TEXT
LANGUAGE sql STABLE AS $$
    SELECT pg_backend_pid() || '@' || backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid()
$$;

CREATE TABLE norva.norva_session_row (
    session_key TEXT NOT NULL DEFAULT norva.session_key(),
    name        VARCHAR(100),
    c_value     VARCHAR(4000),
    n_value     NUMERIC
);

CREATE VIEW norva.norva_session AS
    SELECT name, c_value, n_value FROM norva.norva_session_row WHERE session_key = norva.session_key();

-- Settings of the reference database itself. 'clock_offset_seconds' moves the server clock
-- (norva.sysdate) ahead of or behind the real one, so that a workstation whose clock differs
-- from the server's can be tried on any machine.
CREATE TABLE norva.erp_setting (
    name  VARCHAR(100) PRIMARY KEY,
    value VARCHAR(4000)
);

CREATE TABLE norva.empresas_permitidas (
    codigo_empresa INTEGER PRIMARY KEY
);

-- Wording of failure texts for the user: the first pattern (in ordem) that the text matches.
CREATE TABLE norva.erro_mensagem (
    ordem    INTEGER PRIMARY KEY,
    padrao   VARCHAR(400) NOT NULL,
    mensagem VARCHAR(4000) NOT NULL
);

CREATE TABLE norva_fis.empresa (
    codigo_empresa INTEGER PRIMARY KEY,
    razao_social   VARCHAR(100)
);

CREATE TABLE norva_fis.inconsistencia_contabilizacao (
    codigo_empresa INTEGER,
    data           DATE,
    chave          NUMERIC,
    especie        VARCHAR(60),
    documento      VARCHAR(60),
    descricao_erro VARCHAR(4000)
);

-- What a failed accounting step left behind; grava_inconsistencia publishes it.
CREATE TABLE norva_fis.inconsistencia_pendente (
    codigo_empresa INTEGER,
    data           DATE,
    chave          NUMERIC,
    especie        VARCHAR(60),
    documento      VARCHAR(60),
    descricao_erro VARCHAR(4000)
);

CREATE TABLE norva_ven.entidade (
    id_entidade BIGINT PRIMARY KEY,
    nome        VARCHAR(100)
);

CREATE TABLE norva_pec.pecuarista (
    id_entidade      BIGINT PRIMARY KEY,
    destaca_funrural VARCHAR(1)
);

CREATE TABLE norva_pec.parametro_ordem_compra_gado (
    codigo_empresa INTEGER PRIMARY KEY,
    unidade_compra VARCHAR(1)
);

CREATE TABLE norva_pec.especie_gado (
    id_especie_gado BIGINT PRIMARY KEY,
    descricao       VARCHAR(60),
    sexo            VARCHAR(1)
);

CREATE TABLE norva_pec.classificacao_pesagem (
    id_classificacao_pesagem BIGINT PRIMARY KEY,
    descricao                VARCHAR(60),
    id_especie_gado          BIGINT
);

CREATE TABLE norva_pec.ordem_compra_gado (
    id_ordem_compra_gado     BIGINT PRIMARY KEY,
    codigo_empresa           INTEGER,
    data_abate               DATE,
    peso_morto               INTEGER,
    funrural_livre           INTEGER,
    id_entidade_proprietario BIGINT
);

CREATE TABLE norva_pec.recebimento_gado (
    id_recebimento_gado  BIGINT PRIMARY KEY,
    id_ordem_compra_gado BIGINT
);

CREATE TABLE norva_pec.acerto (
    id_acerto            BIGINT PRIMARY KEY,
    id_ordem_compra_gado BIGINT,
    aliquota_funrural    NUMERIC,
    valor_total_acerto   NUMERIC
);

CREATE TABLE norva_mat.nota_entrada (
    sequencial_nota_entrada BIGINT PRIMARY KEY,
    nota_entrada            BIGINT,
    codigo_empresa          INTEGER,
    origem                  VARCHAR(1),
    situacao                VARCHAR(1)
);

CREATE TABLE norva_pec.acerto_nota_fiscal (
    id_acerto               BIGINT,
    sequencial_nota_entrada BIGINT,
    tipo_nota               VARCHAR(1)
);

CREATE TABLE norva_pec.acerto_lote (
    id_acerto     BIGINT,
    id_lote_abate BIGINT
);

CREATE TABLE norva_pec.lote_abate_preco (
    id_lote_abate_preco      BIGINT PRIMARY KEY,
    id_lote_abate            BIGINT,
    quantidade_acerto        NUMERIC,
    peso_liquido             NUMERIC,
    peso                     NUMERIC,
    valor_unitario           NUMERIC,
    tipo_peso                VARCHAR(1),
    id_classificacao_pesagem BIGINT,
    id_especie_gado_nota     BIGINT
);

CREATE TABLE norva_fin.especie_comissao (
    sequencial_especie_comissao BIGINT PRIMARY KEY,
    descricao                   VARCHAR(60),
    operacao                    VARCHAR(1)
);

CREATE TABLE norva_ven.conta_corrente_entidade (
    id_acerto                   BIGINT,
    id_tipo_entidade            INTEGER,
    sequencial_especie_comissao BIGINT,
    valor                       NUMERIC,
    documento                   VARCHAR(30),
    id_recebimento_gado         BIGINT,
    sequencial_nota_saida       BIGINT,
    tipo                        VARCHAR(2)
);
