#include "WorkbookFile.h"

#include "WorkbookArchive.h"
#include "WorkbookMessages.h"

#include "platform/files/SystemError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/statvfs.h>

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

// Why the library's scratch files were cut short, which it does not check: the scratch
// folder ran out of room (by the time the archive is read back the library has freed its
// files, so "out of room" is a folder left with less than a little), or the process may not
// write files that large (ulimit -f). Empty when neither holds.
QString scratchReason(const QByteArray &folder)
{
    constexpr unsigned long long Little = 1024ULL * 1024;
    struct statvfs space {};
    if (::statvfs(folder.constData(), &space) == 0
        && static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < Little)
        return QStringLiteral("a pasta temporária %1 não tem espaço para os arquivos de trabalho da planilha (%2)")
            .arg(QFile::decodeName(folder), files::SystemError::text(ENOSPC));
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return QStringLiteral("os arquivos de trabalho da planilha passaram do limite de tamanho de arquivo do "
                              "processo (%1)")
            .arg(files::SystemError::text(EFBIG));
    return QString();
}

} // namespace

WorkbookFile::WorkbookFile(const QString &caminho)
    : m_output(caminho), m_scratchFolder(QFile::encodeName(QDir::tempPath()))
{
    m_numbers.emplace();
    // The scratch files go where the user's TMPDIR says, a folder whose room can be asked.
    // Each row goes to the library's scratch file as soon as the next one starts, so memory
    // stays the same whatever the number of rows; rows must then be written in order, and
    // strings are written in the cells instead of a table shared by the sheet.
    lxw_workbook_options options{};
    options.tmpdir = m_scratchFolder.data();
    options.constant_memory = LXW_TRUE;
    m_book = workbook_new_opt(m_output.temporaryPath().constData(), &options);
    if (!m_book)
        fail(QStringLiteral("Não foi possível criar a planilha %1.").arg(caminho));
}

WorkbookFile::~WorkbookFile()
{
    // The library frees its memory only by writing the file; what it writes is the
    // temporary file, which the output then removes.
    if (m_book) {
        WorkbookMessages messages;
        workbook_close(m_book);
        // The failure that ended the work is being reported already.
        messages.finish(true);
    }
}

void WorkbookFile::check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        fail(QStringLiteral("Erro ao escrever a planilha: %1.").arg(QString::fromUtf8(lxw_strerror(error))));
}

lxw_worksheet *WorkbookFile::addWorksheet(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(m_book, utf8.constData());
    if (!sheet)
        fail(QStringLiteral("Não foi possível criar a folha %1 da planilha.").arg(name));
    return sheet;
}

lxw_format *WorkbookFile::dateFormat()
{
    // Date-time cells need a number format to read as dates.
    if (!m_dateFormat) {
        m_dateFormat = workbook_add_format(m_book);
        format_set_num_format(m_dateFormat, "dd/mm/yyyy");
    }
    return m_dateFormat;
}

void WorkbookFile::close()
{
    WorkbookMessages messages;
    const lxw_error error = workbook_close(m_book);
    m_book = nullptr;
    const int reason = error == LXW_NO_ERROR ? 0 : messages.systemError();
    messages.finish(error != LXW_NO_ERROR);
    m_numbers.reset();
    if (error != LXW_NO_ERROR)
        fail(QStringLiteral("Erro ao gravar a planilha %1: %2.")
                 .arg(m_output.target(),
                      reason ? QString::fromLocal8Bit(std::strerror(reason)) : QString::fromUtf8(lxw_strerror(error))));
    // The library does not check the writes of its own scratch files: a sheet cut short
    // there is zipped as if whole. The finished archive tells.
    try {
        WorkbookArchive::verify(m_output.temporaryPath(), m_output.target());
    } catch (const std::runtime_error &e) {
        const QString reason = scratchReason(m_scratchFolder);
        if (reason.isEmpty())
            throw;
        QString text = QString::fromUtf8(e.what());
        text.chop(1); // its full stop
        fail(text + QStringLiteral(": ") + reason + QLatin1Char('.'));
    }
    m_output.commit();
}
