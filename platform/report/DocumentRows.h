#pragma once

#include "DataPipeline.h"
#include "Document.h"

namespace report {

// The rows a generation has read, read again as a pipeline: what is made of a report's own
// rows after its pages (a chart, a workbook) needs no second run of its statements. Only the
// fields the bands print or the report keeps have values.
class DocumentRows final : public DataPipeline {
public:
    DocumentRows(const Document &doc, Document::Rows rows) : m_doc(doc), m_rows(rows) {}

    QStringList fieldNames() const override { return {}; }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= m_doc.rowsRead(m_rows); }
    QVariant value(const QString &field) const override { return m_doc.value(m_rows, m_row, field); }
    QVariant value(int) const override { return {}; } // rows here are read by name only

private:
    const Document &m_doc;
    Document::Rows m_rows;
    qint64 m_row = 0;
};

} // namespace report
