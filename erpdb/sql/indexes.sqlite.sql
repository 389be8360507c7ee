-- Indexes for the report's date filter and joins, and for the two lookups of its freight
-- entries (by invoice number and by receipt id, both through DOCUMENTO). Built after bulk
-- loads, so they are kept apart from the tables.

CREATE INDEX norva_pec.ix_ordem_compra_gado_data_abate ON ordem_compra_gado (data_abate);
CREATE INDEX norva_pec.ix_recebimento_gado_ordem ON recebimento_gado (id_ordem_compra_gado);
CREATE INDEX norva_pec.ix_acerto_ordem ON acerto (id_ordem_compra_gado);
CREATE INDEX norva_pec.ix_acerto_nota_fiscal_acerto ON acerto_nota_fiscal (id_acerto, sequencial_nota_entrada);
CREATE INDEX norva_pec.ix_acerto_lote_acerto ON acerto_lote (id_acerto, id_lote_abate);
CREATE INDEX norva_pec.ix_lote_abate_preco_lote ON lote_abate_preco (id_lote_abate, tipo_peso, valor_unitario);
CREATE INDEX norva_ven.ix_conta_corrente_acerto ON conta_corrente_entidade (id_acerto, id_tipo_entidade);
CREATE INDEX norva_ven.ix_conta_corrente_documento ON conta_corrente_entidade (documento, id_tipo_entidade, tipo);

-- Each session reads and deletes only its own hand-off rows.
CREATE INDEX norva.ix_norva_session_row_session_key ON norva_session_row (session_key);

ANALYZE;

