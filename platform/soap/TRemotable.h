#pragma once

#include <functional>

namespace soap {

// Root of every object a record can own (nested records, decimals, date-times, arrays).
class TRemotable {
public:
    TRemotable() = default;
    TRemotable(const TRemotable &) = delete;
    TRemotable &operator=(const TRemotable &) = delete;
    virtual ~TRemotable();

    // Called once, as the object goes; lets an owner's release order be observed.
    void setDestroyHook(std::function<void()> hook);

private:
    std::function<void()> m_destroyHook;
};

} // namespace soap
