#pragma once

// Small purchase fixtures whose numbers a reader can check by hand: one helper per ERP row
// kind, each returning the INSERT that both backends read alike.
#include <QString>

namespace fixture {

// Two companies (1 buys per arroba, 2 per kilogram), three species (male, female, no sex)
// with one weighing class each (1, 2, 3), commission and freight kinds 1 'C' and 2 'D',
// seller 1 registered, entity 2 not a seller.
QString catalogue();

QString order(int id, int company, const QString &date, int owner = 1, int pesoMorto = 1);
QString settlement(int id, int order, const QString &total);
QString invoice(int sequence, int number, int company, const QString &origin = QStringLiteral("F"),
                const QString &situation = QStringLiteral("N"));
QString settles(int settlement, int invoiceSequence, const QString &type = QStringLiteral("N"));
QString lot(int settlement, int lot);
QString line(int id, int lot, const QString &heads, const QString &netWeight, const QString &weight,
             const QString &unitPrice, int weighingClass, const QString &weightType = QStringLiteral("M"));
QString commission(int settlement, int kind, const QString &value);
QString freight(int kind, const QString &value, const QString &document,
                const QString &receipt = QStringLiteral("NULL"));
QString receipt(int id, int order);

// Order, settlement, invoice (number 1000 + n), lot and one priced line, all numbered n,
// with the settlement total equal to the line's value.
QString simpleOrder(int n, int company, const QString &date, int heads, const QString &kg, const QString &unitPrice,
                    const QString &total, int weighingClass = 1);

} // namespace fixture
