#include "LastError.h"

#include "platform/db/DatabaseError.h"

#include <QByteArray>
#include <exception>

namespace {
QByteArray g_lastError;
}

void setLastError(const QString &text)
{
    g_lastError = text.toUtf8();
}

const char *lastErrorUtf8()
{
    return g_lastError.constData();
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
