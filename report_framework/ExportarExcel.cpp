/*
 * Copies a query's records into one worksheet, deciding each cell's kind from the value's text and
 * not from the field's type. Every value is first turned into text in the module's formats, then
 * tried as a number, then as a date, and otherwise kept as text. Column widths are gathered while
 * the cells are written and applied after the last record, just before the workbook is closed. The
 * argument checks come before the workbook is created, and the query is read once, from first
 * record to last.
 */
#include "ExportarExcel.h"

#include "WorkbookFile.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// A spreadsheet's default column width, in characters.
constexpr double kLarguraPadrao = 8.43;

QLocale formatoDoModulo()
{
    // The module's number format: decimal comma; a thousands separator makes a text no number.
    QLocale locale = i18n::ModuleLocale::locale();
    // The two options belong together: numbers are written without separators, so the text of
    // 1234.5 is "1234,5" and reads back as a number, while "1.234" is refused and stays text.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// The value as text in the module's formats, as a field's text form reads.
QString textoDoValor(const db::Field &field, TipoCampo tipo)
{
    if (field.isNull())
        return {};
    if (tipo == TipoCampo::Date)
        return field.asDate().toString(i18n::ModuleLocale::shortDateFormat());
    const QVariant value = field.value();
    // Fifteen significant digits drop binary noise: 0.1 + 0.2 reads "0,3", not
    // "0,30000000000000004".
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return formatoDoModulo().toString(value.toDouble(), 'g', 15);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(i18n::ModuleLocale::shortDateFormat());
    return field.asString();
}

std::optional<double> comoNumero(const QString &texto)
{
    bool ok = false;
    const double number = formatoDoModulo().toDouble(texto.trimmed(), &ok);
    // Qt also parses "nan" and "inf" as numbers; these are turned away here and end up as text
    // cells.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<QDate> comoData(const QString &texto)
{
    // Single d and M accept one or two digits, so "5/3/2023" and "05/03/2023" both match. An
    // impossible day such as "31/02/2023" is no date and stays text.
    const QDate date = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// The sheet being filled, with a running width for each column. It only refers to the workbook,
// which must outlive it, and column indexes must stay below the `colunas` given here.
class Planilha {
public:
    Planilha(WorkbookFile &book, int colunas)
        : m_book(book), m_sheet(book.addWorksheet(QStringLiteral("Sheet1"))), m_larguras(colunas, kLarguraPadrao)
    {}

    void cabecalho(int coluna, const QString &nome)
    {
        crescer(coluna, nome.size() + 3, nome.size());
        const QByteArray utf8 = nome.toUtf8();
        WorkbookFile::check(worksheet_write_string(m_sheet, 0, lxw_col_t(coluna), utf8.constData(), nullptr));
    }

    void celula(lxw_row_t linha, int coluna, const db::Field &field, TipoCampo tipo)
    {
        const QString texto = textoDoValor(field, tipo);
        if (!field.isNull())
            crescer(coluna, texto.size() + 10, texto.size());
        // A null or empty value fails all three tests, so nothing is written for it.
        if (const auto number = comoNumero(texto)) {
            WorkbookFile::check(worksheet_write_number(m_sheet, linha, lxw_col_t(coluna), *number, nullptr));
        } else if (const auto date = comoData(texto)) {
            lxw_datetime moment{date->year(), date->month(), date->day(), 0, 0, 0};
            WorkbookFile::check(
                worksheet_write_datetime(m_sheet, linha, lxw_col_t(coluna), &moment, m_book.dateFormat()));
        } else if (!texto.isEmpty()) {
            const QByteArray utf8 = texto.toUtf8();
            WorkbookFile::check(worksheet_write_string(m_sheet, linha, lxw_col_t(coluna), utf8.constData(), nullptr));
        }
    }

    void aplicarLarguras()
    {
        for (int c = 0; c < m_larguras.size(); ++c) {
            if (m_larguras[c] != kLarguraPadrao)
                WorkbookFile::check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), m_larguras[c], nullptr));
        }
    }

private:
    // A column narrower than `comprimento` characters becomes `novaLargura` wide.
    void crescer(int coluna, double novaLargura, qsizetype comprimento)
    {
        // The test is against the text's length, not the new width. From 8.43, a 10-character
        // header widens the column to 13; a 12-character value then still fits, and a 14-character
        // one makes it 24.
        if (m_larguras[coluna] < double(comprimento))
            m_larguras[coluna] = novaLargura;
    }

    WorkbookFile &m_book;
    lxw_worksheet *m_sheet;
    QVector<double> m_larguras;
};

} // namespace

void exportarExcel(db::Query &query, const QString &caminho, int numeroTotalColunas, const QVector<TipoCampo> &tipos)
{
    const int colunas = numeroTotalColunas == 0 ? query.fieldCount() : numeroTotalColunas;
    if (colunas < 0 || colunas > query.fieldCount())
        throw std::runtime_error(QStringLiteral("A consulta tem %1 campos; foram pedidas %2 colunas.")
                                     .arg(query.fieldCount())
                                     .arg(numeroTotalColunas)
                                     .toStdString());
    // The list must cover all the query's fields even when fewer columns are exported: 5 fields
    // with 3 columns still need 5 types.
    if (!tipos.isEmpty() && tipos.size() != query.fieldCount())
        throw std::runtime_error(QStringLiteral("A consulta tem %1 campos e a lista de tipos %2.")
                                     .arg(query.fieldCount())
                                     .arg(tipos.size())
                                     .toStdString());
    WorkbookFile book(caminho);
    Planilha planilha(book, colunas);
    const QStringList nomes = query.fieldNames();
    lxw_row_t linha = 0;
    for (query.first(); !query.eof(); query.next()) {
        ++linha;
        // The header row is whole before the first record's row begins: the workbook keeps
        // one row at a time.
        for (int c = 0; linha == 1 && c < colunas; ++c)
            planilha.cabecalho(c, nomes[c]);
        // Of the types only Date changes the text, so Text as the stand-by lets each value's own
        // type decide.
        for (int c = 0; c < colunas; ++c)
            planilha.celula(linha, c, query.field(c), tipos.isEmpty() ? TipoCampo::Text : tipos[c]);
    }
    // The widths are final only after the last record, and must reach the sheet before close()
    // writes the workbook out.
    planilha.aplicarLarguras();
    book.close();
}
