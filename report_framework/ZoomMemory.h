#pragma once

#include <QString>

// The preview's last zoom choice (an item of the zoom list), kept per user in the module's
// settings and offered again the next time a preview opens.
class ZoomMemory {
public:
    static constexpr const char *Organization = "Norva";
    static constexpr const char *Application = "compras_animais";

    // The remembered item text; empty when nothing is remembered.
    static QString remembered();
    static void remember(const QString &choice);
};
