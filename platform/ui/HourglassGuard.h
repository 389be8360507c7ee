#pragma once

namespace ui {

// Shows the wait cursor for its lifetime; the destructor restores the cursor whatever
// happened in between, so a failing database call cannot leave the hourglass behind.
class HourglassGuard {
public:
    HourglassGuard();
    ~HourglassGuard();
    HourglassGuard(const HourglassGuard &) = delete;
    HourglassGuard &operator=(const HourglassGuard &) = delete;

private:
    bool m_active = false;
};

} // namespace ui
