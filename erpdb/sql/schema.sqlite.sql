-- The reference ERP objects the purchase-summary module reads, on SQLite: one file per
-- schema, attached under the schema name. Money and quantities are NUMERIC (read back as
-- numbers, divided only through ddiv), dates ISO text YYYY-MM-DD.

-- Routines of the ERP as SQL bodies; the database layer registers each as a function.
CREATE TABLE norva.erp_routine (
    name   TEXT PRIMARY KEY,
    n_args INTEGER NOT NULL,
    body   TEXT NOT NULL
);

-- The hand-off rows belong to the session that wrote them: each connection sees and
-- deletes only its own, so hosts that start at once never take each other's parameters.
-- norva_session_key() is the connection's random key, drawn by the database layer at open.
-- A key says nothing about whether its connection still lives: rows are stamped when written,
-- and a session that starts removes those older than a day (a host killed after writing).
CREATE TABLE norva.norva_session_row (
    session_key TEXT NOT NULL,
    name        TEXT,
    c_value     TEXT,
    n_value     NUMERIC,
    written_at  TEXT
);

CREATE VIEW norva.norva_session AS
    SELECT name, c_value, n_value FROM norva_session_row WHERE session_key = norva_session_key();

CREATE TRIGGER norva.norva_session_insert INSTEAD OF INSERT ON norva_session
BEGIN
    INSERT INTO norva_session_row (session_key, name, c_value, n_value, written_at)
    VALUES (norva_session_key(), NEW.name, NEW.c_value, NEW.n_value, datetime('now'));
END;

CREATE TRIGGER norva.norva_session_delete INSTEAD OF DELETE ON norva_session
BEGIN
    DELETE FROM norva_session_row
    WHERE session_key = norva_session_key() AND name IS OLD.name AND c_value IS OLD.c_value AND n_value IS OLD.n_value;
END;

-- Settings of the reference database itself. 'clock_offset_seconds' moves the server clock
-- (norva.sysdate) ahead of or behind the real one, so that a workstation whose clock differs
-- from the server's can be tried on any machine.
CREATE TABLE norva.erp_setting (
    name  TEXT PRIMARY KEY,
    value TEXT
);

CREATE TABLE norva.empresas_permitidas (
    codigo_empresa INTEGER PRIMARY KEY
);

-- Wording of failure texts for the user: the first pattern (in ordem) that the text matches.
CREATE TABLE norva.erro_mensagem (
    ordem    INTEGER PRIMARY KEY,
    padrao   TEXT NOT NULL,
    mensagem TEXT NOT NULL
);

CREATE TABLE norva_fis.empresa (
    codigo_empresa INTEGER PRIMARY KEY,
    razao_social   TEXT
);

CREATE TABLE norva_fis.inconsistencia_contabilizacao (
    codigo_empresa INTEGER,
    data           DATE,
    chave          NUMERIC,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT
);

-- What a failed accounting step left behind; grava_inconsistencia publishes it.
CREATE TABLE norva_fis.inconsistencia_pendente (
    codigo_empresa INTEGER,
    data           DATE,
    chave          NUMERIC,
    especie        TEXT,
    documento      TEXT,
    descricao_erro TEXT
);

CREATE TABLE norva_ven.entidade (
    id_entidade INTEGER PRIMARY KEY,
    nome        TEXT
);

CREATE TABLE norva_pec.pecuarista (
    id_entidade      INTEGER PRIMARY KEY,
    destaca_funrural TEXT
);

CREATE TABLE norva_pec.parametro_ordem_compra_gado (
    codigo_empresa INTEGER PRIMARY KEY,
    unidade_compra TEXT
);

CREATE TABLE norva_pec.especie_gado (
    id_especie_gado INTEGER PRIMARY KEY,
    descricao       TEXT,
    sexo            TEXT
);

CREATE TABLE norva_pec.classificacao_pesagem (
    id_classificacao_pesagem INTEGER PRIMARY KEY,
    descricao                TEXT,
    id_especie_gado          INTEGER
);

CREATE TABLE norva_pec.ordem_compra_gado (
    id_ordem_compra_gado     INTEGER PRIMARY KEY,
    codigo_empresa           INTEGER,
    data_abate               DATE,
    peso_morto               INTEGER,
    funrural_livre           INTEGER,
    id_entidade_proprietario INTEGER
);

CREATE TABLE norva_pec.recebimento_gado (
    id_recebimento_gado  INTEGER PRIMARY KEY,
    id_ordem_compra_gado INTEGER
);

CREATE TABLE norva_pec.acerto (
    id_acerto            INTEGER PRIMARY KEY,
    id_ordem_compra_gado INTEGER,
    aliquota_funrural    NUMERIC,
    valor_total_acerto   NUMERIC
);

CREATE TABLE norva_mat.nota_entrada (
    sequencial_nota_entrada INTEGER PRIMARY KEY,
    nota_entrada            INTEGER,
    codigo_empresa          INTEGER,
    origem                  TEXT,
    situacao                TEXT
);

CREATE TABLE norva_pec.acerto_nota_fiscal (
    id_acerto               INTEGER,
    sequencial_nota_entrada INTEGER,
    tipo_nota               TEXT
);

CREATE TABLE norva_pec.acerto_lote (
    id_acerto     INTEGER,
    id_lote_abate INTEGER
);

CREATE TABLE norva_pec.lote_abate_preco (
    id_lote_abate_preco      INTEGER PRIMARY KEY,
    id_lote_abate            INTEGER,
    quantidade_acerto        NUMERIC,
    peso_liquido             NUMERIC,
    peso                     NUMERIC,
    valor_unitario           NUMERIC,
    tipo_peso                TEXT,
    id_classificacao_pesagem INTEGER,
    id_especie_gado_nota     INTEGER
);

CREATE TABLE norva_fin.especie_comissao (
    sequencial_especie_comissao INTEGER PRIMARY KEY,
    descricao                   TEXT,
    operacao                    TEXT
);

CREATE TABLE norva_ven.conta_corrente_entidade (
    id_acerto                   INTEGER,
    id_tipo_entidade            INTEGER,
    sequencial_especie_comissao INTEGER,
    valor                       NUMERIC,
    documento                   TEXT,
    id_recebimento_gado         INTEGER,
    sequencial_nota_saida       INTEGER,
    tipo                        TEXT
);
