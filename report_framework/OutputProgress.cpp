#include "OutputProgress.h"

#include "platform/i18n/ModuleLocale.h"
#include "platform/report/Document.h"
#include "platform/ui/Abort.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

// The dialog comes only when the run lasts; a quick export never flashes it.
constexpr qint64 ShowAfterMs = 300;
// The longest the event loop waits between two turns while the run goes on.
constexpr qint64 PumpEveryMs = 20;
constexpr int NeverByItself = 24 * 3600 * 1000;

OutputProgress *g_running = nullptr;

} // namespace

OutputProgress::OutputProgress(QWidget *window, const QString &caption, const db::Database *database)
    : m_dialog(new QProgressDialog(window)),
      m_scope([this](files::WriteProgress::Unit unit, int done, int total) { step(unit, done, total); }),
      m_statement(database, [this] { pump(); })
{
    m_dialog->setObjectName(QStringLiteral("OutputProgress"));
    m_dialog->setWindowTitle(caption);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setCancelButtonText(tr("Cancelar"));
    m_dialog->setMinimumDuration(NeverByItself); // shown by show(), not by its own timer
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setRange(0, 0);
    m_dialog->setMinimumWidth(360);
    // The dialog's own timer, started when it was made, would show it after four seconds
    // whatever the run is doing (over a question the run asks, say): reset stops it.
    m_dialog->reset();
    m_dialog->hide();
    // Esc rejects the dialog; that is "Cancelar" too.
    QObject::connect(m_dialog, &QDialog::rejected, m_dialog, &QProgressDialog::cancel);
    m_text = tr("Lendo os dados");
    m_started.start();
    m_sincePump.start();
    g_running = this;
}

OutputProgress::~OutputProgress()
{
    if (g_running == this)
        g_running = nullptr;
    delete m_dialog;
}

bool OutputProgress::cancelling()
{
    return g_running && (g_running->m_cancelled || (g_running->m_dialog && g_running->m_dialog->wasCanceled()));
}

void OutputProgress::layOutRemaining(report::Document &doc)
{
    // A page at a time, the step between two pages: a cancellation never leaves one half laid out.
    while (doc.layOutNext())
        files::WriteProgress::step(files::WriteProgress::Unit::PageLaidOut, doc.pageCount());
}

QString OutputProgress::text(files::WriteProgress::Unit unit, int done, int total)
{
    const QLocale locale = i18n::ModuleLocale::locale();
    using Unit = files::WriteProgress::Unit;
    switch (unit) {
    case Unit::PageLaidOut:
        return tr("Gerando página %1").arg(locale.toString(done));
    case Unit::PageWritten:
        return tr("Gravando página %1 de %2").arg(locale.toString(done), locale.toString(total));
    case Unit::RowWritten:
        break;
    }
    if (total == 0)
        return tr("Gravando linha %1").arg(locale.toString(done));
    return tr("Gravando linha %1 de %2").arg(locale.toString(done), locale.toString(total));
}

void OutputProgress::step(files::WriteProgress::Unit unit, int done, int total)
{
    if (m_sincePump.elapsed() < PumpEveryMs)
        return;
    m_text = text(unit, done, total);
    if (m_dialog) {
        m_dialog->setMaximum(total > 0 ? total : 0);
        if (total > 0)
            m_dialog->setValue(std::min(done, total));
    }
    pump();
    if (m_cancelled)
        throw ui::Abort();
}

void OutputProgress::pump()
{
    m_sincePump.start();
    if (!m_dialog || m_cancelled)
        return;
    if (!m_dialog->isVisible() && m_started.elapsed() >= ShowAfterMs)
        show();
    if (m_dialog->isVisible())
        m_dialog->setLabelText(m_text);
    QCoreApplication::processEvents();
    if (m_dialog && m_dialog->wasCanceled()) {
        m_cancelled = true;
        // A statement running now fails at once; the caller turns that into the cancellation.
        m_statement.cancel();
    }
}

void OutputProgress::show()
{
    m_dialog->setLabelText(m_text);
    m_dialog->show();
    m_dialog->raise();
}
