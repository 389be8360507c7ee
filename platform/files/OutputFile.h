#pragma once

#include "platform/files/FilesExport.h"
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <sys/types.h>

struct stat;

#include <memory>

namespace files {

// A file the module writes (a PDF, a workbook). The content goes to a temporary file in the
// target's folder; commit() checks that every write reached it, flushes it to disk, closes
// it and only then renames it over the target, so the target is either the complete new
// file or, after any failure, the old file byte for byte. A symbolic link is followed: the
// file it points to is replaced and the link stays.
//
// The temporary file has no name until commit() (O_TMPFILE, then linkat), so a kill of the
// process leaves nothing; a file system without O_TMPFILE gets a named one (".NAME.XXXXXX").
// A replaced file keeps its owner, group and mode; where the new file cannot be given them
// (another user's file) or the file has other hard links, the finished content is written
// over the file itself, which keeps all of them.
//
// Refused with a Portuguese std::runtime_error: an empty name or one of spaces only (also
// after its folder), a target that exists and is not a regular file (a device such as
// /dev/full, a folder), an existing file its user may not write (no write bit at all, even
// for root; another user's file), another user's file in a sticky folder, and a file of the
// open database or one of its companion names. Opening never touches the target itself, so
// probing a path cannot truncate it.
class COMPRAS_FILES_EXPORT OutputFile {
public:
    explicit OutputFile(const QString &target); // a name as files::decodeName gives it
    ~OutputFile();                              // removes the temporary file unless committed
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Throws the refusal that opening would give, and creates nothing: for a question about
    // replacing the file, which must not be asked about a file that cannot be replaced.
    static void check(const QString &target);

    QString target() const { return m_target; }
    // For libraries that write by name; they must write this very file (a /proc/self/fd
    // name while it has no name of its own).
    QByteArray temporaryPath() const { return m_temporary; }
    // The temporary file, open for writing, for writers that take a device. It writes
    // straight to the file and remembers any failed or short write, which the writer may
    // not check (QPdfWriter does not).
    QIODevice &device();
    // Throws the failed write's own message, if a write to device() failed: for writers whose
    // error only says that writing failed.
    void checkWrites() const;

    void commit();

private:
    struct Target {
        QByteArray path; // links followed
        unsigned mode;   // the permissions the new file gets
        bool exists = false;
        uid_t owner = 0; // of the existing file
        gid_t group = 0;
        bool linked = false; // the existing file has other hard links
    };
    static Target inspect(const QString &target);
    static QByteArray resolved(const QString &target);
    [[noreturn]] static void fail(const QString &target, const QString &reason);
    static void checkStickyFolder(const QString &target, const QByteArray &path, const struct stat &existing);
    void discard();
    bool takeOwnership();
    void replace();        // gives the new file the old one's mode, renames it over
    void writeInPlace();   // copies the finished content over the existing file
    void linkIntoFolder(); // the unnamed temporary gets its name beside the target

    QString m_target;
    QByteArray m_resolved;
    QByteArray m_temporary;
    int m_descriptor = -1;
    class Device;
    std::unique_ptr<Device> m_device;
    Target m_file;
    bool m_unnamed = false; // m_temporary is /proc/self/fd/N until linkIntoFolder()
};

} // namespace files
