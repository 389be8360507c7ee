/*
 * Builds INSERT statements as text; running them is left to the caller. The ids passed in tie the
 * rows together: an order's id goes into its settlement and receipt, a settlement's id into its
 * invoice links, lots and commissions, and a lot's id into its priced lines. The templates put
 * quotes around dates and codes, while weights, prices and totals go in as the very literals the
 * SQL will hold.
 */
#include "PurchaseFixture.h"

namespace fixture {

// Supplies the codes the other helpers use by default or as arguments, such as owner 1 and
// weighing classes 1 to 3. Only company 1 is listed in empresas_permitidas, so the two companies
// differ in that as well as in their purchase unit.
QString catalogue()
{
    return QStringLiteral(
        "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'COMPRA POR ARROBA'), (2, 'COMPRA POR QUILO');"
        "INSERT INTO norva_pec.parametro_ordem_compra_gado (codigo_empresa, unidade_compra) VALUES (1, 'A'), (2, 'K');"
        "INSERT INTO norva.empresas_permitidas (codigo_empresa) VALUES (1);"
        "INSERT INTO norva_pec.especie_gado (id_especie_gado, descricao, sexo) VALUES (1, 'BOI', 'M'), (2, 'VACA', 'F'), (3, 'MISTO', NULL);"
        "INSERT INTO norva_pec.classificacao_pesagem (id_classificacao_pesagem, id_especie_gado) VALUES (1, 1), (2, 2), (3, 3);"
        "INSERT INTO norva_fin.especie_comissao (sequencial_especie_comissao, operacao) VALUES (1, 'C'), (2, 'D');"
        "INSERT INTO norva_ven.entidade (id_entidade) VALUES (1), (2);"
        "INSERT INTO norva_pec.pecuarista (id_entidade, destaca_funrural) VALUES (1, 'S');");
}

// pesoMorto fills %4 and owner %5, the reverse of their order in the parameter list.
QString order(int id, int company, const QString &date, int owner, int pesoMorto)
{
    return QStringLiteral("INSERT INTO norva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, data_abate, "
                          "peso_morto, funrural_livre, id_entidade_proprietario) VALUES (%1, %2, '%3', %4, 0, %5);")
        .arg(id)
        .arg(company)
        .arg(date)
        .arg(pesoMorto)
        .arg(owner);
}

// aliquota_funrural is fixed at 1.5, so the total is the only figure that varies between
// settlements.
QString settlement(int id, int order, const QString &total)
{
    return QStringLiteral("INSERT INTO norva_pec.acerto (id_acerto, id_ordem_compra_gado, aliquota_funrural, "
                          "valor_total_acerto) VALUES (%1, %2, 1.5, %3);")
        .arg(id)
        .arg(order)
        .arg(total);
}

// sequence is the key that settles refers to, while number is a separate column: simpleOrder with
// n = 3 gives 3 and 1003.
QString invoice(int sequence, int number, int company, const QString &origin, const QString &situation)
{
    return QStringLiteral("INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, codigo_empresa, "
                          "origem, situacao) VALUES (%1, %2, %3, '%4', '%5');")
        .arg(sequence)
        .arg(number)
        .arg(company)
        .arg(origin, situation);
}

QString settles(int settlement, int invoiceSequence, const QString &type)
{
    return QStringLiteral("INSERT INTO norva_pec.acerto_nota_fiscal (id_acerto, sequencial_nota_entrada, tipo_nota) "
                          "VALUES (%1, %2, '%3');")
        .arg(settlement)
        .arg(invoiceSequence)
        .arg(type);
}

QString lot(int settlement, int lot)
{
    return QStringLiteral("INSERT INTO norva_pec.acerto_lote (id_acerto, id_lote_abate) VALUES (%1, %2);")
        .arg(settlement)
        .arg(lot);
}

// Once id and lot are in, the call with five strings fills %3 to %7. That puts weightType before
// weighingClass, which takes the remaining %8.
QString line(int id, int lot, const QString &heads, const QString &netWeight, const QString &weight,
             const QString &unitPrice, int weighingClass, const QString &weightType)
{
    return QStringLiteral("INSERT INTO norva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, "
                          "quantidade_acerto, peso_liquido, peso, valor_unitario, tipo_peso, id_classificacao_pesagem) "
                          "VALUES (%1, %2, %3, %4, %5, %6, '%7', %8);")
        .arg(id)
        .arg(lot)
        .arg(heads, netWeight, weight, unitPrice, weightType)
        .arg(weighingClass);
}

// Commission and freight rows share one table and differ in tipo ('CM' or 'FG') and
// id_tipo_entidade (10 or 7). A commission points at a settlement, freight at a receipt.
QString commission(int settlement, int kind, const QString &value)
{
    return QStringLiteral("INSERT INTO norva_ven.conta_corrente_entidade (id_acerto, id_tipo_entidade, "
                          "sequencial_especie_comissao, valor, tipo) VALUES (%1, 10, %2, %3, 'CM');")
        .arg(settlement)
        .arg(kind)
        .arg(value);
}

// receipt goes in without quotes, so the default NULL becomes an SQL null and "5" the id 5.
QString freight(int kind, const QString &value, const QString &document, const QString &receipt)
{
    return QStringLiteral(
               "INSERT INTO norva_ven.conta_corrente_entidade (id_tipo_entidade, sequencial_especie_comissao, "
               "valor, documento, id_recebimento_gado, tipo) VALUES (7, %1, %2, '%3', %4, 'FG');")
        .arg(kind)
        .arg(value, document, receipt);
}

QString receipt(int id, int order)
{
    return QStringLiteral("INSERT INTO norva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado) "
                          "VALUES (%1, %2);")
        .arg(id)
        .arg(order);
}

// kg is used for both peso_liquido and peso. The total is not worked out here, so the caller must
// pass one that agrees with the weight and price.
QString simpleOrder(int n, int company, const QString &date, int heads, const QString &kg, const QString &unitPrice,
                    const QString &total, int weighingClass)
{
    return order(n, company, date) + settlement(n, n, total) + invoice(n, 1000 + n, company) + settles(n, n) + lot(n, n)
           + line(n, n, QString::number(heads), kg, kg, unitPrice, weighingClass);
}

} // namespace fixture
