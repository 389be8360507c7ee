/*
 * Runs the poppler command line readers on a PDF and returns what they print, with one runner
 * behind all the wrappers. A failed run does not throw: its result is a message in angle brackets,
 * so a caller's check on the content fails and can show the reason.
 */
#pragma once

// Runs the poppler readers on a produced PDF.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tools {

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Also true when the program could not be started or is still running after 60 seconds.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages count from 1, and 0 leaves that end of the range open. The final dash sends the text to
// standard output.
inline QString pdfText(const QString &file, int firstPage = 0, int lastPage = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (firstPage > 0)
        args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        args << QStringLiteral("-l") << QString::number(lastPage);
    return run(QStringLiteral("pdftotext"), args << file << QStringLiteral("-"));
}

inline QString pdfInfo(const QString &file)
{
    return run(QStringLiteral("pdfinfo"), {file});
}
inline QString pdfFonts(const QString &file)
{
    return run(QStringLiteral("pdffonts"), {file});
}

inline int pdfPages(const QString &file)
{
    for (const QString &line : pdfInfo(file).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    // Reached when no line gives the page count, as after a failed run.
    return -1;
}

} // namespace tools
