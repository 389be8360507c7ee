#include "Dialect.h"

#include "DatabaseError.h"

#include <QFile>

namespace db {

QString dialectName(Dialect dialect)
{
    return dialect == Dialect::Postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

static QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString statementText(const QString &resourceBase, Dialect dialect)
{
    for (const QString &path : {resourceBase + QLatin1Char('.') + dialectName(dialect) + QStringLiteral(".sql"),
                                resourceBase + QStringLiteral(".sql")}) {
        if (QFile::exists(path))
            return readResource(path);
    }
    throw DatabaseError(QStringLiteral("Instrução SQL não encontrada: %1").arg(resourceBase));
}

} // namespace db
