-- The ERP routines the module calls, as SQL bodies with ?1..?n; the database layer turns
-- every row into a function named package_routine.

INSERT INTO norva.erp_routine (name, n_args, body) VALUES
('pkg_acerto_valor_total_acerto', 1,
 'SELECT valor_total_acerto FROM norva_pec.acerto WHERE id_acerto = ?1'),
('pkg_param_ordem_compra_gado_unidade_compra', 1,
 'SELECT CASE WHEN (SELECT unidade_compra FROM norva_pec.parametro_ordem_compra_gado WHERE codigo_empresa = ?1) = ''A'' THEN ''@'' ELSE ''K'' END'),
('pkg_norva_get_empresa', 0,
 'SELECT value FROM temp.erp_session WHERE key = ''empresa'''),
('pkg_norva_set_empresa', 1,
 'INSERT OR REPLACE INTO temp.erp_session (key, value) VALUES (''empresa'', ?1)'),
('set_nls_parameters', 0,
 'INSERT OR REPLACE INTO temp.erp_session (key, value) VALUES (''nls'', ''pt_BR'')'),
('sysdate', 0,
 'SELECT datetime(''now'', ''localtime'', COALESCE((SELECT value FROM norva.erp_setting WHERE name = ''clock_offset_seconds''), 0) || '' seconds'')'),
('pkg_erro_mensagem_erro', 1,
 'SELECT COALESCE((SELECT mensagem FROM norva.erro_mensagem WHERE upper(?1) LIKE upper(padrao) ORDER BY ordem LIMIT 1), ?1)'),
('pkg_inconsistencia_contabil_grava_inconsistencia', 0,
 'INSERT INTO norva_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, descricao_erro) SELECT codigo_empresa, data, chave, especie, documento, descricao_erro FROM norva_fis.inconsistencia_pendente'),
('pkg_inconsistencia_contabil_zera_inconsistencia', 0,
 'DELETE FROM norva_fis.inconsistencia_pendente');
