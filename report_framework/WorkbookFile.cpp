#include "WorkbookFile.h"

#include "WorkbookArchive.h"
#include "WorkbookMessages.h"

#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

WorkbookFile::WorkbookFile(const QString &caminho) : m_output(caminho)
{
    m_numbers.emplace();
    // Each row goes to the library's scratch file as soon as the next one starts, so memory
    // stays the same whatever the number of rows; rows must then be written in order, and
    // strings are written in the cells instead of a table shared by the sheet.
    lxw_workbook_options options{};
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
    WorkbookArchive::verify(m_output.temporaryPath(), m_output.target());
    m_output.commit();
}
