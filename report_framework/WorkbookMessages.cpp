/*
 * Points the process's standard error at an in-memory file from construction until finish(), then
 * puts the old descriptor back and replays what was held. A negative m_capture means no capture is
 * running, so finish() returns at once on a second call or after a failed start, and the
 * destructor can call it unconditionally.
 */
#include "WorkbookMessages.h"

#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// write() may take only part of the bytes, so the loop goes on from done; an error other than an
// interruption drops the rest.
void writeAll(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

} // namespace

WorkbookMessages::WorkbookMessages()
{
    // Any text still buffered from before the capture must leave now, or it would land in the
    // memory file.
    std::fflush(stderr);
    m_capture = ::memfd_create("xlsxwriter-stderr", MFD_CLOEXEC);
    if (m_capture < 0)
        return;
    m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_saved < 0 || ::dup2(m_capture, STDERR_FILENO) < 0) {
        // Without a capture the lines simply reach the terminal.
        if (m_saved >= 0)
            ::close(m_saved);
        ::close(m_capture);
        m_saved = m_capture = -1;
    }
}

WorkbookMessages::~WorkbookMessages()
{
    finish(false);
}

QByteArray WorkbookMessages::captured() const
{
    QByteArray text;
    if (m_capture < 0)
        return text;
    char buffer[4096];
    // Descriptor 2 shares its file offset with m_capture, so pread() reads by position and leaves
    // the offset where the next message has to go.
    for (off_t at = 0;;) {
        const ssize_t length = ::pread(m_capture, buffer, sizeof buffer, at);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return text;
        text.append(buffer, length);
        at += length;
    }
}

int WorkbookMessages::systemError() const
{
    static const QByteArray marker = QByteArrayLiteral("System error = ");
    const QByteArray text = captured();
    const qsizetype at = text.lastIndexOf(marker);
    if (at < 0)
        return 0;
    const qsizetype end = text.indexOf('\n', at);
    const QByteArray reason = text.mid(at + marker.size(), end < 0 ? -1 : end - at - marker.size()).trimmed();
    // Only the text is left of the library's errno: the number is the one whose text it is.
    for (int number = 1; number < 256; ++number) {
        if (reason == std::strerror(number))
            return number;
    }
    return 0;
}

void WorkbookMessages::finish(bool failureReported)
{
    if (m_capture < 0)
        return;
    std::fflush(stderr);
    const QByteArray text = captured();
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    ::close(m_capture);
    m_saved = m_capture = -1;
    QByteArray passed;
    // Splitting after a final newline yields an empty piece; skipping empty lines keeps it from
    // adding a blank one, and drops blank lines within the text too.
    for (const QByteArray &line : text.split('\n')) {
        if (!line.isEmpty() && !(failureReported && line.startsWith("[ERROR]")))
            passed += line + '\n';
    }
    writeAll(STDERR_FILENO, passed);
}
