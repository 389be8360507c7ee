// Renders the purchase summary on generated detail lines (40 per date, one date a page).
//   bench_report engine FILE [DATES]  the engine and the summary's layout: layout, then PDF
//   bench_report straight FILE        the same pages' items drawn straight onto QPdfWriter
//   bench_report viewer [DATES]       the preview: time until page 1 shows, then every page
//   bench_report search [DATES] [WORD] the preview's search, typed a key at a time while the
//                                     pages are laid out: the event loop's worst stall, the
//                                     first hit, the whole search
// DATES defaults to 500 (20,000 lines). Each mode prints one line of figures; peak memory
// is the process's own (run one mode per process). The rows are made as they are read,
// like a statement's cursor gives them: the database is not what is measured.

#include "GeneratedPipeline.h"
#include "SearchStalls.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PdfDevice.h"
#include "report_framework/PreviewSearch.h"
#include "report_framework/TF_Preview.h"
#include "platform/report/ReportViewer.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Dates = 500;
constexpr int PerDate = 40;

long peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

struct Data {
    report::MemoryPipeline main, sub;
    Data() { fixture::fill(main, sub, fixture::lines(Dates, PerDate)); }
};

struct Generated {
    GeneratedPipeline main;
    report::MemoryPipeline sub;
    explicit Generated(int dates) : main(dates, PerDate) { main.fillSub(sub); }
};

SummaryParameters parameters(int dates = Dates)
{
    return SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 3, 1).addDays(dates - 1));
}

int engine(const QString &file, int dates)
{
    Generated data(dates);
    PurchaseSummaryReport summary(data.main, data.sub, [](const SummaryParameters &) {});
    summary.parameters() = parameters(dates);
    QElapsedTimer t;
    t.start();
    const report::Document &doc = summary.report().generate();
    const qint64 generated = t.elapsed();
    report::PdfDevice::write(doc, file);
    const qint64 total = t.elapsed();
    std::printf("engine: %lld rows, %d pages, layout %lld ms, total %lld ms, %.0f pages/s, peak %ld MB\n",
                data.main.rowCount(), doc.pageCount(), generated, total, doc.pageCount() * 1000.0 / total, peakMb());
    return 0;
}

// The limit: the same texts and lines, already positioned, drawn with the same calls.
int straight(const QString &file)
{
    Data data;
    PurchaseSummaryReport summary(data.main, data.sub, [](const SummaryParameters &) {});
    summary.parameters() = parameters();
    const report::Document &doc = summary.report().generate(); // positions only; not timed
    std::vector<report::Page> pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages.push_back(doc.content(i));
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(file);
    writer.setResolution(report::PdfDevice::Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter painter(&writer);
    const double k = report::PdfDevice::Resolution / 25.4;
    QVector<QFont> fonts;
    for (const report::FontSpec &f : doc.fonts)
        fonts.append(report::PagePainter::font(f, f.pointSize));
    QVector<QFontMetricsF> metrics;
    for (const QFont &f : fonts)
        metrics.append(QFontMetricsF(f, &writer));
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        for (const report::PageLine &l : pages[size_t(i)].lines) {
            painter.setPen(QPen(Qt::black, l.weight / 72.0 * 25.4 * k));
            painter.drawLine(QLineF(l.line.p1() * k, l.line.p2() * k));
        }
        for (const report::PageText &x : pages[size_t(i)].texts) {
            if (x.text.isEmpty())
                continue;
            painter.setFont(fonts[x.font]);
            painter.setPen(Qt::black);
            const QFontMetricsF &m = metrics[x.font];
            double left = x.rect.left() * k;
            if (x.flags & Qt::AlignRight)
                left = x.rect.right() * k - m.horizontalAdvance(x.text);
            painter.drawText(QPointF(left, x.rect.top() * k + m.ascent()), x.text);
        }
    }
    painter.end();
    const qint64 total = t.elapsed();
    std::printf("straight QPdfWriter: %d pages, total %lld ms, %.0f pages/s\n", doc.pageCount(), total,
                doc.pageCount() * 1000.0 / total);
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
    qint64 lastKey = -1, firstHit = -1, searched = -1, typingStall = -1, laidOut = -1;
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
        if (typingStall < 0 && t.elapsed() > lastKey + 1000)
            typingStall = stalls.worstMs();
        if (!panel.isSearching() && laidOut >= 0) {
            searched = t.elapsed() - lastKey;
            if (typingStall < 0)
                typingStall = stalls.worstMs();
            watch.stop();
            preview.close();
        }
    });
    watch.start();
    t.start();
    preview.Execute(summary.report());
    std::printf("search \"%s\" typed while %d pages were laid out (a key every %d ms): worst event-loop stall "
                "%lld ms while typing (to 1 s after the last key), %lld ms in all; first hit %lld ms after the "
                "last key; %lld hits, all pages searched %lld ms after the last key; peak %ld MB\n",
                qPrintable(word), summary.report().pageCount(), KeyMs, typingStall, stalls.worstMs(), firstHit,
                qint64(panel.matches().size()), searched, peakMb());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp/bench-summary.pdf");
    if (mode == QLatin1String("engine"))
        return engine(file, argc > 3 ? std::atoi(argv[3]) : Dates);
    if (mode == QLatin1String("straight"))
        return straight(file);
    if (mode == QLatin1String("viewer"))
        return viewer(argc > 2 ? std::atoi(argv[2]) : Dates);
    if (mode == QLatin1String("search"))
        return search(argc > 2 ? std::atoi(argv[2]) : Dates,
                      argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("femea"));
    std::fprintf(stderr,
                 "usage: bench_report engine FILE [DATES] | straight FILE | viewer [DATES] | search [DATES] [WORD]\n");
    return 2;
}
