#pragma once

#include <exception>
#include <functional>

namespace ui {

// Qt event handlers must not let exceptions reach the event loop. Every UI handler runs its
// body through run(), which hands any failure to the one application-wide handler (the
// module installs its error presenter there). Abort is swallowed silently.
class GuardedHandler {
public:
    using FailureHandler = std::function<void(std::exception_ptr)>;

    static void install(FailureHandler handler);
    static void uninstall();
    static bool installed();

    // Returns true when the body finished without a failure.
    static bool run(const std::function<void()> &body);

    // Hands an already caught failure to the installed handler (or stderr when none is).
    static void report(const std::exception_ptr &failure);
};

} // namespace ui
