#pragma once

#include "platform/files/ClassicNumbers.h"
#include "platform/files/OutputFile.h"

#include <QString>

#include <optional>

#include <xlsxwriter.h>

// One workbook being written with libxlsxwriter to `caminho`, safely: the library writes a
// temporary file beside the target under the C number format (its XML must read 1.5, never
// 1,5, whatever LC_NUMERIC the host runs under); close() checks every call, verifies the
// finished archive and only then replaces the target. Destroyed without close(), or after a
// failure, it leaves the target as it was. Rows are kept in memory only until the next one
// begins: write them in order, each row's cells before the next row's. Reasons of failures are taken outside the C
// number format, which would also give them in the C library's English.
class WorkbookFile {
public:
    explicit WorkbookFile(const QString &caminho);
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile &) = delete;
    WorkbookFile &operator=(const WorkbookFile &) = delete;

    lxw_workbook *get() const { return m_book; }
    lxw_worksheet *addWorksheet(const QString &name);
    lxw_format *dateFormat(); // "dd/mm/yyyy", created on first use

    void close();

    // Throws std::runtime_error with the library's reason unless error is LXW_NO_ERROR.
    static void check(lxw_error error);

private:
    files::OutputFile m_output;
    QByteArray m_scratchFolder;                     // where the library keeps its scratch files
    std::optional<files::ClassicNumbers> m_numbers; // from after the output opened until close()
    lxw_workbook *m_book = nullptr;
    lxw_format *m_dateFormat = nullptr;
};
