#include "ExportarExcel2.h"

#include "WorkbookFile.h"
#include "platform/db/Query.h"
#include "platform/files/WriteProgress.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QVariant>

#include <stdexcept>

namespace {

std::runtime_error failure(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

TipoCampo tipoDoValor(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoCampo::Float;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return TipoCampo::Integer;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TipoCampo::Date;
    default:
        return TipoCampo::Text;
    }
}

// Types from the first non-null value of each field, for drivers that return typed values.
QVector<TipoCampo> tiposDosValores(db::Query &query)
{
    QVector<TipoCampo> tipos(query.fieldCount(), TipoCampo::Text);
    QVector<bool> found(query.fieldCount(), false);
    for (query.first(); !query.eof(); query.next()) {
        for (int c = 0; c < query.fieldCount(); ++c) {
            if (!found[c] && !query.field(c).isNull()) {
                tipos[c] = tipoDoValor(query.field(c).value());
                found[c] = true;
            }
        }
    }
    return tipos;
}

lxw_datetime dataHora(const db::Field &field)
{
    const QDateTime moment = field.asDateTime();
    const QDate day = moment.date();
    const QTime time = moment.time();
    return lxw_datetime{day.year(),  day.month(),   day.day(),
                        time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

void check(lxw_error error)
{
    WorkbookFile::check(error);
}

void escreverCelula(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const db::Field &field, TipoCampo tipo,
                    lxw_format *formatoData)
{
    switch (tipo) {
    case TipoCampo::Float:
        check(worksheet_write_number(sheet, row, col, field.asFloat(), nullptr));
        return;
    case TipoCampo::Integer:
        check(worksheet_write_number(sheet, row, col, double(field.asInteger()), nullptr));
        return;
    case TipoCampo::Date: {
        // A null date is the date-time value 0, the first day of the spreadsheet calendar.
        if (field.isNull()) {
            check(worksheet_write_number(sheet, row, col, 0.0, formatoData));
            return;
        }
        lxw_datetime moment = dataHora(field);
        check(worksheet_write_datetime(sheet, row, col, &moment, formatoData));
        return;
    }
    case TipoCampo::Text: {
        const QByteArray text = field.asString().toUtf8();
        check(worksheet_write_string(sheet, row, col, text.constData(), nullptr));
        return;
    }
    }
}

} // namespace

void exportarExcel2(db::Query &query, const QString &caminho, const QVector<TipoCampo> &tipos, int folhasVazias)
{
    const QVector<TipoCampo> tiposCampos = tipos.isEmpty() ? tiposDosValores(query) : tipos;
    if (tiposCampos.size() != query.fieldCount())
        throw failure(QStringLiteral("A consulta tem %1 campos e a lista de tipos %2.")
                          .arg(query.fieldCount())
                          .arg(tiposCampos.size()));
    WorkbookFile book(caminho);
    lxw_worksheet *sheet = book.addWorksheet(QStringLiteral("Relatório"));
    // The empty sheets a spreadsheet component appends, one per run: "Sheet2", "Sheet3", ...
    for (int i = 0; i < folhasVazias; ++i)
        book.addWorksheet(QStringLiteral("Sheet%1").arg(i + 2));

    const QStringList nomes = query.fieldNames();
    for (int c = 0; c < nomes.size(); ++c) {
        const QByteArray nome = nomes[c].toUtf8();
        check(worksheet_write_string(sheet, 0, lxw_col_t(c), nome.constData(), nullptr));
    }
    lxw_row_t row = 0;
    // A cursor does not know how many rows it will give.
    const int linhas = query.isUniDirectional() ? 0 : query.recordCount();
    for (query.first(); !query.eof(); query.next()) {
        ++row;
        for (int c = 0; c < nomes.size(); ++c)
            escreverCelula(sheet, row, lxw_col_t(c), query.field(c), tiposCampos[c], book.dateFormat());
        files::WriteProgress::step(files::WriteProgress::Unit::RowWritten, int(row), linhas);
    }
    // At its end the cursor's count is known: the last step says so.
    if (linhas == 0 && row > 0)
        files::WriteProgress::step(files::WriteProgress::Unit::RowWritten, int(row), int(row));
    book.close();
}
