/*
 * Builds quoted SQL text by doubling the delimiter inside a value or name, so a'b becomes 'a''b'
 * as a literal.
 */
#include "SqlQuoting.h"

namespace db {

QString SqlQuoting::literal(const QString &value, Dialect dialect)
{
    QString body = value;
    body.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Without a backslash the plain form serves both dialects; on PostgreSQL a\b becomes E'a\\b',
    // which the server reads back as a\b.
    if (dialect == Dialect::Postgres && body.contains(QLatin1Char('\\'))) {
        body.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        return QStringLiteral("E'") + body + QLatin1Char('\'');
    }
    return QLatin1Char('\'') + body + QLatin1Char('\'');
}

QString SqlQuoting::identifier(const QString &name)
{
    QString body = name;
    body.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + body + QLatin1Char('"');
}

QString SqlQuoting::likeSuffix(Dialect dialect)
{
    return dialect == Dialect::Postgres ? QStringLiteral(" ESCAPE ''") : QString();
}

} // namespace db
