/*
 * Keeps the statement's rows in a spool and presents them to the grid either in their given order
 * or through an index of sorted, filtered and grouped rows. append() stores rows and adds to the
 * totals, and publish() then announces them to the grid; arrange() starts a job that calls
 * describe() for a row's keys and sums, and arranged() swaps in its result. m_identity tells which
 * of the two views is in force, and row lookups depend on it. m_pending governs the job being
 * built, while m_arranjo describes what is on screen.
 */
#include "PurchaseRows.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/report/PageTextSearch.h"

#include <QDate>
#include <QFont>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string_view>

namespace {

// Decides how a field is read from the query, shown, aligned and turned into a sort key.
enum class Kind { Date, Text, Integer, Number };

// Field, title, kind, display picture, place among the sums (-1: not summed).
struct Column {
    const char *field;
    const char *title;
    Kind kind;
    const char *picture;
    // Serves both as the index into SumMembers and as the bit number in the `present` masks, so
    // the two must agree.
    int sum;
};

constexpr const char *Money = "#,0.00;-#,0.00";
constexpr const char *Heads = "#,0;-#,0";
constexpr const char *Weight = "#,0.000;-#,0.000";

// The unit price is not summed, since adding prices per unit gives no meaningful figure. Another
// summed column also needs a member in Totais, an entry in SumMembers and a larger
// PurchaseArrangement::Sums; the 8-bit masks leave room for eight sums.
constexpr Column Columns[] = {
    {"DATA_ABATE", QT_TRANSLATE_NOOP("PurchaseRows", "Data Abate"), Kind::Date, nullptr, -1},
    {"EMPRESA", QT_TRANSLATE_NOOP("PurchaseRows", "Empresa"), Kind::Text, nullptr, -1},
    {"VENDEDOR", QT_TRANSLATE_NOOP("PurchaseRows", "Vendedor"), Kind::Text, nullptr, -1},
    {"ORDEM", QT_TRANSLATE_NOOP("PurchaseRows", "Ordem"), Kind::Integer, nullptr, -1},
    {"ACERTO", QT_TRANSLATE_NOOP("PurchaseRows", "Acerto"), Kind::Integer, nullptr, -1},
    {"NOTA", QT_TRANSLATE_NOOP("PurchaseRows", "Nota Fiscal"), Kind::Text, nullptr, -1},
    {"LOTE", QT_TRANSLATE_NOOP("PurchaseRows", "Lote"), Kind::Integer, nullptr, -1},
    {"SEXO", QT_TRANSLATE_NOOP("PurchaseRows", "Sexo"), Kind::Text, nullptr, -1},
    {"UNIDADE", QT_TRANSLATE_NOOP("PurchaseRows", "Unidade"), Kind::Text, nullptr, -1},
    {"CABECAS", QT_TRANSLATE_NOOP("PurchaseRows", "Cabeças"), Kind::Number, Heads, 0},
    {"PESO", QT_TRANSLATE_NOOP("PurchaseRows", "Peso"), Kind::Number, Weight, 1},
    {"PRECO_UNITARIO", QT_TRANSLATE_NOOP("PurchaseRows", "Preço Unitário"), Kind::Number, Money, -1},
    {"VALOR", QT_TRANSLATE_NOOP("PurchaseRows", "Valor"), Kind::Number, Money, 2},
    {"FRETE", QT_TRANSLATE_NOOP("PurchaseRows", "Frete"), Kind::Number, Money, 3},
    {"COMISSAO", QT_TRANSLATE_NOOP("PurchaseRows", "Comissão"), Kind::Number, Money, 4},
};
constexpr int ColumnCount = int(std::size(Columns));

// Evaluated at compile time for the constants below. The match is exact, unlike fieldIndex(),
// which ignores case.
constexpr int columnNamed(std::string_view field)
{
    for (int c = 0; c < ColumnCount; ++c) {
        if (field == Columns[c].field)
            return c;
    }
    return -1;
}

// By name, so that the table's order is only the grid's order.
constexpr int DateColumn = columnNamed("DATA_ABATE");
constexpr int CompanyColumn = columnNamed("EMPRESA");
constexpr int SellerColumn = columnNamed("VENDEDOR");
// Renaming one of these fields in the table stops the build here instead of leaving a column index
// of -1 to be used at run time.
static_assert(DateColumn >= 0 && CompanyColumn >= 0 && SellerColumn >= 0);

// Pointers to members let the loops below reach the named totals by index. The order must follow
// the `sum` numbers in Columns: 0 is cabecas, 4 is comissao.
std::optional<double> PurchaseRows::Totais::*const SumMembers[PurchaseArrangement::Sums]
    = {&PurchaseRows::Totais::cabecas, &PurchaseRows::Totais::peso, &PurchaseRows::Totais::valor,
       &PurchaseRows::Totais::frete, &PurchaseRows::Totais::comissao};

// The column in which a subtotal row shows its group's label; weeks use the slaughter date's
// column.
int columnOfGroup(PurchaseRows::Agrupamento group)
{
    switch (group) {
    case PurchaseRows::Agrupamento::Vendedor:
        return SellerColumn;
    case PurchaseRows::Agrupamento::Empresa:
        return CompanyColumn;
    case PurchaseRows::Agrupamento::Semana:
        return DateColumn;
    case PurchaseRows::Agrupamento::Nenhum:
        break;
    }
    return -1;
}

} // namespace

PurchaseRows::PurchaseRows(QObject *parent) : QAbstractTableModel(parent)
{
    const QLocale locale = i18n::ModuleLocale::locale();
    // One format per column, even where there is no picture, so that m_formats can be indexed by
    // column number.
    for (const Column &c : Columns)
        m_formats.append(c.picture ? report::DisplayFormat(QString::fromLatin1(c.picture), locale)
                                   : report::DisplayFormat());
    // Needed even for a new object: it creates the spool that the other methods dereference, and
    // marks the cache slots as empty. A default slot has key 0 and would pass for row 0.
    clear();
}

PurchaseRows::~PurchaseRows() = default;

void PurchaseRows::clear()
{
    beginResetModel();
    // The job goes first because its callbacks read rows through m_spool, which is replaced just
    // below.
    m_job.reset();
    QVector<int> all(ColumnCount);
    std::iota(all.begin(), all.end(), 0);
    m_spool = std::make_unique<report::RowSpool>(ColumnCount, all);
    // An empty map makes the next append() look up the columns again, so the next statement may
    // order its fields differently.
    m_map.clear();
    m_published = 0;
    m_totais = m_listados = Totais{};
    m_view.clear();
    m_identity = true;
    m_subtotals.clear();
    m_arranjo = m_pending = Arranjo{};
    m_arranging = false;
    // Spool rows are numbered from 0 again, so a slot left over from the old spool would be
    // returned for the new row of the same number.
    for (auto &slot : m_cache)
        slot = {-1, Record()};
    endResetModel();
}

// Columns are mapped on the first row only, so between two calls to clear() the rows must come
// from statements with the same field order. m_totais grows at once, while the grid's row count
// and m_listados wait for publish().
void PurchaseRows::append(const db::Query &query)
{
    if (m_map.isEmpty())
        m_map = columnsOf(query.fieldNames());
    Record r(ColumnCount);
    std::array<double, PurchaseArrangement::Sums> sums{};
    quint8 present = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        const db::Field f = query.field(m_map.at(c));
        // A null leaves the cell empty and its bit unset, so it is kept apart from a real zero in
        // the sums.
        if (f.value().isNull())
            continue;
        if (Columns[c].kind == Kind::Date)
            r[c] = f.asDate();
        else if (Columns[c].kind == Kind::Number)
            r[c] = f.asFloat();
        else
            r[c] = f.value();
        if (Columns[c].sum >= 0) {
            sums[size_t(Columns[c].sum)] = r[c].toDouble();
            // With only CABECAS and VALOR filled, bits 0 and 2 are set and the mask is 5.
            present |= quint8(1u << Columns[c].sum);
        }
    }
    m_spool->append(r);
    add(m_totais, sums, present);
}

// Entry i of the result is the statement's position of grid column i: if VALOR comes first in the
// statement, entry 12 is 0. Case is ignored, and of two fields with the same name the first is
// taken.
QVector<int> PurchaseRows::columnsOf(const QStringList &names)
{
    QVector<int> map;
    for (const Column &c : Columns) {
        const auto at = std::find_if(names.begin(), names.end(), [&](const QString &n) {
            return n.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0;
        });
        // A field renamed in the statement would otherwise show as an empty column.
        if (at == names.end())
            throw std::runtime_error(QStringLiteral("A consulta de Compras do Resumo não tem o campo %1.")
                                         .arg(QLatin1String(c.field))
                                         .toStdString());
        map.append(int(at - names.begin()));
    }
    return map;
}

// value_or(0) starts a sum at its first non-null value. Adding null, 10 and 5 gives empty, 10 and
// 15, while the line count rises by one each time, nulls or not.
void PurchaseRows::add(Totais &totais, const std::array<double, PurchaseArrangement::Sums> &sums, quint8 present)
{
    ++totais.linhas;
    for (int i = 0; i < PurchaseArrangement::Sums; ++i) {
        if (present & (1u << i))
            totais.*SumMembers[i] = (totais.*SumMembers[i]).value_or(0) + sums[size_t(i)];
    }
}

void PurchaseRows::publish()
{
    const qint64 count = m_spool->count();
    // An arranged view is a fixed index, so rows read after it was made stay out of the grid until
    // the next arrange(). Without new rows there is nothing to insert, and the range below would
    // end before it starts.
    if (count == m_published || !m_identity)
        return;
    // With 100 rows published and 150 in the spool, rows 100 to 149 are announced. The count
    // behind rowCount() must change between the begin and end calls, as Qt's models require.
    beginInsertRows(QModelIndex(), int(m_published), int(count - 1));
    m_published = count;
    m_listados = m_totais;
    endInsertRows();
}

qint64 PurchaseRows::loaded() const
{
    return m_spool->count();
}

// Each spool row has one possible slot, its number modulo CacheRows, so rows 5 and 133 displace
// each other. The reference is good only until another row takes that slot or the model is
// cleared; use it before asking for a different row.
const PurchaseRows::Record &PurchaseRows::record(qint64 spoolRow) const
{
    auto &slot = m_cache[size_t(spoolRow % CacheRows)];
    if (slot.first != spoolRow)
        slot = {spoolRow, m_spool->at(spoolRow)};
    return slot.second;
}

int PurchaseRows::fieldCount() const
{
    return ColumnCount;
}

QString PurchaseRows::fieldName(int column) const
{
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(Columns[column].field) : QString();
}

int PurchaseRows::fieldIndex(const QString &name) const
{
    for (int c = 0; c < ColumnCount; ++c) {
        if (name.compare(QLatin1String(Columns[c].field), Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// The row is not checked against the view's size, so callers must do that first, as value() and
// text() do.
bool PurchaseRows::isSubtotal(int row) const
{
    return !m_identity && m_view[size_t(row)] < 0;
}

QVariant PurchaseRows::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount || isSubtotal(row))
        return QVariant();
    // In the given order a grid row is its own spool row; otherwise m_view translates it.
    return record(m_identity ? row : m_view[size_t(row)]).at(column);
}

// describe() also builds its search text with this method, so the filter matches what the grid
// displays and not the raw values.
QString PurchaseRows::show(int column, const QVariant &value) const
{
    if (value.isNull())
        return QString();
    switch (Columns[column].kind) {
    case Kind::Date:
        return value.toDate().toString(i18n::ModuleLocale::shortDateFormat());
    case Kind::Number:
        return m_formats.at(column).format(value);
    case Kind::Integer:
        return QString::number(value.toLongLong());
    case Kind::Text:
        break;
    }
    return value.toString();
}

// Reads m_arranjo and not m_pending: while a new arrangement is being built, the rows on screen
// still belong to the old grouping.
QString PurchaseRows::subtotalText(const Subtotal &s, int column) const
{
    if (Columns[column].sum >= 0) {
        const std::optional<double> &v = s.totais.*SumMembers[Columns[column].sum];
        return v ? m_formats.at(column).format(*v) : QString();
    }
    const int grouped = columnOfGroup(m_arranjo.grupo);
    // Tested before column 0, because weekly groups put their label in that very column and it
    // must win over the plain "Subtotal".
    if (column == grouped)
        return s.rotulo;
    if (column == 0)
        return tr("Subtotal");
    return QString();
}

QString PurchaseRows::text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return QString();
    // Undoes the -(k + 1) coding: -1 is subtotal 0 and -3 is subtotal 2. The shift by one keeps
    // subtotal 0 distinct from spool row 0.
    if (isSubtotal(row))
        return subtotalText(m_subtotals[size_t(-m_view[size_t(row)] - 1)], column);
    return show(column, value(row, column));
}

// Takes its own copy of the list to sort it and drop repeats, so a row passed once for each
// selected cell is copied once, and in grid order whatever the order of selection. The last line
// also ends with a newline; no rows give an empty string.
QString PurchaseRows::copyText(QList<int> rows) const
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList lines;
    for (const int row : rows) {
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c)
            cells << text(row, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

int PurchaseRows::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below its cells, so a valid parent must report none.
    if (parent.isValid())
        return 0;
    return m_identity ? int(m_published) : int(m_view.size());
}

int PurchaseRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PurchaseRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return Columns[index.column()].kind == Kind::Number || Columns[index.column()].kind == Kind::Integer
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (isSubtotal(index.row())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant PurchaseRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall to the base class, which numbers the rows.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return tr(Columns[section].title);
}

// Uses the arrangement being built. The label is made from this key later, in groupLabel(), so
// rows with equal keys share one subtotal.
QString PurchaseRows::groupKey(const Record &r) const
{
    switch (m_pending.grupo) {
    case Agrupamento::Vendedor:
        return r.at(SellerColumn).toString();
    case Agrupamento::Empresa:
        return r.at(CompanyColumn).toString();
    case Agrupamento::Semana: {
        // Weeks start on Monday, as the ISO calendar and the buyers' own week do.
        const QDate d = r.at(DateColumn).toDate();
        // Monday is day 1, so a Wednesday (3) goes back 2 days and a Sunday (7) goes back 6. ISO
        // text sorts in date order and can be parsed back; a row without a date gets an empty key.
        return d.isValid() ? d.addDays(1 - d.dayOfWeek()).toString(Qt::ISODate) : QString();
    }
    case Agrupamento::Nenhum:
        break;
    }
    return QString();
}

// Must run while m_pending still describes the finished job, since the same key text reads
// differently for a week, a seller or a company.
QString PurchaseRows::groupLabel(const QString &key) const
{
    if (m_pending.grupo == Agrupamento::Semana) {
        const QDate monday = QDate::fromString(key, Qt::ISODate);
        return tr("Semana de %1").arg(monday.toString(i18n::ModuleLocale::shortDateFormat()));
    }
    if (key.isEmpty())
        return m_pending.grupo == Agrupamento::Vendedor ? tr("(sem vendedor)") : tr("(sem empresa)");
    return key;
}

// Returns false for a row the filter leaves out, before its keys or sums are filled. Otherwise it
// only adds to what it is given: a null sort value sets neither text nor number, and null amounts
// leave their bits unset, so the caller must pass fresh objects.
bool PurchaseRows::describe(qint64 row, PurchaseArrangement::Keys &keys, PurchaseArrangement::Entry &entry) const
{
    const Record &r = record(row);
    if (!m_foldedFilter.isEmpty()) {
        QString shown;
        // The tab between cells keeps a filter from matching text that runs from the end of one
        // cell into the next.
        for (int c = 0; c < ColumnCount; ++c)
            shown += show(c, r.at(c)) + QLatin1Char('\t');
        if (!report::PageTextSearch::fold(shown).contains(m_foldedFilter))
            return false;
    }
    keys.group = groupKey(r);
    const int c = m_pending.coluna;
    if (c >= 0 && c < ColumnCount && !r.at(c).isNull()) {
        if (Columns[c].kind == Kind::Text) {
            keys.text = r.at(c).toString();
        } else {
            keys.hasNumber = true;
            // The Julian day number turns dates into numbers that rise day by day, so they sort
            // like the other numeric columns.
            keys.number = Columns[c].kind == Kind::Date ? double(r.at(c).toDate().toJulianDay()) : r.at(c).toDouble();
        }
    }
    for (int k = 0; k < ColumnCount; ++k) {
        if (Columns[k].sum >= 0 && !r.at(k).isNull()) {
            entry.sums[size_t(Columns[k].sum)] = r.at(k).toDouble();
            entry.present |= quint8(1u << Columns[k].sum);
        }
    }
    return true;
}

// The request is recorded in m_pending at once, but m_arranjo changes only when the new view is in
// place. A later call replaces the running job, and its callback replaces the earlier one.
void PurchaseRows::arrange(const Arranjo &arranjo, std::function<void(double)> progress, std::function<void()> done)
{
    m_pending = arranjo;
    m_foldedFilter = report::PageTextSearch::fold(arranjo.filtro.trimmed());
    m_done = std::move(done);
    m_arranging = true;
    // With no sorting, grouping or filter, no index is needed and the spool is shown directly.
    // This path finishes before arrange() returns, so `done` runs inside the call and `progress`
    // is not called.
    const bool asGiven = arranjo.coluna < 0 && arranjo.grupo == Agrupamento::Nenhum && m_foldedFilter.isEmpty();
    if (asGiven) {
        m_job.reset();
        beginResetModel();
        m_view = {};
        m_subtotals.clear();
        m_identity = true;
        // Catches up with rows that publish() held back while an arranged view was shown.
        m_published = m_spool->count();
        m_listados = m_totais;
        m_arranjo = arranjo;
        m_arranging = false;
        endResetModel();
        if (m_done)
            m_done();
        return;
    }
    // The row count is fixed here, so rows appended while the job runs are not part of its result.
    m_job = std::make_unique<PurchaseArrangement>(
        m_spool->count(), arranjo.ordem == Qt::DescendingOrder, arranjo.grupo != Agrupamento::Nenhum,
        [this](qint64 row, PurchaseArrangement::Keys &keys, PurchaseArrangement::Entry &entry) {
            return describe(row, keys, entry);
        },
        std::move(progress), [this](PurchaseArrangement::Result &result) { arranged(result); });
    m_job->start();
}

PurchaseRows::Totais PurchaseRows::totaisOf(const PurchaseArrangement::Sum &sum)
{
    Totais t;
    t.linhas = sum.lines;
    for (int i = 0; i < PurchaseArrangement::Sums; ++i) {
        // A sum whose bit is unset stays empty instead of becoming 0, so its subtotal cell is
        // blank.
        if (sum.present & (1u << i))
            t.*SumMembers[i] = sum.sums[size_t(i)];
    }
    return t;
}

// Swaps view, subtotals and totals inside one model reset, since row numbers and the row count
// change together. It runs as the job's own callback.
void PurchaseRows::arranged(PurchaseArrangement::Result &result)
{
    beginResetModel();
    m_view = std::move(result.view);
    m_subtotals.clear();
    m_subtotals.reserve(result.groups.size());
    // Keeps the order of result.groups, because the view's negative entries refer to subtotals by
    // their position in it.
    for (const auto &[group, sum] : result.groups)
        m_subtotals.push_back(Subtotal{groupLabel(result.groupTexts.at(group)), totaisOf(sum)});
    m_listados = totaisOf(result.listed);
    // Set even when the filter keeps no rows: an empty view then means an empty grid, not the rows
    // in their given order.
    m_identity = false;
    m_arranjo = m_pending;
    m_arranging = false;
    endResetModel();
    // Called after the reset has ended, so it finds the new rows, totals and arrangement already
    // in place.
    if (m_done)
        m_done();
}
