#pragma once

#include "platform/report/DataPipeline.h"
#include "platform/report/MemoryPipeline.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>

// The summary by sex (Q_Sub_Relatorio's rows) summed from the summary's own rows while the
// report reads them, instead of a second pass of the statement over the whole period: every
// row of Q_Relatorio is a sum by date, sex and unit of the same settled lines, so their sums by
// sex and unit are Q_Sub_Relatorio's sums, and its averages follow with the same rounding.
//
// Put it between the report and Q_Relatorio's pipeline: the rows pass through unchanged and are
// added up as the report moves past each (a new pass from first() starts the sums again).
// publish() then fills summary() with Q_Sub_Relatorio's fields, in its order.
class SexSummary final : public report::DataPipeline {
public:
    explicit SexSummary(report::DataPipeline &rows);

    QStringList fieldNames() const override { return m_rows.fieldNames(); }
    void first() override;
    void next() override;
    bool eof() const override { return m_rows.eof(); }
    QVariant value(const QString &field) const override { return m_rows.value(field); }
    QVariant value(int fieldIndex) const override { return m_rows.value(fieldIndex); }

    // Throws std::runtime_error("division by zero") where the statement would fail.
    void publish();
    report::DataPipeline &summary() { return m_summary; }

    static QStringList summaryFields();

private:
    // A sum that stays null until a value is added, as SQL's SUM does.
    struct Sum {
        double value = 0;
        bool isNull = true;
        void add(const QVariant &v);
        QVariant toVariant() const;
    };
    struct Sums {
        Sum quantidade, peso, valorTotal, comissao, frete;
    };
    // SEXO, UNIDADE_COMPRA; a missing value sorts after every other, as NULLS LAST.
    using Key = std::pair<std::optional<QString>, std::optional<QString>>;
    struct KeyOrder {
        bool operator()(const Key &a, const Key &b) const;
    };

    void resolveFields();
    void addCurrentRow();

    report::DataPipeline &m_rows;
    int m_sexo = -1, m_unidade = -1, m_quantidade = -1, m_peso = -1, m_valorTotal = -1, m_comissao = -1, m_frete = -1;
    std::map<Key, Sums, KeyOrder> m_sums;
    report::MemoryPipeline m_summary;
};
