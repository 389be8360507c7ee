#pragma once

#include <QString>

namespace testsupport {

// A tmpfs of its own on a folder, for the life of the object: writes that fail because the
// file system is full or read-only, as a user's disk fails. Mounting needs root; elsewhere
// isValid() is false and the test skips.
class SmallFileSystem {
public:
    SmallFileSystem(const QString &folder, qint64 bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isValid() const { return m_mounted; }
    QString errorText() const { return m_error; }

    // Takes all the room but `room` bytes with a file of its own.
    bool fill(qint64 room);
    bool makeReadOnly();

private:
    QString m_folder;
    QString m_error;
    bool m_mounted = false;
};

} // namespace testsupport
