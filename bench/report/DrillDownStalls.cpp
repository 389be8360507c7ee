/*
 * Drives the purchases window on a real database as a user would, and prints how long each action
 * took and how long the event loop stood still. The whole session runs from a zero timer inside
 * QApplication::exec, and the waiting helpers nest loops of their own so that timers go on
 * ticking. A local monitor watches the first reading and splits its gaps at the first row; the
 * later steps share one SearchStalls, which measure restarts each time. The reading comes first
 * because the steps rearrange the rows it loaded.
 */
#include "DrillDownStalls.h"

#include "SearchStalls.h"

#include "platform/db/Database.h"
#include "forms/TDBGrid.h"
#include "platform/db/Handle.h"
#include "platform/ui/Abort.h"
#include "reports/purchase_summary/DrillDown.h"
#include "reports/purchase_summary/PurchaseRowsBar.h"
#include "reports/purchase_summary/TF_ComprasDoResumo.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// On Linux ru_maxrss is in kilobytes and is a high-water mark: it does not fall when memory is
// released, which is why residentMb exists beside it.
long peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Takes the kilobytes from the VmRSS line; -1 if the file cannot be opened or has no such line.
long residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

// The machine's load while measuring: the stalls by the clock grow with it.
QByteArray loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().split(' ').mid(0, 3).join(' ') : QByteArray("?");
}

// Runs the event loop until the window's rows are arranged.
void waitArranged(TF_ComprasDoResumo &w)
{
    // The first check comes only after one poll interval, so even a step that is arranged at once
    // is timed at about 5 ms or more.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!w.DS_Compras->arranging())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

// Waits in an event loop rather than sleeping, so the window's timers and the stall timer keep
// running meanwhile.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A key at a time, as a person types (about 80 ms a key).
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    for (const QChar c : text) {
        // The key code is 0 because the line edit inserts the event's text. Both events go
        // straight to the field, whatever holds the focus.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
        pause(80);
    }
}

struct Step {
    const char *what;
    std::function<void(TF_ComprasDoResumo &)> act;
};

// The stalls restart first so that gaps from the step before are not counted. The wait is inside
// the timed span, so arranging that is still going on when act returns belongs to the step.
void measure(TF_ComprasDoResumo &w, SearchStalls &stalls, const Step &step)
{
    stalls.restart();
    QElapsedTimer t;
    t.start();
    step.act(w);
    waitArranged(w);
    std::printf("  %-32s %7lld ms, worst event-loop stall %4lld ms (own CPU %3lld ms), %d rows listed\n", step.what,
                qint64(t.elapsed()), stalls.worstMs(), stalls.worstCpuMs(), w.DS_Compras->rowCount());
    std::fflush(stdout);
}

} // namespace

int drillDownStalls(const QStringList &args)
{
    // value() gives an empty string for a missing argument, so both dates can be parsed before the
    // number of arguments is checked.
    const QDate de = QDate::fromString(args.value(1), QStringLiteral("dd/MM/yyyy"));
    const QDate ate = QDate::fromString(args.value(2), QStringLiteral("dd/MM/yyyy"));
    if (args.size() != 3 || !de.isValid() || !ate.isValid()) {
        std::fprintf(stderr, "usage: bench_report drilldown URL DE ATE\n");
        return 2;
    }
    // Declared before base, so base is destroyed first, while the handle is still open.
    std::unique_ptr<db::Handle> handle(db::Handle::open(args.at(0)));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(handle.get());
    const long before = residentMb();
    SearchStalls stalls;
    int status = 0;
    // Deferred until exec is running, because the exit() at the end has no effect on a loop that
    // has not started. The captured locals stay valid since exec blocks below.
    QTimer::singleShot(0, [&] {
        auto w = std::make_unique<TF_ComprasDoResumo>();
        w->show();
        DrillDown::Filter all;
        all.descricao = QStringLiteral("Total Geral");
        // The reading's stalls before the first row (the statement's own work in the database)
        // and after it (the rows read into the spool and shown), apart.
        QElapsedTimer t, tick;
        qint64 last = 0, beforeRows = 0, whileRows = 0, firstRow = -1;
        // The thread's own time in the gap found longest in each part (ns), and the largest.
        qint64 lastCpu = SearchStalls::threadCpuNs(), cpuBefore = 0, cpuWhile = 0, worstCpuBefore = 0,
               worstCpuWhile = 0;
        QTimer monitor;
        monitor.setTimerType(Qt::PreciseTimer);
        monitor.setInterval(5);
        // A tick at 187 ms after one at 100 ms is a stall of 187 - 100 - 5 = 82 ms. The gap that
        // ends with the first rows already loaded is counted in the second part.
        QObject::connect(&monitor, &QTimer::timeout, [&] {
            const qint64 now = tick.elapsed();
            const bool rows = w->DS_Compras->loaded() > 0;
            qint64 &worst = rows ? whileRows : beforeRows;
            const qint64 cpu = SearchStalls::threadCpuNs();
            // Must run before worst is raised below, or the longest gap would no longer be
            // recognised and its processor time would be lost.
            if (now - last - 5 > worst)
                (rows ? cpuWhile : cpuBefore) = cpu - lastCpu;
            qint64 &worstCpu = rows ? worstCpuWhile : worstCpuBefore;
            // Kept apart from the figure above: the turn with the most processor time need not be
            // the longest by the clock.
            worstCpu = std::max(worstCpu, cpu - lastCpu);
            lastCpu = cpu;
            worst = std::max(worst, now - last - 5);
            if (firstRow < 0 && w->DS_Compras->loaded() > 0)
                firstRow = t.elapsed();
            last = now;
        });
        t.start();
        tick.start();
        monitor.start();
        w->abrir(SummaryParameters::of(0, de, ate), all);
        monitor.stop();
        std::printf("drill-down of \"Total Geral\" %s to %s (%s): %d lines read in %lld ms (first row seen after %lld "
                    "ms), worst event-loop stall %lld ms before the first row (own CPU in it %lld ms, most own CPU "
                    "between two turns %lld ms), %lld ms after it (%lld ms, %lld ms), peak %ld MB (%ld MB before)\n",
                    qPrintable(args.value(1)), qPrintable(args.value(2)), qPrintable(args.at(0).section(':', 0, 0)),
                    w->totais().linhas, qint64(t.elapsed()), firstRow, beforeRows, cpuBefore / 1000000,
                    worstCpuBefore / 1000000, whileRows, cpuWhile / 1000000, worstCpuWhile / 1000000, peakMb(), before);
        std::fflush(stdout);
        const int valor = w->DS_Compras->fieldIndex(QStringLiteral("VALOR"));
        const int vendedor = w->DS_Compras->fieldIndex(QStringLiteral("VENDEDOR"));
        // Each step starts from the state the one before left. The reversal is the same title
        // click repeated, and the filter runs with the grouping still set, so changing the order
        // changes what is measured.
        const Step steps[] = {
            {"sort by Valor", [valor](TF_ComprasDoResumo &x) { x.DBGrid1TitleClick(valor); }},
            {"reverse (second click)", [valor](TF_ComprasDoResumo &x) { x.DBGrid1TitleClick(valor); }},
            {"sort by Vendedor", [vendedor](TF_ComprasDoResumo &x) { x.DBGrid1TitleClick(vendedor); }},
            {"group by seller, subtotals",
             [](TF_ComprasDoResumo &x) {
                 // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so
                 // the signal is emitted by hand.
                 x.Bar_Linhas->CB_Agrupar->setCurrentIndex(int(PurchaseRows::Agrupamento::Vendedor));
                 emit x.Bar_Linhas->CB_Agrupar->activated(int(PurchaseRows::Agrupamento::Vendedor));
             }},
            {"filter \"pecuarista 1\"",
             [](TF_ComprasDoResumo &x) {
                 // Twelve keys at 80 ms put about 960 ms of typing into this step's time. The loop
                 // below keeps measure from finding nothing being arranged and ending before the
                 // filter has begun.
                 typeInto(x.Bar_Linhas->E_Filtro, QStringLiteral("pecuarista 1"));
                 // Once the typing pauses the filter starts.
                 while (x.DS_Compras->pedido().filtro != x.Bar_Linhas->E_Filtro->text())
                     pause(10);
             }},
        };
        for (const Step &step : steps)
            measure(*w, stalls, step);
        // Esc a few seconds into the same statement again: how long until it has stopped.
        QElapsedTimer escaped;
        // Armed before abrir because the call below does not return until the reading ends; the
        // key has to arrive from an event handled within it. The clock starts before the key is
        // sent, so handling the key is included.
        QTimer::singleShot(3000, [&] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            escaped.start();
            QApplication::sendEvent(w->DBGrid1, &esc);
        });
        bool cancelled = false;
        try {
            w->abrir(SummaryParameters::of(0, de, ate), all);
        } catch (const ui::Abort &) {
            // A cancelled reading leaves abrir as an Abort; a normal return leaves the flag false.
            // If the key was not sent by then, the time prints as -1.
            cancelled = true;
        }
        std::printf("  Esc 3 s into the statement: %s %lld ms after the key\n",
                    cancelled ? "stopped" : "NOT stopped, ended", escaped.isValid() ? qint64(escaped.elapsed()) : -1);
        // The window goes before residentMb is read, so that figure shows what remains after
        // closing.
        w.reset();
        std::printf("peak %ld MB; resident after closing %ld MB; load average %s\n", peakMb(), residentMb(),
                    loadAverage().constData());
        QCoreApplication::exit(status);
    });
    return QApplication::exec();
}
