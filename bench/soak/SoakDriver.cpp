/*
 * Repeats one piece of window work and checks that each cycle shows the modal window it should.
 * Modal windows are handled by a 5 ms timer whose ticks still arrive while a dialog runs its own
 * event loop. Export and lookup calls block until their dialog closes and then finish the cycle
 * directly, while a preview cycle returns at once and is finished by a later tick. Both paths
 * share the answered counters, and a thrown std::exception ends in the failure report and a
 * non-zero status.
 */
#include "SoakDriver.h"

#include "host/ModuleLibrary.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <stdexcept>

namespace {

// The demo database's two months of slaughter dates, typed as a user types them.
const QString From = QStringLiteral("01/01/2024");
const QString To = QStringLiteral("29/02/2024");
const QString LookupSql = QStringLiteral("SELECT codigo_empresa, razao_social FROM norva_fis.empresa");

QWidget *topLevel(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

void typeInto(QWidget *window, const QString &fieldName, const QString &text)
{
    auto *field = window->findChild<QWidget *>(fieldName);
    if (!field)
        throw std::runtime_error(QStringLiteral("campo %1 não encontrado").arg(fieldName).toStdString());
    field->setFocus(Qt::TabFocusReason);
    // Ctrl+A selects what the field already holds, so the typed text replaces it instead of being
    // added to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The preview is ready for Esc once the status strip shows the page count, i.e. the first
// entry into the page box has generated the pages.
bool previewReady(QWidget *preview)
{
    // "Página 1 de 12" matches; an empty label or a bare "Página 1" does not, so the poll keeps
    // waiting.
    static const QRegularExpression pageNofM(QStringLiteral("^Página \\d+ de \\d+$"));
    auto *status = preview->findChild<QLabel *>(QStringLiteral("L_Status"));
    return status && pageNofM.match(status->text()).hasMatch();
}

} // namespace

SoakDriver::SoakDriver(ModuleLibrary &module, Work work, int cycles, QTextStream &out)
    : m_module(module), m_work(work), m_cycles(cycles), m_out(out)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &SoakDriver::answerModal);
}

bool SoakDriver::parseWork(const QString &name, Work &work)
{
    if (name == QLatin1String("preview"))
        work = Work::Preview;
    else if (name == QLatin1String("exportar"))
        work = Work::Export;
    else if (name == QLatin1String("pesquisa"))
        work = Work::Lookup;
    else
        return false;
    return true;
}

long SoakDriver::residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:   51200 kB" loses its six-character label, is trimmed to "51200 kB"
    // and yields 51200.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void SoakDriver::start()
{
    // The zero timer holds the work back until exec() is running; a quit or exit requested before
    // then would have no effect.
    QTimer::singleShot(0, this, [this] {
        guarded([this] {
            if (m_work == Work::Preview)
                openReportWindow();
            runCycle();
        });
    });
}

void SoakDriver::openReportWindow()
{
    m_module.showReport(false);
    m_reportWindow = topLevel(QStringLiteral("F_RResumo_Compras_Animais"));
    if (!m_reportWindow)
        throw std::runtime_error("a janela do relatório não apareceu");
    m_reportWindow->activateWindow();
    if (!QTest::qWaitForWindowActive(m_reportWindow))
        throw std::runtime_error("a janela do relatório não ficou ativa");
    typeInto(m_reportWindow, QStringLiteral("KelvorDateTimeEdit1"), From);
    typeInto(m_reportWindow, QStringLiteral("KelvorDateTimeEdit2"), To);
}

void SoakDriver::runCycle()
{
    // Taken before the poll starts, so that exactly one answer can be told from none or several
    // when the cycle ends.
    m_answeredBefore = m_answered;
    m_poll.start();
    switch (m_work) {
    case Work::Preview:
        // The mnemonic clicks the button a moment later; the poll sees the cycle through.
        QTest::keyClick(m_reportWindow, Qt::Key_V, Qt::AltModifier);
        return;
    case Work::Export:
        m_module.exportarRelatorio(From, To);
        break;
    case Work::Lookup:
        if (m_module.pesquisa(LookupSql, 1, 2, QString()))
            throw std::runtime_error("a pesquisa devolveu um valor depois de Esc");
        break;
    }
    finishCycle();
}

// Throws when a cycle went wrong, so it must be reached through guarded().
void SoakDriver::finishCycle()
{
    m_poll.stop();
    if (!m_unexpected.isEmpty())
        throw std::runtime_error(QStringLiteral("apareceu a janela %1").arg(m_unexpected).toStdString());
    if (m_answered != m_answeredBefore + 1)
        throw std::runtime_error("o ciclo não abriu a janela esperada");
    ++m_done;
    report(m_done);
    if (m_done >= m_cycles) {
        QApplication::quit();
        return;
    }
    // The next cycle after a turn of the event loop: deferred deletions run in between.
    QTimer::singleShot(0, this, [this] { guarded([this] { runCycle(); }); });
}

// Qt does not support exceptions leaving a slot through its event loop, so steps started by timers
// are caught here.
void SoakDriver::guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void SoakDriver::answerModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_reportWindow) {
        // A preview cycle ends back in the host's own event loop, its window gone.
        if (m_work == Work::Preview && m_answered > m_answeredBefore && QThread::currentThread()->loopLevel() == 1)
            guarded([this] { finishCycle(); });
        return;
    }
    // Without this, the next tick could send a second Esc and push the count past the single
    // answer finishCycle() accepts.
    if (m_answered > m_answeredBefore)
        return; // answered, still closing
    if (modal->objectName() == QLatin1String("F_Preview") && !previewReady(modal))
        return;
    ++m_answered;
    if (modal->objectName() != expectedWindow())
        m_unexpected = modal->objectName(); // the error presenter, for instance
    // The blocked call itself leads to finishCycle() once its window closes; a preview still needs
    // ticks to notice that it has ended.
    if (m_work != Work::Preview)
        m_poll.stop();
    QTest::keyClick(modal, Qt::Key_Escape);
}

QString SoakDriver::expectedWindow() const
{
    switch (m_work) {
    case Work::Preview:
        return QStringLiteral("F_Preview");
    case Work::Export:
        return QStringLiteral("F_RelatorioExportar");
    case Work::Lookup:
        break;
    }
    return QStringLiteral("F_PesquisaGlobal5");
}

void SoakDriver::report(int cycle)
{
    // A run of 2500 cycles reports 1, 10, 100, 1000, 2000 and 2500.
    if (cycle != 1 && cycle != 10 && cycle != 100 && cycle % 1000 != 0 && cycle != m_cycles)
        return;
    const long kb = residentKb();
    if (cycle == 10)
        m_kbAt10 = kb;
    m_out << "cycle " << cycle << ": rss " << QString::number(kb / 1024.0, 'f', 1) << " MB";
    // With 51200 KB at cycle 10 and 51712 KB at cycle 100, this adds "0.50 MB, 512 KB". A failed
    // reading at cycle 10 leaves -1, and the comparison is then omitted.
    if (cycle > 10 && m_kbAt10 > 0)
        m_out << " (" << QString::number((kb - m_kbAt10) / 1024.0, 'f', 2) << " MB, " << (kb - m_kbAt10)
              << " KB since cycle 10)";
    m_out << Qt::endl;
}

void SoakDriver::fail(const QString &text)
{
    // m_done counts finished cycles, so the one that failed is the next; trouble opening the
    // report window counts as cycle 1.
    m_out << "bench_soak: cycle " << (m_done + 1) << ": " << text << Qt::endl;
    m_status = 1;
    QApplication::exit(1);
}
