/*
 * Turns a failure's technical text into a sentence for the user. words() asks the database first,
 * then a table of patterns, and finally returns the text unchanged. byDatabase() lets its own
 * failures out and words() absorbs them, so a lost connection still leads to the table. The table
 * is loaded from a resource on first use and kept for the life of the process.
 */
#include "DatabaseWording.h"

#include "Query.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

namespace db {

namespace {

struct Wording {
    QRegularExpression pattern; // the SQL LIKE pattern, as the database matches it
    QString sentence;
};

// "%server closed%" as a case-insensitive expression: % any text, _ one character.
QRegularExpression fromLike(const QString &like)
{
    QString expression;
    for (const QChar c : like) {
        if (c == QLatin1Char('%'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // LIKE matches the whole text, hence the anchors, and its % also crosses line breaks, hence
    // the dot option. "%closed%" becomes \A.*closed.*\z.
    return QRegularExpression(QStringLiteral("\\A") + expression + QStringLiteral("\\z"),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

const QList<Wording> &withoutDatabaseTable()
{
    static const QList<Wording> table = [] {
        QList<Wording> rows;
        QFile file(QStringLiteral(":/platform/db/FalhasSemBanco.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return rows;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> cells = line.split('\t');
            // Blank lines have one cell and are dropped, as are # lines and rows without exactly
            // one tab.
            if (cells.size() == 2 && !line.startsWith('#'))
                rows.append({fromLike(QString::fromUtf8(cells.at(0))), QString::fromUtf8(cells.at(1))});
        }
        return rows;
    }();
    return table;
}

} // namespace

QString DatabaseWording::byDatabase(const QString &connection, const QString &text)
{
    Query query(connection);
    query.setStatement(QStringLiteral(":/platform/db/MensagemErro"));
    query.setText(QStringLiteral("1"), text);
    query.open();
    return query.isEmpty() ? QString() : query.field(QStringLiteral("mensagem")).asString();
}

QString DatabaseWording::withoutDatabase(const QString &text)
{
    // The first matching row wins, so a narrow pattern must stand above a broader one in the file.
    for (const Wording &row : withoutDatabaseTable())
        if (row.pattern.match(text).hasMatch())
            return row.sentence;
    return QString();
}

QString DatabaseWording::words(const QString &connection, const QString &text)
{
    QString worded;
    try {
        worded = byDatabase(connection, text);
    } catch (...) {
        // The database that words it is the one that failed: the table's words, below.
    }
    // A wording equal to the text counts as none, which gives the table its chance.
    if (!worded.isEmpty() && worded != text)
        return worded;
    const QString own = withoutDatabase(text);
    return own.isEmpty() ? text : own;
}

} // namespace db
