/*
 * Finds the SQL text of a statement by its resource path, preferring the dialect's own file to the
 * shared one, and expands its include lines. statementText() and withIncludes() call each other,
 * so included statements may include others, and each is again looked up by dialect. Includes must
 * not form a cycle, as nothing else ends the recursion.
 */
#include "Dialect.h"

#include "DatabaseError.h"

#include <QFile>
#include <QRegularExpression>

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

static QString dialectPath(const QString &resourceBase, Dialect dialect)
{
    return resourceBase + QLatin1Char('.') + dialectName(dialect) + QStringLiteral(".sql");
}

bool hasDialectStatement(const QString &resourceBase, Dialect dialect)
{
    return QFile::exists(dialectPath(resourceBase, dialect));
}

static QString withIncludes(const QString &text, const QString &folder, Dialect dialect)
{
    // \w+ admits no slash or dot, so an included name stays within the folder.
    static const QRegularExpression include(QStringLiteral("^-- @include (\\w+)[ \t]*$"),
                                            QRegularExpression::MultilineOption);
    QString result = text;
    QRegularExpressionMatch match;
    while ((match = include.match(result)).hasMatch()) {
        QString included = statementText(folder + match.captured(1), dialect);
        // The include line keeps its own line break, so the included text gives up its last one to
        // avoid an extra blank line.
        if (included.endsWith(QLatin1Char('\n')))
            included.chop(1);
        result.replace(match.capturedStart(), match.capturedLength(), included);
    }
    return result;
}

QString statementText(const QString &resourceBase, Dialect dialect)
{
    // ":/reports/Q_Total" gives ":/reports/"; without a slash the index is -1 and the folder is
    // empty.
    const QString folder = resourceBase.left(resourceBase.lastIndexOf(QLatin1Char('/')) + 1);
    for (const QString &path : {dialectPath(resourceBase, dialect), resourceBase + QStringLiteral(".sql")}) {
        if (QFile::exists(path))
            return withIncludes(readResource(path), folder, dialect);
    }
    throw DatabaseError(QStringLiteral("Instrução SQL não encontrada: %1").arg(resourceBase));
}

} // namespace db
