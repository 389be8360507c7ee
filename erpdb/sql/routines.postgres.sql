-- The ERP routines the module calls, one schema per package as migrated ERPs do.

CREATE SCHEMA pkg_acerto;
CREATE SCHEMA pkg_param_ordem_compra_gado;
CREATE SCHEMA pkg_norva;
CREATE SCHEMA pkg_erro;
CREATE SCHEMA pkg_inconsistencia_contabil;

CREATE FUNCTION pkg_acerto.valor_total_acerto(p_id_acerto BIGINT) RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
    SELECT valor_total_acerto FROM norva_pec.acerto WHERE id_acerto = p_id_acerto
$$;

CREATE FUNCTION pkg_param_ordem_compra_gado.unidade_compra(p_codigo_empresa INTEGER) RETURNS VARCHAR
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN (SELECT unidade_compra FROM norva_pec.parametro_ordem_compra_gado
                       WHERE codigo_empresa = p_codigo_empresa) = 'A' THEN '@' ELSE 'K' END
$$;

CREATE FUNCTION pkg_norva.get_empresa() RETURNS NUMERIC
LANGUAGE sql STABLE AS $$
    SELECT NULLIF(current_setting('norva.empresa', true), '')::NUMERIC
$$;

CREATE FUNCTION pkg_norva.set_empresa(p_codigo_empresa NUMERIC) RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('norva.empresa', COALESCE(p_codigo_empresa::TEXT, ''), false);
END
$$;

CREATE FUNCTION norva.set_nls_parameters() RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('norva.nls', 'pt_BR', false);
END
$$;

-- The server clock, as Oracle's SYSDATE: local time cut to the second (never rounded up,
-- as on SQLite), moved by the reference database's clock offset when one is set.
CREATE FUNCTION norva.sysdate() RETURNS TIMESTAMP(0)
LANGUAGE sql STABLE AS $$
    SELECT date_trunc('second', LOCALTIMESTAMP + COALESCE((SELECT value::NUMERIC FROM norva.erp_setting
                                                           WHERE name = 'clock_offset_seconds'), 0)
                                                 * INTERVAL '1 second')::TIMESTAMP(0)
$$;

CREATE FUNCTION pkg_erro.mensagem_erro(p_texto TEXT) RETURNS TEXT
LANGUAGE sql STABLE AS $$
    SELECT COALESCE((SELECT mensagem FROM norva.erro_mensagem
                      WHERE p_texto ILIKE padrao ORDER BY ordem LIMIT 1), p_texto)
$$;

CREATE FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() RETURNS VOID
LANGUAGE sql AS $$
    INSERT INTO norva_fis.inconsistencia_contabilizacao
        (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM norva_fis.inconsistencia_pendente
$$;

CREATE FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() RETURNS VOID
LANGUAGE sql AS $$
    DELETE FROM norva_fis.inconsistencia_pendente
$$;
