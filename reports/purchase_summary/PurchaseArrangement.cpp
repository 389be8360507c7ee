#include "PurchaseArrangement.h"

#include "platform/i18n/ModuleLocale.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <numeric>

namespace {

// A slice leaves the event loop well inside a frame; a keystroke waits at most this long.
constexpr int SliceMs = 15;

struct Abandoned {};

// Null keys first, then numbers, then texts by the module's collation.
int compareKeys(const PurchaseArrangement::Entry &a, const QCollatorSortKey *ka,
                const PurchaseArrangement::Entry &b, const QCollatorSortKey *kb)
{
    const int rankA = a.hasNumber ? 1 : (a.text.isEmpty() ? 0 : 2);
    const int rankB = b.hasNumber ? 1 : (b.text.isEmpty() ? 0 : 2);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    if (rankA == 1)
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    if (rankA == 2)
        return ka->compare(*kb);
    return 0;
}

} // namespace

struct PurchaseArrangement::Shared {
    std::vector<Entry> entries;
    std::atomic<bool> abandoned{false};
    QThread *thread = nullptr;
};

PurchaseArrangement::PurchaseArrangement(qint64 rows, bool descending, Describe describe, Progress progress,
                                         Done done)
    : m_rows(rows),
      m_descending(descending),
      m_describe(std::move(describe)),
      m_progress(std::move(progress)),
      m_done(std::move(done)),
      m_timer(std::make_unique<QTimer>()),
      m_shared(std::make_shared<Shared>())
{
    m_timer->setInterval(0);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { slice(); });
}

PurchaseArrangement::~PurchaseArrangement()
{
    // The sort gives up at its next look at the flag; waiting for that is a moment, and no
    // thread may outlive what it sorts for.
    m_shared->abandoned = true;
    if (m_shared->thread) {
        m_shared->thread->wait();
        delete m_shared->thread;
    }
}

void PurchaseArrangement::start()
{
    m_shared->entries.reserve(size_t(std::min<qint64>(m_rows, 1 << 16)));
    m_timer->start();
}

void PurchaseArrangement::slice()
{
    QElapsedTimer spent;
    spent.start();
    Entry entry;
    while (m_next < m_rows && spent.elapsed() < SliceMs) {
        entry = Entry{};
        entry.row = qint32(m_next);
        if (m_describe(m_next, entry))
            m_shared->entries.push_back(std::move(entry));
        ++m_next;
    }
    if (m_next < m_rows) {
        if (m_progress)
            m_progress(double(m_next) / double(m_rows));
        return;
    }
    m_timer->stop();
    sortAway();
}

void PurchaseArrangement::sortAway()
{
    std::shared_ptr<Shared> shared = m_shared;
    const bool descending = m_descending;
    const QLocale locale = i18n::ModuleLocale::locale();
    shared->thread = QThread::create([shared, descending, locale] {
        std::vector<Entry> &e = shared->entries;
        QCollator collator(locale);
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        try {
            std::vector<QCollatorSortKey> groups, texts;
            groups.reserve(e.size());
            texts.reserve(e.size());
            for (const Entry &x : e) {
                if (shared->abandoned)
                    throw Abandoned{};
                groups.push_back(collator.sortKey(x.group));
                texts.push_back(collator.sortKey(x.text));
            }
            std::vector<qint32> order(e.size());
            std::iota(order.begin(), order.end(), 0);
            unsigned looks = 0;
            std::sort(order.begin(), order.end(), [&](qint32 a, qint32 b) {
                if ((++looks & 0xfff) == 0 && shared->abandoned)
                    throw Abandoned{};
                if (const int c = groups[size_t(a)].compare(groups[size_t(b)]))
                    return c < 0;
                int c = compareKeys(e[size_t(a)], &texts[size_t(a)], e[size_t(b)], &texts[size_t(b)]);
                if (descending)
                    c = -c;
                return c != 0 ? c < 0 : e[size_t(a)].row < e[size_t(b)].row;
            });
            std::vector<Entry> sorted;
            sorted.reserve(e.size());
            for (qint32 i : order)
                sorted.push_back(std::move(e[size_t(i)]));
            e = std::move(sorted);
        } catch (const Abandoned &) {
            e.clear();
        }
    });
    QThread *thread = shared->thread;
    QObject::connect(thread, &QThread::finished, m_timer.get(), [this] {
        // Here on the window's thread, and only while this arrangement lives.
        m_shared->thread->deleteLater();
        m_shared->thread = nullptr;
        if (m_progress)
            m_progress(1);
        m_done(std::move(m_shared->entries));
    });
    thread->start(QThread::LowPriority);
}
