#pragma once

#include "platform/db/DbExport.h"
#include <QString>

namespace db {

class Database;

// Several statements that take effect together or not at all, on the database of that
// alias: begun on construction, rolled back on destruction unless committed.
//
//   db::Transaction block;
//   first.exec(); second.exec();
//   block.commit();
class COMPRAS_DB_EXPORT Transaction {
public:
    explicit Transaction(const QString &databaseAlias = QStringLiteral("Data_Base"));
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database *m_database = nullptr;
    bool m_open = false;
};

} // namespace db
