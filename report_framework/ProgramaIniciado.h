#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// A program started for the user and left running, whose failure at start is still heard.
// It runs as a grandchild of this process, so it outlives the host and the module and leaves
// no child to reap; a shell between the two hands its exit status back through a pipe, which
// the event loop watches (nothing waits) for the first seconds. A launcher that exits with
// an error in that time (seen: LibreOffice's "Unspecified Application Error" on a system
// without its GUI) emits falhou(); after that time, or once the program exits, the watcher
// deletes itself.
class ProgramaIniciado : public QObject {
    Q_OBJECT

public:
    static constexpr int kVigiaMs = 5000;

    // Throws std::runtime_error when the program cannot be started at all.
    ProgramaIniciado(const QString &programa, const QStringList &argumentos, QObject *parent);
    ~ProgramaIniciado() override;

signals:
    void falhou(int status);

private:
    void lerStatus();
    void encerrar();

    int m_leitura = -1;
    QSocketNotifier *m_aviso = nullptr;
    QByteArray m_status;
};
