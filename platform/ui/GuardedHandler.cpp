/*
 * Keeps exceptions inside UI handlers. run executes a body and passes a failure to report, which
 * gives it to the installed handler or, when there is none, writes it as a Qt warning. Both drop
 * Abort without a message, and the one handler is shared through slot().
 */
#include "GuardedHandler.h"

#include "Abort.h"

#include <QDebug>

namespace ui {

namespace {
GuardedHandler::FailureHandler &slot()
{
    // A local static is built on first use, so install also works while other statics are still
    // being initialised.
    static GuardedHandler::FailureHandler handler;
    return handler;
}

QString describe(const std::exception_ptr &failure)
{
    try {
        // Rethrowing is how the type of a stored exception is found; the pointer must not be null
        // here.
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("falha desconhecida");
    }
}
} // namespace

void GuardedHandler::install(FailureHandler handler)
{
    slot() = std::move(handler);
}

void GuardedHandler::uninstall()
{
    slot() = nullptr;
}

bool GuardedHandler::installed()
{
    return bool(slot());
}

bool GuardedHandler::run(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const Abort &) {
        // An abort also counts as not finished, so callers can't tell it from a reported failure.
        return false;
    } catch (...) {
        report(std::current_exception());
        return false;
    }
}

void GuardedHandler::report(const std::exception_ptr &failure)
{
    if (!failure)
        return;
    try {
        // Rethrown only to recognise Abort; any other type falls through to the handler below.
        std::rethrow_exception(failure);
    } catch (const Abort &) {
        return;
    } catch (...) {}
    if (slot()) {
        // The presenter itself must not throw into the event loop either.
        try {
            slot()(failure);
        } catch (...) {
            qWarning().noquote() << "failure handler failed:" << describe(std::current_exception());
        }
        return;
    }
    qWarning().noquote() << describe(failure);
}

} // namespace ui
