// The localizer's file reader on arbitrary files: each section is listed once, in the order
// it first appears, and an inactive localizer always answers with the fallback.
#include "FuzzCheck.h"
#include "platform/i18n/Localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QDir::temp().filePath(
        QStringLiteral("compras-fuzz-localizer-%1.ini").arg(QCoreApplication::applicationPid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    i18n::Localizer localizer;
    FUZZ_CHECK(localizer.loadFromFile(path), path);
    const QStringList sections = localizer.languages();
    FUZZ_CHECK(QSet<QString>(sections.begin(), sections.end()).size() == sections.size(), sections.join(u','));
    for (qsizetype i = 0; i < sections.size(); ++i) {
        localizer.setLanguageIndex(int(i));
        localizer.setActive(false);
        FUZZ_CHECK(localizer.text(QStringLiteral("cxSDateToday"), QStringLiteral("Hoje")) == QStringLiteral("Hoje"),
                   sections.at(i));
        localizer.setActive(true);
        FUZZ_CHECK(!localizer.text(QStringLiteral("cxSDateToday"), QStringLiteral("Hoje")).isNull(), sections.at(i));
    }
    QFile::remove(path);
    return 0;
}
