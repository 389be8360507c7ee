#pragma once

#include <QMetaObject>
#include <QObject>

#include <source_location>
#include <stdexcept>

namespace testsupport {

// Raised once the failure is recorded, so that a test stops where a widget is missing
// instead of going on with a null pointer. QtTest (6.4) then ends the suite's program: the
// functions after it do not run, and the failure above is what the log shows.
class MissingChild : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one object named `name` under `parent`, at any depth. Tests reach a window's widgets
// the way its user names them (the object name), not through the window's members, so a
// renamed or doubled widget fails here with the reason, at the test's line.
QObject *namedChild(const QObject *parent, const char *name, const QMetaObject &expected,
                    const std::source_location &where);

template <class T>
T *child(const QObject *parent, const char *name, const std::source_location &where = std::source_location::current())
{
    // namedChild has checked that the object is a T.
    return static_cast<T *>(namedChild(parent, name, T::staticMetaObject, where));
}

} // namespace testsupport
