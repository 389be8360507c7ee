#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// The desktop's mail composer, opened with a new message through xdg-email. The program gets
// its arguments as a vector (subject and path are never read by a shell), and the composer
// is left running for the user; its first seconds are watched from the event loop.
class MailComposer {
public:
    static QString program() { return QStringLiteral("xdg-email"); }
    // xdg-email's arguments for a message with that subject and the file attached.
    static QStringList arguments(const QString &subject, const QString &attachment);
    // False when there is no xdg-email on the PATH or it cannot be started; otherwise
    // failed() runs later, from the event loop, if it exits with an error in its first
    // seconds (no composer configured, an attachment it refuses). The watch of those seconds
    // is a child of context, which may be null.
    static bool compose(const QString &subject, const QString &attachment, QObject *context,
                        const std::function<void()> &failed);
};
