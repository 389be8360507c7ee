#pragma once

#include "GuardedHandler.h"

#include <QObject>

#include <type_traits>

namespace ui {

// Binds a signal to a form's handler so that the handler runs through GuardedHandler: a failure
// reaches the installed presenter, never the event loop. The handler takes the first signal
// arguments or none; the connection ends with the form.
template <typename Sender, typename Signal, typename Form, typename Owner, typename Result, typename... Args>
requires std::is_base_of_v<Owner, Form> QMetaObject::Connection
connectGuarded(Sender *sender, Signal signal, Form *form, Result (Owner::*handler)(Args...))
{
    return QObject::connect(sender, signal, form,
                            [form, handler](Args... args) { GuardedHandler::run([&] { (form->*handler)(args...); }); });
}

// The same for a body that is no member function of the form (it takes no arguments).
template <typename Sender, typename Signal, typename Body>
requires std::is_invocable_v<Body> QMetaObject::Connection connectGuarded(Sender *sender, Signal signal,
                                                                          QObject *context, Body body)
{
    return QObject::connect(sender, signal, context, [body] { GuardedHandler::run(body); });
}

} // namespace ui
