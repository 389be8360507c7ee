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

// A slice leaves the event loop well inside a frame, also on a machine so loaded that a
// slice's few milliseconds of work take several times as long by the clock.
constexpr int SliceMs = 5;

struct Abandoned {};

// Null keys first, then numbers, then texts by their place in the module's collation.
int compareKeys(const PurchaseArrangement::Entry &a, const PurchaseArrangement::Entry &b,
                const std::vector<qint32> &textRank)
{
    const int rankA = a.hasNumber ? 1 : (a.text == 0 ? 0 : 2);
    const int rankB = b.hasNumber ? 1 : (b.text == 0 ? 0 : 2);
    if (rankA != rankB)
        return rankA < rankB ? -1 : 1;
    if (rankA == 1)
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    if (rankA == 2) {
        const qint32 x = textRank[size_t(a.text)], y = textRank[size_t(b.text)];
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return 0;
}

// The place of each text in the collation of the module's language (numbers inside texts
// compared as numbers, case ignored).
std::vector<qint32> ranks(const QStringList &texts, const QLocale &locale)
{
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<qint32> order(size_t(texts.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qint32 a, qint32 b) { return collator.compare(texts[a], texts[b]) < 0; });
    std::vector<qint32> rank(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        rank[size_t(order[i])] = qint32(i);
    return rank;
}

// The view of the sorted rows, with a subtotal after each group when grouped.
void buildView(const std::vector<PurchaseArrangement::Entry> &e, bool grouped, PurchaseArrangement::Result &out)
{
    out.view.reserve(e.size() + (grouped ? 1024 : 0));
    PurchaseArrangement::Sum group;
    for (size_t i = 0; i < e.size(); ++i) {
        if (grouped && i > 0 && e[i].group != e[i - 1].group) {
            out.groups.emplace_back(e[i - 1].group, group);
            out.view.push_back(-qint32(out.groups.size()));
            group = {};
        }
        out.view.push_back(e[i].row);
        group.add(e[i]);
        out.listed.add(e[i]);
    }
    if (grouped && !e.empty()) {
        out.groups.emplace_back(e.back().group, group);
        out.view.push_back(-qint32(out.groups.size()));
    }
}

} // namespace

void PurchaseArrangement::Sum::add(const Entry &e)
{
    ++lines;
    for (int i = 0; i < Sums; ++i) {
        if (e.present & (1u << i))
            sums[size_t(i)] += e.sums[size_t(i)];
    }
    present |= e.present;
}

struct PurchaseArrangement::Shared {
    std::vector<Entry> entries;
    QStringList groups{QString()}, texts{QString()};
    Result result;
    std::atomic<bool> abandoned{false};
    QThread *thread = nullptr;
};

PurchaseArrangement::PurchaseArrangement(qint64 rows, bool descending, bool grouped, Describe describe,
                                         Progress progress, Done done)
    : m_rows(rows),
      m_descending(descending),
      m_grouped(grouped),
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
    // Reserved whole, so that the vector never grows by copying tens of megabytes inside a slice.
    m_shared->entries.reserve(size_t(m_rows));
    m_timer->start();
}

qint32 PurchaseArrangement::number(QHash<QString, qint32> &ids, QStringList &texts, const QString &text)
{
    if (text.isEmpty())
        return 0;
    const auto found = ids.constFind(text);
    if (found != ids.cend())
        return *found;
    texts.append(text);
    return *ids.insert(text, qint32(texts.size() - 1));
}

void PurchaseArrangement::slice()
{
    QElapsedTimer spent;
    spent.start();
    Keys keys;
    Entry entry;
    while (m_next < m_rows && spent.elapsed() < SliceMs) {
        keys = Keys{};
        entry = Entry{};
        entry.row = qint32(m_next);
        if (m_describe(m_next, keys, entry)) {
            entry.group = number(m_groupIds, m_shared->groups, keys.group);
            entry.text = number(m_textIds, m_shared->texts, keys.text);
            entry.hasNumber = keys.hasNumber;
            entry.number = keys.number;
            m_shared->entries.push_back(entry);
        }
        ++m_next;
    }
    if (m_next < m_rows) {
        if (m_progress)
            m_progress(double(m_next) / double(m_rows));
        return;
    }
    m_timer->stop();
    // The numbering is of no more use; the thread reads the texts it gathered.
    m_groupIds = {};
    m_textIds = {};
    sortAway();
}

void PurchaseArrangement::sortAway()
{
    std::shared_ptr<Shared> shared = m_shared;
    const bool descending = m_descending;
    const bool grouped = m_grouped;
    const QLocale locale = i18n::ModuleLocale::locale();
    shared->thread = QThread::create([shared, descending, grouped, locale] {
        std::vector<Entry> &e = shared->entries;
        try {
            const std::vector<qint32> groupRank = ranks(shared->groups, locale);
            const std::vector<qint32> textRank = ranks(shared->texts, locale);
            unsigned looks = 0;
            std::sort(e.begin(), e.end(), [&](const Entry &a, const Entry &b) {
                if ((++looks & 0xfff) == 0 && shared->abandoned)
                    throw Abandoned{};
                if (a.group != b.group)
                    return groupRank[size_t(a.group)] < groupRank[size_t(b.group)];
                int c = compareKeys(a, b, textRank);
                if (descending)
                    c = -c;
                return c != 0 ? c < 0 : a.row < b.row;
            });
            buildView(e, grouped, shared->result);
        } catch (const Abandoned &) {
            shared->result = Result{};
        }
        // Tens of megabytes, given back here rather than on the window's thread.
        std::vector<Entry>().swap(e);
        shared->result.groupTexts = shared->groups;
    });
    QThread *thread = shared->thread;
    QObject::connect(thread, &QThread::finished, m_timer.get(), [this] {
        // Here on the window's thread, and only while this arrangement lives.
        m_shared->thread->deleteLater();
        m_shared->thread = nullptr;
        if (m_progress)
            m_progress(1);
        m_done(m_shared->result);
    });
    thread->start(QThread::LowPriority);
}
