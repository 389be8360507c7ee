/*
 * Turns the file writers' steps into Portuguese texts for the installed callback, limits how often
 * it is called, and raises an exception when it asks to stop.
 */
#include "BatchProgress.h"

#include <stdexcept>

namespace {

BatchProgress::Callback g_callback = nullptr;
void *g_context = nullptr;

constexpr qint64 IntervalMs = 100;

} // namespace

const char *const BatchProgress::Interrompido = "Exportação interrompida; o arquivo anterior ficou como estava.";

void BatchProgress::install(Callback callback, void *context)
{
    g_callback = callback;
    // Kept as given, not owned: the context must stay valid until another install() replaces it.
    g_context = context;
}

QString BatchProgress::texto(files::WriteProgress::Unit unit, int done, int total)
{
    using Unit = files::WriteProgress::Unit;
    switch (unit) {
    case Unit::PageLaidOut:
        return QStringLiteral("Gerando página %1").arg(done);
    case Unit::PageWritten:
        return QStringLiteral("Gravando página %1 de %2").arg(done).arg(total);
    case Unit::RowWritten:
        break;
    }
    // Zero means the total is unknown: row 1200 gives "Gravando linha 1200", without "de".
    if (total == 0)
        return QStringLiteral("Gravando linha %1").arg(done);
    return QStringLiteral("Gravando linha %1 de %2").arg(done).arg(total);
}

BatchProgress::Scope::Scope()
    : m_scope([this](files::WriteProgress::Unit unit, int done, int total) { step(unit, done, total); })
{}

void BatchProgress::Scope::step(files::WriteProgress::Unit unit, int done, int total)
{
    if (!g_callback)
        return;
    const bool last = total > 0 && done == total;
    // Steps at 0, 40 and 120 ms: the first and third are reported, the second is dropped. Row 5000
    // of 5000 passes regardless of time.
    if (!last && m_sinceLast.isValid() && m_sinceLast.elapsed() < IntervalMs)
        return;
    m_sinceLast.start();
    if (g_callback(g_context, texto(unit, done, total).toUtf8().constData()) != 0)
        throw std::runtime_error(Interrompido);
}
