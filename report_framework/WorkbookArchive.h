#pragma once

#include <QByteArray>
#include <QString>

// Checks a finished .xlsx archive before it replaces the user's file: the central directory
// is readable, every part inflates to its recorded size and checksum, and every worksheet
// and the shared strings end with their closing element. Throws std::runtime_error naming
// `shownName` when any of it fails.
class WorkbookArchive {
public:
    static void verify(const QByteArray &nativePath, const QString &shownName);
};
