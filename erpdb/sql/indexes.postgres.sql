-- Indexes for the report's date filter and joins, and for the two lookups of its freight
-- entries (by invoice number and by receipt id, both through DOCUMENTO). Built after bulk
-- loads, so they are kept apart from the tables.

CREATE INDEX ix_ordem_compra_gado_data_abate ON norva_pec.ordem_compra_gado (data_abate);
CREATE INDEX ix_recebimento_gado_ordem ON norva_pec.recebimento_gado (id_ordem_compra_gado);
CREATE INDEX ix_acerto_ordem ON norva_pec.acerto (id_ordem_compra_gado);
CREATE INDEX ix_acerto_nota_fiscal_acerto ON norva_pec.acerto_nota_fiscal (id_acerto, sequencial_nota_entrada);
CREATE INDEX ix_acerto_lote_acerto ON norva_pec.acerto_lote (id_acerto, id_lote_abate);
CREATE INDEX ix_lote_abate_preco_lote ON norva_pec.lote_abate_preco (id_lote_abate, tipo_peso, valor_unitario);
CREATE INDEX ix_conta_corrente_acerto ON norva_ven.conta_corrente_entidade (id_acerto, id_tipo_entidade);
CREATE INDEX ix_conta_corrente_documento ON norva_ven.conta_corrente_entidade (documento, id_tipo_entidade, tipo);

-- Each session reads and deletes only its own hand-off rows.
CREATE INDEX ix_norva_session_row_session_key ON norva.norva_session_row (session_key);

ANALYZE;
