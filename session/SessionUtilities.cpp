/*
 * Answers each session question with a new query on a statement stored under ":/session/", keeping
 * no result between calls, so a changed company or clock shows at the next call. The two
 * day-number conversions need no database: they count from the same day zero and undo each other
 * to the millisecond.
 */
#include "SessionUtilities.h"

#include <cmath>
#include <limits>

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

namespace {

// Day 0 of the ERP's date-time numbers.
QDate dayZero()
{
    return QDate(1899, 12, 30);
}

QString statement(const QString &name)
{
    return QStringLiteral(":/session/") + name;
}

QString upperAscii(QString text)
{
    // Works on a to z alone, whatever the locale: "São" becomes "SãO".
    for (QChar &c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

// The session keeps the company as a 32-bit code; anything else would silently name another
// company (4294967297 wrapping to 1), so it is refused.
qint32 companyCode(const db::Field &field)
{
    const double code = field.asFloat();
    if (!(std::isfinite(code) && code == std::trunc(code) && code >= std::numeric_limits<qint32>::min()
          && code <= std::numeric_limits<qint32>::max()))
        throw db::DatabaseError(
            QStringLiteral("A empresa de trabalho da sessão (%1) não é um código de empresa válido.")
                .arg(field.asString()));
    // The checks above make this cast exact; converting a NaN or an out-of-range double to an
    // integer would be undefined.
    return qint32(code);
}

} // namespace

QString NomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query query;
    query.setStatement(statement(QStringLiteral("NomeEmpresa")));
    query.setFloat(QStringLiteral("empresa"), codigoEmpresa);
    query.open();
    // A code with no row gives an empty name, not an error.
    return upperAscii(query.isEmpty() ? QString() : query.field(QStringLiteral("NOME")).asString());
}

QVariant EmpresaAtual()
{
    db::Query query;
    query.setStatement(statement(QStringLiteral("EmpresaAtual")));
    query.open();
    return QVariant(query.isEmpty() ? 0 : companyCode(query.field(QStringLiteral("EMPRESA"))));
}

double DataHoraServidor()
{
    db::Query query;
    query.setStatement(statement(QStringLiteral("DataHoraServidor")));
    query.open();
    return toDayNumber(query.field(QStringLiteral("Data")).asDateTime());
}

double toDayNumber(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    // Noon on 1 January 1900 gives 2.5: two days after day zero plus 43200000 of 86400000
    // milliseconds.
    return double(dayZero().daysTo(dateTime.date())) + time.msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDayNumber(double dayNumber)
{
    // Rounding down keeps the time part non-negative before day zero too: -0.25 gives day -1 and
    // 0.75, which is 29/12/1899 18:00.
    const qint64 days = qint64(std::floor(dayNumber));
    const int msecs = int(std::llround((dayNumber - double(days)) * 86400000.0));
    // A fraction just under one can round up to 86400000, which is no valid time of day, so it is
    // held at 23:59:59.999 of the same day.
    return QDateTime(dayZero().addDays(days), QTime::fromMSecsSinceStartOfDay(qMin(msecs, 86399999)));
}
