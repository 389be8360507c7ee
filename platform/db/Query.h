#pragma once

#include "platform/db/DbExport.h"
#include "Field.h"
#include "PostgresStatement.h"

#include <QDate>
#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <deque>
#include <memory>

class QSqlQuery;

namespace db {

class Database;
struct ScannedSql;

// A statement on the database named by alias. Its SQL is a list of entries joined by
// line breaks. Parameters are bound by name (":NAME" in the SQL), typed, and every
// occurrence of a name receives the one value. Opening with a parameter nobody bound is
// refused. Rows are read whole on open, so navigation and recordCount are cheap; a
// unidirectional query instead reads its rows one by one as next() asks, holding only the
// current one, for statements read once from start to end however long they are.
class COMPRAS_DB_EXPORT Query {
public:
    explicit Query(const QString &databaseAlias = QStringLiteral("Data_Base"));
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    // Changing the SQL closes the query; values of parameters whose names survive stay.
    void setSql(const QStringList &entries);
    void setSql(const QString &text);
    // The statement kept as a resource beside its owner (see statementText), in the
    // dialect of this query's database.
    void setStatement(const QString &resourceBase);
    QStringList sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    QStringList paramNames() const; // in order of first occurrence

    void setFloat(const QString &name, double value);
    void setDate(const QString &name, const QDate &value);
    void setText(const QString &name, const QString &value);
    void setInteger(const QString &name, qint64 value);
    void setNull(const QString &name);
    QVariant paramValue(const QString &name) const;

    // Takes effect at the next open. A unidirectional query has no record count and no
    // cells; first() after the first row runs the statement again.
    void setUniDirectional(bool uniDirectional) { m_uniDirectional = uniDirectional; }
    bool isUniDirectional() const { return m_uniDirectional; }

    void open(); // a statement that returns rows
    void exec(); // a statement that returns none
    void close();
    bool isActive() const { return m_active; }

    void first();
    void next();
    bool eof() const;
    bool isEmpty() const;
    int recordCount() const; // a unidirectional query has none: it throws
    int recNo() const { return m_row; }

    int fieldCount() const { return int(m_columns.size()); }
    QStringList fieldNames() const { return m_columns; }
    Field field(int index) const;
    Field field(const QString &name) const; // case-insensitive; throws when absent
    bool hasField(const QString &name) const;
    // The column's type as the statement declares it: QDate or QDateTime for a date column
    // also on SQLite, whose values are text; otherwise the driver's type.
    QMetaType fieldType(int column) const;
    // Any row's value without moving the current row (grids read rows this way).
    QVariant cell(int row, int column) const;

    Database *database() const; // throws when the alias names no database

private:
    friend class Database; // frees the connection of the cursors open on it
    struct Param {
        QVariant value; // typed; a null of the right type for setNull
        bool bound = false;
    };
    void runAndCollect(bool wantRows);
    void collect(QSqlQuery &query);
    void startStreaming(); // from the cursor's or the stream's first row
    void fetch();          // the cursor's next row, or its end
    QVector<QVariant> cursorRow() const;
    void readAhead(); // the cursor's remaining rows, before another statement takes the connection
    bool prepareBindAndRun(QSqlQuery &query, const ScannedSql &scanned) const;
    int columnIndex(const QString &name) const;

    QString m_alias;
    QStringList m_sql;
    QMap<QString, Param> m_params;
    QStringList m_columns;
    QVector<QMetaType> m_types;
    QVector<QVector<QVariant>> m_rows;
    int m_row = 0;
    bool m_active = false;
    Database *m_openOn = nullptr;
    bool m_uniDirectional = false;
    std::unique_ptr<QSqlQuery> m_cursor;                 // open while a unidirectional query has rows to give
    std::unique_ptr<PostgresStatement::Stream> m_stream; // the same, run through libpq under a pump
    bool m_cursorEnded = false;
    bool m_cursorEmpty = true;             // the statement gave no row
    bool m_streaming = false;              // rows come from the cursor, one at a time
    qint64 m_given = 0;                    // rows the cursor has given
    std::deque<QVector<QVariant>> m_ahead; // read ahead, still to give
    QString m_aheadError;                  // what stopped the reading ahead, thrown where the rows end
};

} // namespace db
