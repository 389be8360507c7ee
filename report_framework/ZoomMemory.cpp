#include "ZoomMemory.h"

#include <QSettings>

namespace {

constexpr QLatin1String Key("preview/zoom");

// The module's own settings file of the user, never the host's.
class ModuleSettings : public QSettings {
public:
    ModuleSettings()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(ZoomMemory::Organization),
                    QString::fromLatin1(ZoomMemory::Application))
    {}
};

} // namespace

QString ZoomMemory::remembered()
{
    return ModuleSettings().value(Key).toString();
}

void ZoomMemory::remember(const QString &choice)
{
    ModuleSettings().setValue(Key, choice);
}
