// Renders the purchase summary on generated detail lines (40 per date, one date a page).
//   bench_report engine FILE [DATES]  the engine and the summary's layout: layout, then PDF
//   bench_report engine-qt FILE [DATES] the same through Qt's PDF writer (PdfDevice::writeWithQt)
//   bench_report floor FILE [DATES]   cairo's floor: the same pages' lines and glyph runs, made
//                                     beforehand, drawn onto cairo's PDF surface with the engine's calls
//   bench_report floor-qt FILE [DATES] Qt's floor: the same, drawn onto QPdfWriter
//   bench_report viewer [DATES]       the preview: time until page 1 shows, then every page
//   bench_report search [DATES] [WORD] the preview's search, typed a key at a time while the
//                                     pages are laid out: the event loop's worst stall, the
//                                     first hit, the whole search
//   bench_report thumbnails [DATES] open|closed|continuous  the preview read through to the
//                                     last page, with the miniatures panel open or closed, or
//                                     as continuous pages at 25%
//   bench_report actions FILE [DATES] the page box typed while pages are laid out, the end of
//                                     the layout, an export to PDF from the preview cancelled
//                                     after 3 s: the event loop's worst stall in each
//   bench_report drilldown URL DE ATE "Compras do Resumo" of the grand total on that database:
//                                     the worst stalls reading, sorting, grouping, filtering
// DATES defaults to 500 (20,000 lines). Each mode prints one line of figures; peak memory
// is the process's own (run one mode per process). The rows are made as they are read,
// like a statement's cursor gives them: the database is not what is measured. The heap is
// set up as erp-host sets it (HeapTuning); BENCH_HEAP=default keeps glibc's defaults, to
// measure what the setting is worth.

#include "DrillDownStalls.h"
#include "GeneratedPipeline.h"
#include "SearchStalls.h"
#include "TextPieces.h"
#include "ThumbnailsMemory.h"
#include "CairoFloor.h"

#include "host/HeapTuning.h"
#include "platform/report/CairoFonts.h"
#include "platform/report/GlyphTable.h"
#include "platform/report/PagePainter.h"
#include "platform/files/WriteProgress.h"
#include "platform/report/PdfDevice.h"
#include "platform/ui/Abort.h"
#include "platform/ui/MessageBoxes.h"
#include "report_framework/ExportacaoRelatorio.h"
#include "report_framework/OutputProgress.h"
#include "report_framework/PreviewSearch.h"
#include "report_framework/TNumEdit.h"
#include "report_framework/TF_Preview.h"
#include "platform/report/ReportViewer.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QGlyphRun>
#include <QLineEdit>
#include <QRawFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int Dates = 500;
constexpr int PerDate = 40;

// The process's processor time so far: on a machine other builds share, the work itself.
qint64 cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

long peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

struct Generated {
    GeneratedPipeline main;
    report::MemoryPipeline sub;
    explicit Generated(int dates) : main(dates, PerDate) { main.fillSub(sub); }
};

SummaryParameters parameters(int dates = Dates)
{
    return SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 3, 1).addDays(dates - 1));
}

long bytesPerPage(const QString &file, int pages)
{
    return pages > 0 ? long(QFileInfo(file).size() / pages) : 0;
}

const char *heapName()
{
    return qgetenv("BENCH_HEAP") == "default" ? "default" : "tuned";
}

// One page's texts as the engine draws them: a glyph run each, placed by its baseline.
struct DrawnText {
    QPointF baseline;
    int font;
    QGlyphRun run;
};

// The engine's own share of the PDF path besides the first layout: each page laid out again
// from its state and its texts turned into glyph runs, without drawing them.
qint64 relayoutMs(const report::Document &doc, const QVector<QRawFont> &fonts)
{
    QElapsedTimer t;
    t.start();
    qint64 glyphs = 0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        // As PagePainter::paint does for each page: the fonts' tables looked up, the runs made from them.
        std::vector<std::shared_ptr<const report::GlyphTable>> tables;
        for (const QRawFont &font : fonts)
            tables.push_back(report::GlyphTable::of(font));
        for (const report::PageText &x : doc.content(i).texts) {
            double advance = 0;
            glyphs += tables[size_t(x.font)]->run(fonts[x.font], x.text, &advance).glyphIndexes().size();
        }
    }
    return glyphs > 0 ? t.elapsed() : -1;
}

QVector<QRawFont> rawFonts(const report::Document &doc, QPaintDevice *device)
{
    QVector<QRawFont> fonts;
    for (const report::FontSpec &f : doc.fonts)
        fonts.append(QRawFont::fromFont(QFont(report::PagePainter::font(f, f.pointSize), device)));
    return fonts;
}

QVector<QRawFont> rawFonts(const report::Document &doc, report::CairoFonts &cairo)
{
    QVector<QRawFont> fonts;
    for (const report::FontSpec &f : doc.fonts)
        fonts.append(cairo.rawFont(report::PagePainter::font(f, f.pointSize), report::PdfDevice::Resolution));
    return fonts;
}

int engine(const QString &file, int dates, bool qt)
{
    Generated data(dates);
    PurchaseSummaryReport summary(data.main, data.sub, [](const SummaryParameters &) {});
    summary.parameters() = parameters(dates);
    QElapsedTimer t;
    t.start();
    const qint64 cpuStart = cpuMs();
    const report::Document &doc = summary.report().generate();
    const qint64 generated = t.elapsed();
    if (qt)
        report::PdfDevice::writeWithQt(doc, file);
    else
        report::PdfDevice::writeWithCairo(doc, file);
    const qint64 total = t.elapsed();
    const qint64 cpu = cpuMs() - cpuStart;
    QPdfWriter probe(QStringLiteral("/dev/null"));
    probe.setResolution(report::PdfDevice::Resolution);
    report::CairoFonts cairoFonts;
    const qint64 relayout = relayoutMs(doc, qt ? rawFonts(doc, &probe) : rawFonts(doc, cairoFonts));
    std::printf("engine (%s): %lld rows, %d pages, layout %lld ms, pdf %lld ms, total %lld ms, %.0f pages/s, "
                "cpu %lld ms, own relayout %lld ms, own share %.0f %%, %ld bytes/page, peak %ld MB, heap %s\n",
                qt ? "Qt" : "cairo", data.main.rowCount(), doc.pageCount(), generated, total - generated, total,
                doc.pageCount() * 1000.0 / total, cpu, relayout, 100.0 * double(generated + relayout) / double(total),
                bytesPerPage(file, doc.pageCount()), peakMb(), heapName());
    return 0;
}

int textPieces(int dates)
{
    Generated data(dates);
    PurchaseSummaryReport summary(data.main, data.sub, [](const SummaryParameters &) {});
    summary.parameters() = parameters(dates);
    const report::Document &doc = summary.report().generate();
    GeneratedPipeline rows(dates, PerDate);
    timeTextPieces(doc, rows);
    return 0;
}

int cairoFloorRun(const QString &file, int dates)
{
    Generated data(dates);
    PurchaseSummaryReport summary(data.main, data.sub, [](const SummaryParameters &) {});
    summary.parameters() = parameters(dates);
    const report::Document &doc = summary.report().generate(); // not timed
    const FloorTime time = cairoFloor(doc, file);
    const qint64 total = time.wallMs, cpu = time.cpuMs;
    std::printf("floor (cairo, glyph runs): %d pages, total %lld ms, cpu %lld ms, %.0f pages/s, %ld bytes/page, "
                "heap %s\n",
                doc.pageCount(), total, cpu, doc.pageCount() * 1000.0 / total, bytesPerPage(file, doc.pageCount()),
                heapName());
    return 0;
}

// Qt's floor: the same lines and glyph runs, made before the clock starts,
// drawn onto QPdfWriter with the calls the engine makes. What is left above it is ours.
int libraryFloor(const QString &file, int dates)
{
    Generated data(dates);
    PurchaseSummaryReport summary(data.main, data.sub, [](const SummaryParameters &) {});
    summary.parameters() = parameters(dates);
    const report::Document &doc = summary.report().generate(); // not timed
    QPdfWriter writer(file);
    writer.setResolution(report::PdfDevice::Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(doc.page.size), doc.page.orientation, QMarginsF()));
    const QVector<QRawFont> fonts = rawFonts(doc, &writer);
    QVector<double> ascents;
    for (const report::FontSpec &f : doc.fonts)
        ascents.append(QFontMetricsF(report::PagePainter::font(f, f.pointSize), &writer).ascent());
    const double k = report::PdfDevice::Resolution / 25.4;
    std::vector<std::vector<report::PageLine>> lines;
    std::vector<std::vector<DrawnText>> texts;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const report::Page page = doc.content(i);
        lines.emplace_back(page.lines.begin(), page.lines.end());
        texts.emplace_back();
        for (const report::PageText &x : page.texts) {
            if (x.text.isEmpty())
                continue;
            double advance = 0;
            QGlyphRun run = report::PagePainter::glyphRun(fonts[x.font], x.text, &advance);
            const QRectF r(x.rect.topLeft() * k, x.rect.size() * k);
            double left = r.left();
            if (x.flags & (Qt::AlignRight | Qt::AlignHCenter))
                left = (x.flags & Qt::AlignRight) ? r.right() - advance : r.left() + (r.width() - advance) / 2;
            texts.back().push_back({QPointF(left, r.top() + ascents[x.font]), x.font, run});
        }
    }
    QElapsedTimer t;
    t.start();
    const qint64 cpuStart = cpuMs();
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        for (const report::PageLine &l : lines[size_t(i)]) {
            QPen pen(Qt::black, l.weight / 72.0 * 25.4 * k);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(l.line.p1() * k, l.line.p2() * k));
        }
        int current = -1;
        for (const DrawnText &x : texts[size_t(i)]) {
            if (x.font != current) {
                current = x.font;
                painter.setPen(doc.fonts[current].color);
            }
            painter.drawGlyphRun(x.baseline, x.run);
        }
    }
    painter.end();
    const qint64 total = t.elapsed();
    const qint64 cpu = cpuMs() - cpuStart;
    std::printf("floor (QPdfWriter, glyph runs): %d pages, total %lld ms, cpu %lld ms, %.0f pages/s, %ld bytes/page, "
                "heap %s\n",
                doc.pageCount(), total, cpu, doc.pageCount() * 1000.0 / total, bytesPerPage(file, doc.pageCount()),
                heapName());
    return 0;
}

int viewer(int dates)
{
    Generated data(dates);
    PurchaseSummaryReport summary(data.main, data.sub, [](const SummaryParameters &) {});
    summary.parameters() = parameters(dates);
    TF_Preview preview;
    QElapsedTimer t;
    qint64 firstPage = -1;
    qint64 complete = -1;
    QObject::connect(preview.ppViewer1, &report::ReportViewer::pageChanged, &preview, [&] {
        if (firstPage < 0) {
            firstPage = t.elapsed();
            // Then to the last page, which shows once every page is laid out.
            QTimer::singleShot(0, &preview, [&] { preview.ppViewer1->lastPage(); });
        }
    });
    QObject::connect(preview.ppViewer1, &report::ReportViewer::generationFinished, &preview, [&] {
        complete = t.elapsed();
        QTimer::singleShot(0, &preview, [&] { preview.close(); });
    });
    t.start();
    preview.Execute(summary.report());
    std::printf("viewer: %lld rows, page 1 shown after %lld ms, all %d pages after %lld ms (on page %d), peak %ld MB\n",
                data.main.rowCount(), firstPage, summary.report().pageCount(), complete,
                preview.ppViewer1->absolutePageNo(), peakMb());
    return 0;
}

// Types word into the search panel, one key every KeyMs, as soon as page 1 shows.
int search(int dates, const QString &word)
{
    constexpr int KeyMs = 120;
    Generated data(dates);
    PurchaseSummaryReport summary(data.main, data.sub, [](const SummaryParameters &) {});
    summary.parameters() = parameters(dates);
    TF_Preview preview;
    PreviewSearch &panel = *preview.PreviewSearch1;
    SearchStalls stalls;
    QElapsedTimer t;
    qint64 lastKey = -1, firstHit = -1, searched = -1, typingStall = -1, typingCpu = -1, laidOut = -1;
    int typed = 0;
    QTimer keys;
    keys.setInterval(KeyMs);
    QObject::connect(&keys, &QTimer::timeout, &preview, [&] {
        if (typed == int(word.size())) {
            keys.stop();
            return;
        }
        panel.E_Texto->insert(word.mid(typed++, 1));
        if (typed == int(word.size()))
            lastKey = t.elapsed();
    });
    QObject::connect(preview.ppViewer1, &report::ReportViewer::pageChanged, &preview, [&] {
        if (typed > 0 || keys.isActive() || lastKey >= 0)
            return;
        panel.start();
        stalls.restart();
        // No word: the same window with nothing typed, the layout's own stalls for comparison.
        if (word.isEmpty())
            lastKey = t.elapsed();
        else
            keys.start();
    });
    QObject::connect(preview.ppViewer1, &report::ReportViewer::generationFinished, &preview,
                     [&] { laidOut = t.elapsed(); });
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, &preview, [&] {
        if (lastKey < 0)
            return;
        if (firstHit < 0 && !panel.matches().isEmpty())
            firstHit = t.elapsed() - lastKey;
        if (typingStall < 0 && t.elapsed() > lastKey + 1000) {
            typingStall = stalls.worstMs();
            typingCpu = stalls.worstCpuMs();
        }
        if (!panel.isSearching() && laidOut >= 0) {
            searched = t.elapsed() - lastKey;
            if (typingStall < 0) {
                typingStall = stalls.worstMs();
                typingCpu = stalls.worstCpuMs();
            }
            watch.stop();
            preview.close();
        }
    });
    watch.start();
    t.start();
    preview.Execute(summary.report());
    std::printf("search \"%s\" typed while %d pages were laid out (a key every %d ms): worst event-loop stall "
                "%lld ms while typing (to 1 s after the last key; the thread's own processor time in the longest "
                "turn %lld ms), %lld ms in all; first hit %lld ms after the last key; %lld hits, all pages searched "
                "%lld ms after the last key; peak %ld MB\n",
                qPrintable(word), summary.report().pageCount(), KeyMs, typingStall, typingCpu, stalls.worstMs(),
                firstHit, qint64(panel.matches().size()), searched, peakMb());
    return 0;
}

// The event loop's worst stall since the last restart: wall time and the thread's own.
struct Stall {
    qint64 wall = -1, cpu = -1;
    static Stall of(const SearchStalls &stalls) { return Stall{stalls.worstMs(), stalls.worstCpuMs()}; }
};

// An export to PDF of a copy of the report from over the preview, as "Exportar…" runs it,
// cancelled after cancelAfterMs as "Cancelar" does.
struct CancelledExport {
    Stall stall;
    QString reached;       // the progress text when cancelled
    qint64 stoppedMs = -1; // from "Cancelar" to the export's end
};

CancelledExport cancelledExport(TF_Preview &preview, Generated &data, int dates, const QString &file,
                                SearchStalls &stalls, int cancelAfterMs)
{
    PurchaseSummaryReport copy(data.main, data.sub, [](const SummaryParameters &) {});
    copy.parameters() = parameters(dates);
    copy.report().setProgressHandler(
        [&](int page) { files::WriteProgress::step(files::WriteProgress::Unit::PageLaidOut, page); });
    ui::MessageBoxes::setInterceptor([](const ui::MessageBoxes::Shown &) { return QMessageBox::Yes; });
    QFile::remove(file);
    CancelledExport run;
    QElapsedTimer sinceCancel;
    stalls.restart();
    try {
        OutputProgress progress(&preview, QStringLiteral("Exportar"));
        QTimer::singleShot(cancelAfterMs, &preview, [&] {
            sinceCancel.start();
            run.reached = progress.dialog()->labelText();
            progress.dialog()->cancel();
        });
        ExportacaoRelatorio(&preview).exportar_pdf(copy.report(), file);
    } catch (const ui::Abort &) {
        run.stoppedMs = sinceCancel.elapsed();
    }
    run.stall = Stall::of(stalls);
    return run;
}

// The preview's long actions on DATES dates, with the event loop's worst stall for each:
// the page box typed while pages are laid out ("10000" and Enter, a key every KeyMs), the end
// of the layout, and an export to PDF from the preview, cancelled after CancelAfterMs.
int actions(int dates, const QString &file)
{
    constexpr int KeyMs = 120;
    constexpr int CancelAfterMs = 3000;
    constexpr qint64 EndWindowMs = 300;
    Generated data(dates), copyData(dates);
    PurchaseSummaryReport summary(data.main, data.sub, [](const SummaryParameters &) {});
    summary.parameters() = parameters(dates);
    TF_Preview preview;
    SearchStalls stalls;
    QElapsedTimer t;
    const QString typed = QString::number(std::min(10000, dates));
    Stall layoutStall, endStall;
    CancelledExport exported;
    qint64 enter = -1, shown = -1, finished = -1;
    int keys = 0;
    QTimer typing;
    typing.setInterval(KeyMs);
    QObject::connect(&typing, &QTimer::timeout, &preview, [&] {
        if (keys < typed.size()) {
            preview.NumEdit1->insert(typed.mid(keys++, 1));
            return;
        }
        typing.stop();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(preview.NumEdit1, &press);
        enter = t.elapsed();
    });
    QObject::connect(preview.ppViewer1, &report::ReportViewer::pageChanged, &preview, [&](int page) {
        if (page == 1 && keys == 0 && !typing.isActive()) {
            stalls.restart();
            preview.NumEdit1->selectAll();
            preview.NumEdit1->del();
            typing.start();
        }
        if (page == typed.toInt() && shown < 0)
            shown = t.elapsed();
    });
    QObject::connect(preview.ppViewer1, &report::ReportViewer::generationFinished, &preview, [&] {
        finished = t.elapsed();
        layoutStall = Stall::of(stalls);
        stalls.restart();
        QTimer::singleShot(EndWindowMs, &preview, [&] {
            endStall = Stall::of(stalls);
            exported = cancelledExport(preview, copyData, dates, file, stalls, CancelAfterMs);
            preview.close();
        });
    });
    t.start();
    preview.Execute(summary.report());
    std::printf("actions on %d pages, worst event-loop stall, wall (thread's own processor time): %lld (%lld) ms "
                "while laid out with \"%s\" typed in the page box (page shown %lld ms after Enter, %lld ms after "
                "the last page); %lld (%lld) ms at the end of the layout (%lld ms after the last page); %lld (%lld) "
                "ms in an export to PDF (cancelled at \"%s\", stopped %lld ms after Cancelar, file %s); peak %ld "
                "MB\n",
                summary.report().pageCount(), layoutStall.wall, layoutStall.cpu, qPrintable(typed), shown - enter,
                shown - finished, endStall.wall, endStall.cpu, EndWindowMs, exported.stall.wall, exported.stall.cpu,
                qPrintable(exported.reached), exported.stoppedMs, QFile::exists(file) ? "written" : "not written",
                peakMb());
    return 0;
}

int thumbnails(int dates, const QString &how)
{
    Generated data(dates);
    PurchaseSummaryReport summary(data.main, data.sub, [](const SummaryParameters &) {});
    summary.parameters() = parameters(dates);
    const PreviewView view = how == QLatin1String("open")         ? PreviewView::Thumbnails
                             : how == QLatin1String("continuous") ? PreviewView::Continuous
                                                                  : PreviewView::Single;
    const ThumbnailsRun run = previewReadThrough(summary.report(), view);
    const char *name = view == PreviewView::Thumbnails   ? "open"
                       : view == PreviewView::Continuous ? "continuous"
                                                         : "closed";
    std::printf(
        "thumbnails %s: %d pages, %d visited, %lld miniatures drawn, %lld pages painted, %lld ms, peak %ld MB\n", name,
        run.pages, run.visited, run.drawings, run.painted, run.ms, peakMb());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qgetenv("BENCH_HEAP") != "default")
        HeapTuning::keepLargeBlocks();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/bench-summary.pdf");
    const int dates = argc > 3 ? std::atoi(argv[3]) : Dates;
    if (mode == QLatin1String("engine") || mode == QLatin1String("engine-qt"))
        return engine(file, dates, mode == QLatin1String("engine-qt"));
    if (mode == QLatin1String("pieces"))
        return textPieces(argc > 2 ? std::atoi(argv[2]) : Dates);
    if (mode == QLatin1String("floor"))
        return cairoFloorRun(file, dates);
    if (mode == QLatin1String("floor-qt"))
        return libraryFloor(file, dates);
    if (mode == QLatin1String("viewer"))
        return viewer(argc > 2 ? std::atoi(argv[2]) : Dates);
    if (mode == QLatin1String("drilldown"))
        return drillDownStalls(app.arguments().mid(2));
    if (mode == QLatin1String("search"))
        return search(argc > 2 ? std::atoi(argv[2]) : Dates,
                      argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("femea"));
    if (mode == QLatin1String("thumbnails"))
        return thumbnails(argc > 2 ? std::atoi(argv[2]) : Dates,
                          argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("closed"));
    if (mode == QLatin1String("actions"))
        return actions(argc > 3 ? std::atoi(argv[3]) : Dates, file);
    std::fprintf(stderr, "usage: bench_report engine|engine-qt|floor|floor-qt FILE [DATES] | viewer [DATES] | "
                         "search [DATES] [WORD] | thumbnails [DATES] open|closed|continuous | actions FILE [DATES] | "
                         "drilldown URL DE ATE\n");
    return 2;
}
