#pragma once

#include <QStringList>

namespace db {
class Handle;
}

// Start-up at load, the hand-off, and release at LibExit and at unload.
class ModuleLifecycle final {
public:
    // The start-up runs once, when the library is loaded; a failed one is repeated to every
    // entry point after it.
    static void ensureLoaded();
    static void load();
    // For the entry points that open windows or lay out text: a widget application (the
    // module's own when the host has none, destroyed by LibExit) and the module's windows.
    static void ensureApplication();
    static void ensureWindows();
    static void dbSync(db::Handle *handle);
    static void libExit(); // releases the module-wide objects, in order
    static void unload();  // runs when the library is unloaded

    // Names of the objects in the order LibExit destroyed them (for the host's log and tests).
    static QStringList releasedInOrder();
    static bool released();
};
