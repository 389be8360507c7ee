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

lxw_datetime dataHora(QDate day, QTime time)
{
    return lxw_datetime{day.year(),  day.month(),   day.day(),
                        time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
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

// The clock's fields as the database holds them, with no time zone between: converted to the
// process's local time, a date whose midnight fell in a daylight-saving gap (Brazil's, until
// 2019) began at 01:00 and a time inside the gap did not exist, and every conversion had the C
// library look at the zone's file again (three date columns a row of the summary).
lxw_datetime dataHora(const db::Field &field)
{
    const QVariant value = field.value();
    if (value.typeId() == QMetaType::QDateTime)
        return dataHora(value.toDateTime().date(), value.toDateTime().time());
    // A date, or the date of a text that may go on with a time ("2024-03-10 12:30:00").
    const QDate day = field.asDate();
    const QString text = value.typeId() == QMetaType::QDate ? QString() : value.toString();
    if (text.size() <= 10)
        return dataHora(day, QTime(0, 0));
    const QTime time = QTime::fromString(text.mid(11), Qt::ISODateWithMs);
    if (!time.isValid() || (text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T')))
        throw failure(QStringLiteral("'%1' não é uma data e hora válida para o campo %2").arg(text, field.name()));
    return dataHora(day, time);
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
