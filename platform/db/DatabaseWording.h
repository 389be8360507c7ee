#pragma once

#include "platform/db/DbExport.h"
#include <QString>

namespace db {

// The words a user reads for a database failure, for every program that runs statements:
// the module's error presenter and batch exports, and the host's own statements before the
// module runs. The ERP's database words them (pkg_erro.mensagem_erro); when that statement
// cannot run because the failure took the database away (the server stopped, the session
// ended, the file damaged or locked), a table of those few failures, worded as the
// reference database words them, stands in.
class COMPRAS_DB_EXPORT DatabaseWording {
public:
    // The wording of the database of `connection`; throws the failure of the wording
    // statement itself.
    static QString byDatabase(const QString &connection, const QString &text);
    // The table's wording of a failure that takes the database away; empty for any other.
    static QString withoutDatabase(const QString &text);
    // The database's wording, else the table's, else the text itself: for a terminal, where
    // there is no window to show the technical text in.
    static QString words(const QString &connection, const QString &text);
};

} // namespace db
