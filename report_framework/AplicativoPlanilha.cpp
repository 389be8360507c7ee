#include "AplicativoPlanilha.h"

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
        const QString path = QStandardPaths::findExecutable(nome);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

void iniciar(const QString &programa, const QString &url)
{
    if (!QProcess::startDetached(programa, {url}))
        fail(QStringLiteral("Não foi possível iniciar %1.").arg(programa));
}

} // namespace

QString AplicativoPlanilha::urlDoArquivo(const QString &caminho)
{
    QByteArray native = files::encodeName(caminho);
    if (!native.startsWith('/'))
        native = files::encodeName(QDir::currentPath()) + '/' + native;
    return QStringLiteral("file://") + QString::fromLatin1(native.toPercentEncoding("/"));
}

void AplicativoPlanilha::abrirNoDesktop(const QString &caminho)
{
    const QString mime = executavel({QStringLiteral("xdg-mime")});
    const QString open = executavel({QStringLiteral("xdg-open")});
    if (mime.isEmpty() || open.isEmpty())
        fail(QStringLiteral("O desktop não tem xdg-open."));
    const QString tipo = QMimeDatabase().mimeTypeForFile(caminho, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), tipo});
    if (!query.waitForFinished(10000) || query.exitCode() != 0 || query.readAllStandardOutput().trimmed().isEmpty())
        fail(QStringLiteral("Nenhum aplicativo do desktop abre arquivos %1.").arg(tipo));
    iniciar(open, urlDoArquivo(caminho));
}

void AplicativoPlanilha::abrirNoLibreOffice(const QString &caminho)
{
    const QString calc = executavel({QStringLiteral("localc"), QStringLiteral("libreoffice"), QStringLiteral("soffice")});
    if (calc.isEmpty())
        fail(QStringLiteral("O LibreOffice não está instalado."));
    iniciar(calc, urlDoArquivo(caminho));
}
