#pragma once

#include "platform/db/DbExport.h"
#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the database or by this layer. text() is the database's own
// message, unchanged, so the error presenter can have the ERP word it for the user.
class COMPRAS_DB_EXPORT DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace db
