#include "ProgramaIniciado.h"

#include "platform/files/NativeName.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The shell starts the program in the background and leaves at once: the program becomes a
// child of init. The pipe is descriptor 3 of the shell only; the program does not inherit it.
const char kShell[] = "( \"$@\" 3>&- </dev/null; echo $? >&3 ) 2>/dev/null & exit 0";

[[noreturn]] void fail(const QString &programa)
{
    throw std::runtime_error(QStringLiteral("Não foi possível iniciar %1.").arg(programa).toStdString());
}

} // namespace

ProgramaIniciado::ProgramaIniciado(const QString &programa, const QStringList &argumentos, QObject *parent)
    : QObject(parent)
{
    int canal[2];
    if (::pipe2(canal, O_CLOEXEC) != 0)
        fail(programa);
    std::vector<QByteArray> textos{QByteArrayLiteral("/bin/sh"), QByteArrayLiteral("-c"), QByteArray(kShell),
                                   QByteArrayLiteral("sh"), files::encodeName(programa)};
    for (const QString &argumento : argumentos)
        textos.push_back(files::encodeName(argumento));
    std::vector<char *> argv;
    argv.reserve(textos.size() + 1);
    for (QByteArray &texto : textos)
        argv.push_back(texto.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, canal[1], 3);
    pid_t shell = 0;
    const int erro = ::posix_spawn(&shell, "/bin/sh", &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(canal[1]);
    if (erro != 0) {
        ::close(canal[0]);
        fail(programa);
    }
    // The shell only forks and exits.
    int status = 0;
    while (::waitpid(shell, &status, 0) < 0 && errno == EINTR) {}
    m_leitura = canal[0];
    m_aviso = new QSocketNotifier(m_leitura, QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, &ProgramaIniciado::lerStatus);
    QTimer::singleShot(kVigiaMs, this, &ProgramaIniciado::encerrar);
}

ProgramaIniciado::~ProgramaIniciado()
{
    if (m_leitura >= 0)
        ::close(m_leitura);
}

void ProgramaIniciado::lerStatus()
{
    char texto[16];
    const ssize_t lido = ::read(m_leitura, texto, sizeof texto);
    if (lido < 0 && errno == EINTR)
        return;
    if (lido > 0) {
        m_status.append(texto, lido);
        if (!m_status.endsWith('\n'))
            return;
    }
    // A status, or the end of the pipe without one (the shell was killed): the watch is over.
    bool numero = false;
    const int status = m_status.trimmed().toInt(&numero);
    encerrar();
    if (numero && status != 0)
        emit falhou(status);
}

void ProgramaIniciado::encerrar()
{
    if (m_aviso)
        m_aviso->setEnabled(false);
    deleteLater();
}
