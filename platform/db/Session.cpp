#include "Session.h"

namespace db {

namespace {
Session *g_current = nullptr;
}

Session::Session(const QString &name) : m_name(name)
{}

Session::~Session()
{
    if (g_current == this)
        g_current = nullptr;
}

Session *Session::current()
{
    // Lives as long as the process: handles and databases keep pointers to it.
    static Session defaultSession(QStringLiteral("Default"));
    return g_current ? g_current : &defaultSession;
}

void Session::setCurrent(Session *session)
{
    g_current = session;
}

} // namespace db
