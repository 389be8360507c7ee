#include "LastError.h"

#include "platform/db/DatabaseError.h"

#include <QByteArray>
#include <exception>

namespace {

// Built by the first entry point, the start-up, so the release at unload can still report.
QByteArray &lastError()
{
    static QByteArray text;
    return text;
}

} // namespace

void setLastError(const QString &text)
{
    lastError() = text.toUtf8();
}

const char *lastErrorUtf8()
{
    return lastError().constData();
}

int runEntryPoint(const std::function<void()> &body)
{
    try {
        setLastError(QString());
        body();
        return 0;
    } catch (const db::DatabaseError &e) {
        setLastError(e.text());
    } catch (const std::exception &e) {
        setLastError(QString::fromUtf8(e.what()));
    } catch (...) {
        setLastError(QStringLiteral("Falha desconhecida no módulo."));
    }
    return 1;
}
