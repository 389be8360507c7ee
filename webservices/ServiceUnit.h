#pragma once

#include "platform/soap/InterfaceInfo.h"
#include "platform/soap/TypeInfo.h"
#include "webservices/ServiceUnitSource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace webservices {

// One service unit's interfaces and types, built from its data file, and their registration.
// The descriptions live as long as the unit: the registries point into them.
class ServiceUnit final
{
public:
    // Throws std::runtime_error, naming the unit and line, for a data file it cannot read.
    explicit ServiceUnit(const ServiceUnitSource &source);
    ServiceUnit(const ServiceUnit &) = delete;
    ServiceUnit &operator=(const ServiceUnit &) = delete;

    QString name() const;
    // Files every interface and type with the registries, in the order of the data file.
    void registerAll() const;

    const soap::TypeInfo *findType(const QString &name) const;
    const soap::InterfaceInfo *findInterface(const QString &name) const;
    QList<const soap::InterfaceInfo *> interfaces() const;

private:
    struct Row {
        int line = 0;
        QStringList fields;
    };

    void readRows();
    void declare(const Row &row);
    void describe(const Row &row);
    void registerRow(const Row &row) const;
    void resolveKind(const Row &row, const QString &word, soap::ValueKind *kind, const soap::TypeInfo **type) const;
    soap::TypeInfo &typeNamed(const Row &row, const QString &name);
    soap::InterfaceInfo &interfaceNamed(const Row &row, const QString &name);
    soap::OperationInfo parseOperation(const Row &row) const;
    QString ns(const QString &text) const;
    [[noreturn]] void fail(const Row &row, const QString &why) const;

    ServiceUnitSource m_source;
    QList<Row> m_rows;
    std::deque<soap::TypeInfo> m_types;
    std::deque<soap::InterfaceInfo> m_interfaces;
    QHash<QString, soap::TypeInfo *> m_typeByName;
    QHash<QString, soap::InterfaceInfo *> m_interfaceByName;
};

}
