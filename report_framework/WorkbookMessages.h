#pragma once

#include <QByteArray>

// What libxlsxwriter writes to standard error while an object of this class lives. The
// library prints its own "[ERROR] ..." line, in English, for every failure it returns;
// where the module reports that failure itself, in the user's language, the line would only
// repeat it on the terminal. Everything written meanwhile, by the library or by anyone else
// in the process, is held back and passed on when the capture ends, less those lines when
// the failure was reported.
class WorkbookMessages {
public:
    WorkbookMessages();
    ~WorkbookMessages(); // passes everything on unless finish() did
    WorkbookMessages(const WorkbookMessages &) = delete;
    WorkbookMessages &operator=(const WorkbookMessages &) = delete;

    // The errno whose text the library gave as "System error = ..." in what it wrote so far,
    // or 0. The library takes that text from the C library in the locale of the calling
    // thread, so call this in the same locale.
    int systemError() const;

    // Ends the capture; with failureReported the library's "[ERROR]" lines are dropped.
    void finish(bool failureReported);

private:
    QByteArray captured() const;

    int m_saved = -1;   // the real standard error
    int m_capture = -1; // where it goes meanwhile
};
