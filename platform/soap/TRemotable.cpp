/*
 * Runs an optional hook from the base destructor, after the derived part is gone.
 */
#include "platform/soap/TRemotable.h"

#include <utility>

namespace soap {

TRemotable::~TRemotable()
{
    if (m_destroyHook)
        m_destroyHook();
}

void TRemotable::setDestroyHook(std::function<void()> hook)
{
    m_destroyHook = std::move(hook);
}

} // namespace soap
