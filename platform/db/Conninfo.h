#pragma once

#include "platform/db/DbExport.h"
#include <QList>
#include <QPair>
#include <QString>

class QSqlDatabase;

namespace db {

// A PostgreSQL connection string as libpq itself reads it, key/value ("host=h dbname=d") or
// URI ("postgresql://user:secret@h/d"): parsed by libpq's own parser, so quoting and escapes
// mean exactly what they mean to the server's client library. Whatever leaves this class as
// text (hand-off rows, logs, error messages) can be had without the password.
class COMPRAS_DB_EXPORT Conninfo {
public:
    // Throws DatabaseError, whose text never holds the password, when libpq refuses the text.
    static Conninfo parse(const QString &text);

    QString value(const QString &keyword) const;
    void setValue(const QString &keyword, const QString &value);
    Conninfo withoutPassword() const;

    // Key/value form with every value quoted as libpq reads it back.
    QString toString() const;
    // Gives the options to a QPSQL connection (which quotes what it gets through its setters).
    void configure(QSqlDatabase &connection) const;
    // The text with every occurrence of this conninfo's password replaced by "***".
    QString redact(QString text) const;

    // Redacts a text through the parse of a conninfo that may itself be malformed.
    static QString redact(const QString &text, const QString &conninfo);

private:
    QList<QPair<QString, QString>> m_options; // keyword, value: only the options given
};

} // namespace db
