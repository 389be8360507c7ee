#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace erpdb {

class BulkWriter;

struct DemoOptions {
    int scale = 1; // activity per day grows linearly with it
    quint64 seed = 1;
    int months = 2; // slaughter dates from `from` on, this many months
    QDate from = QDate(2024, 1, 1);
    QDate until; // when valid, the last slaughter date instead of `months`

    // The start of data that reach `last`: the first day of the month `months` - 1 before its own.
    static QDate startReaching(const QDate &last, int months);
};

// Realistic, deterministic purchase activity over the catalogue's companies: orders with
// both sexes and some lines of a species without sex, settlements with several invoices,
// commission and freight entries, and the rows the report must leave out. Each day draws
// from its own generator (seed and date), so a period holds the same activity whatever
// the span that was generated around it.
class DemoDataGenerator {
public:
    explicit DemoDataGenerator(const DemoOptions &options);
    void generate(BulkWriter &out);

private:
    class Random;
    struct Company {
        int code;
        bool perArroba;
    };

    void declareTables(BulkWriter &out);
    void generateSellers(BulkWriter &out);
    void generateDay(BulkWriter &out, const QDate &day);
    void generateOrder(BulkWriter &out, Random &random, const QDate &day, const Company &company);
    qint64 generateSettlement(BulkWriter &out, Random &random, qint64 order, const Company &company,
                              QVector<qint64> &invoiceNumbers);
    void generateCommission(BulkWriter &out, Random &random, qint64 settlement);
    void generateFreight(BulkWriter &out, Random &random, qint64 settlement, const QVector<qint64> &receipts,
                         const QVector<qint64> &invoiceNumbers);
    void addEntry(BulkWriter &out, qint64 settlement, int entityType, int kind, qint64 hundredths,
                  const QString &document, qint64 receipt, bool outgoingInvoice, const QString &type);

    DemoOptions m_options;
    QVector<Company> m_companies;
    QVector<qint64> m_sellers;
    qint64 m_nextOrder = 1;
    qint64 m_nextReceipt = 1;
    qint64 m_nextSettlement = 1;
    qint64 m_nextLot = 1;
    qint64 m_nextLine = 1;
    qint64 m_nextInvoiceSequence = 1;
    qint64 m_nextInvoiceNumber = 100000;
};

} // namespace erpdb
