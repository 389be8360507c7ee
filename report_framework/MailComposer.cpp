/*
 * Finds the mail program on the PATH, starts it with the subject and attachment, and leaves a
 * ProgramaIniciado watching for its failure.
 */
#include "MailComposer.h"

#include "ProgramaIniciado.h"

#include <QStandardPaths>

#include <stdexcept>

QStringList MailComposer::arguments(const QString &subject, const QString &attachment)
{
    return {QStringLiteral("--subject"), subject, QStringLiteral("--attach"), attachment};
}

bool MailComposer::compose(const QString &subject, const QString &attachment, QObject *context,
                           const std::function<void()> &failed)
{
    const QString found = QStandardPaths::findExecutable(program());
    if (found.isEmpty())
        return false;
    try {
        auto *started = new ProgramaIniciado(found, arguments(subject, attachment), context);
        // The watcher is the receiver: a composer opened without a window is still heard.
        QObject::connect(started, &ProgramaIniciado::falhou, started, [failed](int) { failed(); });
        // True means only that the program started; a later failure arrives through failed(),
        // which is not told the code the signal carries.
        return true;
    } catch (const std::runtime_error &) {
        return false;
    }
}
