/*
 * Finds a program that can show a spreadsheet and starts it on the file's URL. Both ways look for
 * their executables first and throw when none is found, so a caller can try one and then the
 * other. On success the caller gets a ProgramaIniciado created with the given parent.
 */
#include "AplicativoPlanilha.h"

#include "ProgramaIniciado.h"
#include "platform/files/NativeName.h"

#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QString executavel(const QStringList &nomes)
{
    for (const QString &nome : nomes) {
        QString path = QStandardPaths::findExecutable(nome);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace

QString AplicativoPlanilha::urlDoArquivo(const QString &caminho)
{
    QByteArray native = files::encodeName(caminho);
    if (!native.startsWith('/'))
        native = files::encodeName(QDir::currentPath()) + '/' + native;
    return QStringLiteral("file://") + QString::fromLatin1(native.toPercentEncoding("/"));
}

ProgramaIniciado *AplicativoPlanilha::abrirNoDesktop(const QString &caminho, QObject *parent)
{
    const QString mime = executavel({QStringLiteral("xdg-mime")});
    const QString open = executavel({QStringLiteral("xdg-open")});
    if (mime.isEmpty() || open.isEmpty())
        fail(QStringLiteral("O desktop não tem xdg-open."));
    // The type is judged by the file's name alone; its content is not read.
    const QString tipo = QMimeDatabase().mimeTypeForFile(caminho, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), tipo});
    // Empty output means no default application, even with exit code 0. The caller is blocked
    // meanwhile, for up to 10 seconds.
    if (!query.waitForFinished(10000) || query.exitCode() != 0 || query.readAllStandardOutput().trimmed().isEmpty())
        fail(QStringLiteral("Nenhum aplicativo do desktop abre arquivos %1.").arg(tipo));
    return new ProgramaIniciado(open, {urlDoArquivo(caminho)}, parent);
}

ProgramaIniciado *AplicativoPlanilha::abrirNoLibreOffice(const QString &caminho, QObject *parent)
{
    const QString calc
        = executavel({QStringLiteral("localc"), QStringLiteral("libreoffice"), QStringLiteral("soffice")});
    if (calc.isEmpty())
        fail(QStringLiteral("O LibreOffice não está instalado."));
    return new ProgramaIniciado(calc, {urlDoArquivo(caminho)}, parent);
}
