#include "Conninfo.h"

#include "DatabaseError.h"

#include <QRegularExpression>
#include <QSqlDatabase>

#include <libpq-fe.h>

#include <memory>

namespace db {

namespace {

const QString kPassword = QStringLiteral("password");

QString quoted(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// What a text that libpq could not parse may hold as a password, as typed: the value after
// a "password" key up to the next "key=" (a value with a blank that should have been quoted
// reads as further words), the password of a URI's user part, a URI's password parameter.
QStringList passwordsIn(const QString &text)
{
    static const QList<QRegularExpression> patterns = {
        QRegularExpression(QStringLiteral("(?:^|\\s)password\\s*=\\s*(.*?)(?=\\s+[A-Za-z_]+\\s*=|\\s*$)")),
        QRegularExpression(QStringLiteral("^postgres(?:ql)?://[^:@/?#]*:([^@/?#]*)@")),
        QRegularExpression(QStringLiteral("[?&]password=([^&#]*)")),
    };
    QStringList found;
    for (const QRegularExpression &pattern : patterns) {
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QString value = it.next().captured(1).trimmed();
            if (!value.isEmpty())
                found.append(value);
        }
    }
    return found;
}

// libpq explains a parse error by quoting the piece it stumbled on, and that piece may be
// or hold a password: the password is hidden wherever it shows, a piece of it entirely,
// and the rest of the explanation stays.
QString withoutPasswords(const QString &message, const QString &text)
{
    const QStringList passwords = passwordsIn(text);
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    QString result;
    qsizetype at = 0;
    for (auto it = quoted.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString fragment = match.captured(1);
        for (const QString &password : passwords) {
            if (!fragment.isEmpty() && password.contains(fragment))
                fragment = QStringLiteral("***");
            fragment.replace(password, QStringLiteral("***"));
        }
        result += message.mid(at, match.capturedStart() - at) + QLatin1Char('"') + fragment + QLatin1Char('"');
        at = match.capturedEnd();
    }
    result += message.mid(at);
    for (const QString &password : passwords)
        result.replace(password, QStringLiteral("***"));
    return result.trimmed();
}

} // namespace

Conninfo Conninfo::parse(const QString &text)
{
    char *error = nullptr;
    const QByteArray utf8 = text.toUtf8();
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption *)> options(PQconninfoParse(utf8.constData(), &error),
                                                                            PQconninfoFree);
    if (!options) {
        const QString message = error ? QString::fromUtf8(error) : QStringLiteral("memória insuficiente");
        PQfreemem(error);
        throw DatabaseError(QStringLiteral("Conexão PostgreSQL inválida: %1").arg(withoutPasswords(message, text)));
    }
    Conninfo conninfo;
    for (const PQconninfoOption *o = options.get(); o->keyword; ++o) {
        if (o->val)
            conninfo.m_options.append({QString::fromUtf8(o->keyword), QString::fromUtf8(o->val)});
    }
    return conninfo;
}

QString Conninfo::value(const QString &keyword) const
{
    for (const auto &[key, value] : m_options)
        if (key == keyword)
            return value;
    return {};
}

void Conninfo::setValue(const QString &keyword, const QString &value)
{
    for (auto &option : m_options) {
        if (option.first == keyword) {
            option.second = value;
            return;
        }
    }
    m_options.append({keyword, value});
}

Conninfo Conninfo::withoutPassword() const
{
    Conninfo copy;
    for (const auto &option : m_options)
        if (option.first != kPassword)
            copy.m_options.append(option);
    return copy;
}

QString Conninfo::toString() const
{
    QStringList parts;
    for (const auto &[key, value] : m_options)
        parts.append(key + QLatin1Char('=') + quoted(value));
    return parts.join(QLatin1Char(' '));
}

void Conninfo::configure(QSqlDatabase &connection) const
{
    // QPSQL quotes what comes through its setters but turns every ';' of its connect options
    // into a space, which would silently change a value: such a value is refused instead.
    QStringList rest;
    for (const auto &[key, value] : m_options) {
        bool isPort = false;
        const int port = key == QLatin1String("port") ? value.toInt(&isPort) : 0;
        if (key == QLatin1String("host"))
            connection.setHostName(value);
        else if (key == QLatin1String("dbname"))
            connection.setDatabaseName(value);
        else if (key == QLatin1String("user"))
            connection.setUserName(value);
        else if (key == kPassword)
            connection.setPassword(value);
        else if (isPort)
            connection.setPort(port);
        else if (value.contains(QLatin1Char(';')))
            throw DatabaseError(QStringLiteral("A opção %1 da conexão PostgreSQL não pode conter ';'.").arg(key));
        else
            rest.append(key + QLatin1Char('=') + quoted(value));
    }
    connection.setConnectOptions(rest.join(QLatin1Char(' ')));
}

QString Conninfo::redact(QString text) const
{
    const QString password = value(kPassword);
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("***"));
    return text;
}

QString Conninfo::redact(const QString &text, const QString &conninfo)
{
    try {
        return parse(conninfo).redact(text);
    } catch (const DatabaseError &) {
        // Unreadable: nothing of the conninfo may show.
        QString safe = text;
        return safe.replace(conninfo, QStringLiteral("***"));
    }
}

} // namespace db
