/*
 * Passes pages from the caller to one drawing thread through m_waiting, and brings the emptied
 * ones back through m_spare. The mutex guards the queue, the spares, m_busy and m_stop, but is let
 * go while a page is drawn, so submit() can go on queuing meanwhile.
 */
#include "CairoPageWriter.h"

namespace report {

CairoPageWriter::CairoPageWriter(cairo_t *cr) : m_cr(cr), m_thread([this] { run(); })
{}

CairoPageWriter::~CairoPageWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_waiting.clear();
    }
    m_work.notify_all();
    // A page already being drawn is finished first; m_cr must stay alive until then.
    m_thread.join();
}

CairoPage CairoPageWriter::submit(CairoPage page, bool showPage)
{
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return m_waiting.size() < MaxWaiting; });
    m_waiting.push_back(Queued{std::move(page), showPage});
    CairoPage next;
    if (!m_spare.empty()) {
        next = std::move(m_spare.back());
        m_spare.pop_back();
    }
    lock.unlock();
    m_work.notify_one();
    return next;
}

void CairoPageWriter::drain()
{
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return m_waiting.empty() && !m_busy; });
}

void CairoPageWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
        if (m_stop)
            return;
        Queued queued = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The page has left the queue but is not drawn yet; without this flag drain() could return
        // too early.
        m_busy = true;
        // With room for 8, a full queue wakes submit() only once 4 are left.
        const bool roomToTell = m_waiting.size() <= MaxWaiting / 2;
        lock.unlock();
        if (roomToTell)
            m_room.notify_all();
        draw(queued);
        queued.page.clear();
        lock.lock();
        m_spare.push_back(std::move(queued.page));
        m_busy = false;
        if (m_waiting.empty())
            m_room.notify_all(); // for drain()
    }
}

void CairoPageWriter::draw(const Queued &queued)
{
    if (m_failed.load())
        return;
    queued.page.replay(m_cr);
    if (queued.showPage)
        cairo_show_page(m_cr);
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS
        || cairo_surface_status(cairo_get_target(m_cr)) != CAIRO_STATUS_SUCCESS)
        m_failed.store(true);
}

} // namespace report
