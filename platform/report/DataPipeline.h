#pragma once

#include <QStringList>
#include <QVariant>

namespace report {

// What the engine reads rows through. The engine never opens or closes the data behind a
// pipeline: whoever owns the query does that (a band event may reopen it with new values).
class DataPipeline {
public:
    virtual ~DataPipeline() = default;

    virtual QStringList fieldNames() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Value of a field of the current row, by name (case-insensitive); null when absent.
    virtual QVariant value(const QString &field) const = 0;
    // Value by position in fieldNames(); the engine resolves names once and reads by index.
    virtual QVariant value(int fieldIndex) const = 0;
};

} // namespace report
