/*
 * Passes the rows of another pipeline through and adds each one to the sums of its sex and unit,
 * then turns those sums into a small table of totals and averages. first() empties the sums and
 * finds the columns, next() adds the row being left, and publish() computes the table from what
 * has been added so far. It must therefore be called once the reader has moved past the last row.
 * The source pipeline is held by reference and must outlive this object.
 */
#include "SexSummary.h"

#include "platform/db/DecimalRound.h"

#include <stdexcept>

namespace {

// A null key stays apart from an empty string, so the two form separate groups.
std::optional<QString> keyOf(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

// The unit's arroba factor: prices and weights "A" are per arroba of 15 kg.
double factor(const std::optional<QString> &unidade)
{
    return unidade && *unidade == QLatin1String("A") ? 15.0 : 1.0;
}

// ddiv: null with a null operand, the statement's failure on a zero divisor.
std::optional<double> divide(const QVariant &a, const QVariant &b)
{
    // Null is tested before zero: null divided by 0 gives null, while 5 divided by 0 throws.
    if (a.isNull() || b.isNull())
        return std::nullopt;
    if (b.toDouble() == 0.0)
        throw std::runtime_error("division by zero");
    return a.toDouble() / b.toDouble();
}

QVariant rounded(const std::optional<double> &x, int decimals)
{
    return x ? QVariant(db::DecimalRound::round(*x, decimals)) : QVariant();
}

QVariant rounded(const QVariant &x, int decimals)
{
    return x.isNull() ? QVariant() : QVariant(db::DecimalRound::round(x.toDouble(), decimals));
}

QVariant times(const QVariant &x, double k)
{
    return x.isNull() ? QVariant() : QVariant(x.toDouble() * k);
}

// Ignores case, as column names may come back in either case from a database. A missing column
// throws at once with its name instead of yielding a wrong sum.
int indexOf(const QStringList &fields, const char *name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    }
    throw std::runtime_error(std::string("Q_Relatorio sem o campo ") + name);
}

} // namespace

SexSummary::SexSummary(report::DataPipeline &rows) : m_rows(rows), m_summary(summaryFields())
{}

QStringList SexSummary::summaryFields()
{
    // The order must match the values given to addRow() in publish(), which go in by position.
    return {QStringLiteral("SEXO"),
            QStringLiteral("UNIDADE_COMPRA"),
            QStringLiteral("QUANTIDADE"),
            QStringLiteral("PESO"),
            QStringLiteral("VALOR_TOTAL"),
            QStringLiteral("COMISSAO"),
            QStringLiteral("FRETE"),
            QStringLiteral("VALOR_TOTAL_GERAL"),
            QStringLiteral("QUANTIDADE_GERAL"),
            QStringLiteral("PESO_GERAL"),
            QStringLiteral("FRETE_GERAL"),
            QStringLiteral("COMISSAO_GERAL"),
            QStringLiteral("MEDIA_PRECO"),
            QStringLiteral("MEDIA_PESO"),
            QStringLiteral("MEDIA_ARROBA"),
            QStringLiteral("PRECO_MEDIO_FRETE"),
            QStringLiteral("PRECO_MEDIO_COMISSAO"),
            QStringLiteral("MEDIA_PRECO_GERAL"),
            QStringLiteral("PRECO_MEDIO_COMISSAO_GERAL"),
            QStringLiteral("MEDIA_ARROBA_GERAL"),
            QStringLiteral("MEDIA_PESO_GERAL"),
            QStringLiteral("PRECO_MEDIO_FRETE_GERAL")};
}

// Nulls are skipped: 10, null and 5 sum to 15, and only nulls leave the sum null rather than 0.
void SexSummary::Sum::add(const QVariant &v)
{
    if (v.isNull())
        return;
    value += v.toDouble();
    isNull = false;
}

QVariant SexSummary::Sum::toVariant() const
{
    return isNull ? QVariant() : QVariant(value);
}

bool SexSummary::KeyOrder::operator()(const Key &a, const Key &b) const
{
    // A present value comes before a missing one, and two missing values are equal, which std::map
    // needs to put them in one group. So ("F", "A") comes before ("F", null), and both before
    // (null, "A").
    const auto less = [](const std::optional<QString> &x, const std::optional<QString> &y) {
        if (!x || !y)
            return x.has_value() && !y.has_value();
        return x->compare(*y) < 0;
    };
    if (less(a.first, b.first))
        return true;
    if (less(b.first, a.first))
        return false;
    return less(a.second, b.second);
}

void SexSummary::resolveFields()
{
    // Positions are looked up once per pass, so that adding a row needs no search by name.
    const QStringList fields = m_rows.fieldNames();
    m_sexo = indexOf(fields, "SEXO");
    m_unidade = indexOf(fields, "UNIDADE_COMPRA");
    m_quantidade = indexOf(fields, "QUANTIDADE");
    m_peso = indexOf(fields, "PESO");
    m_valorTotal = indexOf(fields, "VALOR_TOTAL");
    m_comissao = indexOf(fields, "COMISSAO");
    m_frete = indexOf(fields, "FRETE");
}

void SexSummary::first()
{
    m_sums.clear();
    // The source is started before its field names are asked for, and the old sums are gone by
    // then, so a second pass does not count rows twice.
    m_rows.first();
    if (!m_rows.fieldNames().isEmpty())
        resolveFields();
}

void SexSummary::next()
{
    // The row must be added before the source moves, as its values are gone afterwards. At the end
    // there is no row to add.
    if (!m_rows.eof())
        addCurrentRow();
    m_rows.next();
}

void SexSummary::addCurrentRow()
{
    // The map creates a group with null sums the first time its key appears.
    Sums &sums = m_sums[Key(keyOf(m_rows.value(m_sexo)), keyOf(m_rows.value(m_unidade)))];
    sums.quantidade.add(m_rows.value(m_quantidade));
    sums.peso.add(m_rows.value(m_peso));
    sums.valorTotal.add(m_rows.value(m_valorTotal));
    sums.comissao.add(m_rows.value(m_comissao));
    sums.frete.add(m_rows.value(m_frete));
}

void SexSummary::publish()
{
    Sum valorGeral, quantidadeGeral, pesoGeral, freteGeral, comissaoGeral;
    // The grand totals need a loop of their own, because every row of the table carries them, the
    // first included.
    for (const auto &[key, sums] : m_sums) {
        valorGeral.add(sums.valorTotal.toVariant());
        quantidadeGeral.add(sums.quantidade.toVariant());
        pesoGeral.add(sums.peso.toVariant());
        freteGeral.add(sums.frete.toVariant());
        comissaoGeral.add(sums.comissao.toVariant());
    }
    // These two totals are rounded before the general averages use them, while weight, freight and
    // commission enter unrounded; moving the rounding can change the last decimal.
    const QVariant valorTotalGeral = rounded(valorGeral.toVariant(), 2);
    const QVariant quantidadeTotalGeral = rounded(quantidadeGeral.toVariant(), 2);
    m_summary.clear();
    for (const auto &[key, sums] : m_sums) {
        // With unit "A", 10 head, 4500 of weight and a value of 30000, the average price is 30000
        // * 15 / 4500 = 100 and the average weight in arrobas is 4500 / (10 * 15) = 30. The
        // general averages use this row's factor too, so they differ between rows of different
        // units.
        const double f = factor(key.second);
        const QVariant quantidade = sums.quantidade.toVariant();
        const QVariant peso = sums.peso.toVariant();
        const QVariant valor = sums.valorTotal.toVariant();
        const QVariant comissao = sums.comissao.toVariant();
        const QVariant frete = sums.frete.toVariant();
        m_summary.addRow({key.first ? QVariant(*key.first) : QVariant(),
                          key.second ? QVariant(*key.second) : QVariant(),
                          quantidade,
                          peso,
                          valor,
                          comissao,
                          frete,
                          valorTotalGeral,
                          quantidadeTotalGeral,
                          pesoGeral.toVariant(),
                          freteGeral.toVariant(),
                          comissaoGeral.toVariant(),
                          rounded(divide(times(valor, f), peso), 2),
                          rounded(divide(peso, quantidade), 2),
                          rounded(divide(peso, times(quantidade, f)), 2),
                          rounded(divide(frete, quantidade), 2),
                          rounded(divide(comissao, quantidade), 2),
                          rounded(divide(times(valorTotalGeral, f), pesoGeral.toVariant()), 2),
                          rounded(divide(comissaoGeral.toVariant(), quantidadeTotalGeral), 2),
                          rounded(divide(pesoGeral.toVariant(), times(quantidadeTotalGeral, f)), 2),
                          rounded(divide(pesoGeral.toVariant(), quantidadeTotalGeral), 3),
                          rounded(divide(freteGeral.toVariant(), quantidadeTotalGeral), 2)});
    }
    // Rewound so that a reader starts at the first group.
    m_summary.first();
}
