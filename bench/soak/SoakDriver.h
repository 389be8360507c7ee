#pragma once

#include <QObject>
#include <QString>
#include <QTextStream>
#include <QTimer>

#include <functional>

class ModuleLibrary;
class QWidget;

// Drives one loaded module through the same window work over and over from the host's
// event loop, as a user who keeps the ERP open all day would: a preview of the summary
// from the report window (Alt+V, then Esc once the pages are there), a run of the export
// dialog, or a lookup dialog; each modal window is answered with Esc. Between cycles the
// event loop gets its turn, so whatever was scheduled for deletion is gone when resident
// memory is read.
class SoakDriver : public QObject {
    Q_OBJECT
public:
    enum class Work { Preview, Export, Lookup };

    SoakDriver(ModuleLibrary &module, Work work, int cycles, QTextStream &out);

    // Starts the cycles; the application's event loop quits after the last one, or at the
    // first failure (status() then is non-zero).
    void start();
    int status() const { return m_status; }

    static bool parseWork(const QString &name, Work &work);
    // This process's resident set, in kilobytes.
    static long residentKb();

private:
    void openReportWindow();
    void runCycle();
    void finishCycle();
    void guarded(const std::function<void()> &step);
    void answerModal();
    QString expectedWindow() const;
    void report(int cycle);
    void fail(const QString &text);

    ModuleLibrary &m_module;
    Work m_work;
    int m_cycles;
    QTextStream &m_out;
    QWidget *m_reportWindow = nullptr;
    QTimer m_poll;
    int m_done = 0;
    int m_answered = 0;
    int m_answeredBefore = 0;
    long m_kbAt10 = 0;
    QString m_unexpected;
    int m_status = 0;
};
