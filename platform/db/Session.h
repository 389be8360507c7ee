#pragma once

#include "platform/db/DbExport.h"
#include <QString>

namespace db {

// A database session as the host sees it. The process has one current session; a
// database component adopts the current session when it attaches, and refuses a handle
// opened in another one.
class COMPRAS_DB_EXPORT Session {
public:
    explicit Session(const QString &name);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    QString name() const { return m_name; }

    // The process's current session; a "Default" one is created on first use.
    static Session *current();
    static void setCurrent(Session *session);

private:
    QString m_name;
};

} // namespace db
