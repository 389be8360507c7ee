#pragma once

#include "CairoPage.h"

#include <cairo.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace report {

// Draws recorded pages onto a cairo context on a thread of its own, in the order they come,
// while the caller lays the next ones out: cairo's part of a PDF (recording, analysing,
// compressing each page) and the report's part then take one processor each. A few pages
// wait at most, so memory stays that of a few pages however long the report.
//
// The context and its surface belong to the writer from the first page given until drain()
// returns; the caller touches them only in between (to check their status, to draw a page
// of its own, to finish the file). After a failure nothing more is drawn: failed() tells the
// caller, whose context then holds the error.
class CairoPageWriter {
public:
    explicit CairoPageWriter(cairo_t *cr);
    ~CairoPageWriter(); // pages still waiting are dropped
    CairoPageWriter(const CairoPageWriter &) = delete;
    CairoPageWriter &operator=(const CairoPageWriter &) = delete;

    // Queues page, followed by a new page of the file when showPage; waits while the queue is
    // full. Returns an empty page, for the caller to record the next one in.
    CairoPage submit(CairoPage page, bool showPage);
    // Returns once every page given is drawn (or dropped after a failure).
    void drain();
    bool failed() const { return m_failed.load(); }

private:
    struct Queued {
        CairoPage page;
        bool showPage;
    };
    void run();
    void draw(const Queued &queued);

    // The caller is woken when the queue is down to half, not at every page drawn: woken at
    // each page, both threads hand the processor to each other a page at a time and tend to
    // share one core.
    static constexpr std::size_t MaxWaiting = 8;

    cairo_t *m_cr;
    std::mutex m_mutex;
    std::condition_variable m_work; // pages to draw, or stop
    std::condition_variable m_room; // room in the queue, or everything drawn
    std::deque<Queued> m_waiting;
    std::vector<CairoPage> m_spare; // drawn pages, their memory kept for the caller's next ones
    bool m_busy = false;
    bool m_stop = false;
    std::atomic<bool> m_failed{false};
    std::thread m_thread; // last: started once the rest is ready
};

} // namespace report
