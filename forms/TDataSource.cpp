/*
 * Serves a grid from one of two stores: a query when m_query is set, otherwise the rows in memory.
 * Column and row counts, names and values all branch on that pointer, and data() turns a raw value
 * into text through display(). Every change of store or call of refresh() resets the model first
 * and emits refreshed afterwards, so listeners see the new shape. Field settings are keyed by
 * upper-cased name.
 */
#include "TDataSource.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/i18n/ModuleLocale.h"

TDataSource::TDataSource(QObject *parent) : QAbstractTableModel(parent)
{}

// The query is not owned and has to outlive its use here. Date fields, labels and display formats
// stay in force when the data set changes.
void TDataSource::setDataSet(db::Query *query)
{
    beginResetModel();
    m_query = query;
    m_fields.clear();
    m_rows.clear();
    endResetModel();
    emit refreshed();
}

void TDataSource::setTable(const QStringList &fields, const QVector<QVector<QVariant>> &rows)
{
    beginResetModel();
    m_query = nullptr;
    m_fields = fields;
    m_rows = rows;
    endResetModel();
    emit refreshed();
}

void TDataSource::setDateFields(const QStringList &fields)
{
    m_dateFields.clear();
    for (const QString &name : fields)
        m_dateFields.insert(name.toUpper());
}

void TDataSource::setDisplayLabel(const QString &field, const QString &label)
{
    m_labels.insert(field.toUpper(), label);
}

// An opened or closed query changes the counts without the model knowing; the reset makes the
// views ask again.
void TDataSource::refresh()
{
    beginResetModel();
    endResetModel();
    emit refreshed();
}

int TDataSource::fieldCount() const
{
    // An inactive query counts as having no columns, which also makes fieldName and value return
    // empty results instead of reading it.
    if (m_query)
        return m_query->isActive() ? m_query->fieldCount() : 0;
    return int(m_fields.size());
}

QString TDataSource::fieldName(int column) const
{
    if (column < 0 || column >= fieldCount())
        return QString();
    return m_query ? m_query->fieldNames().at(column) : m_fields.at(column);
}

// When two columns have the same name, the first one is found.
int TDataSource::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TDataSource::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= fieldCount())
        return QVariant();
    if (m_query)
        return m_query->cell(row, column);
    const QVector<QVariant> &values = m_rows.at(row);
    // A row in memory may be shorter than the field list; the absent cells read as null.
    return column < values.size() ? values.at(column) : QVariant();
}

int TDataSource::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_query)
        return m_query->isActive() ? m_query->recordCount() : 0;
    return int(m_rows.size());
}

int TDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fieldCount();
}

// The first rule that fits decides: null, date, display picture, date with time, number, then
// plain text. A field named both as a date and with a picture is therefore shown as a date.
QString TDataSource::display(int column, const QVariant &value) const
{
    if (value.isNull())
        return QString();
    const db::Field field(fieldName(column), value);
    // The type declared by the query comes first; the value's own type is used when that is
    // unknown or the rows are in memory.
    int type = m_query ? m_query->fieldType(column).id() : QMetaType::UnknownType;
    if (type == QMetaType::UnknownType)
        type = value.typeId();
    if (m_dateFields.contains(fieldName(column).toUpper()) || type == QMetaType::QDate)
        return field.asDate().toString(i18n::ModuleLocale::shortDateFormat());
    const auto format = m_formats.constFind(fieldName(column).toUpper());
    if (format != m_formats.constEnd())
        return format->format(field.asFloat());
    if (type == QMetaType::QDateTime)
        return field.asDateTime().toString(i18n::ModuleLocale::shortDateFormat() + QStringLiteral(" hh:mm:ss"));
    if (value.typeId() == QMetaType::Double) {
        // As a grid shows a number field without a display format: the module's decimal
        // comma, no thousands separator, every digit the value has.
        QLocale locale = i18n::ModuleLocale::locale();
        // With the decimal comma, 1234.5 is shown as 1234,5 and not as 1.234,5.
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    return field.asString();
}

void TDataSource::setDisplayFormat(const QString &field, const QString &picture)
{
    // Stores the format without a signal, so set it before the refresh that should show it. A
    // second picture for the field replaces the first.
    m_formats.insert(field.toUpper(), report::DisplayFormat(picture, i18n::ModuleLocale::locale()));
}

QVariant TDataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole && m_formats.contains(fieldName(index.column()).toUpper()))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    return display(index.column(), value(index.row(), index.column()));
}

QVariant TDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_labels.value(fieldName(section).toUpper(), fieldName(section));
    // Row headers come from Qt's default, which numbers them from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}
