#pragma once

#include "platform/soap/InterfaceInfo.h"
#include "platform/soap/TypeInfo.h"
#include "webservices/ServiceUnitSource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace webservices {

// One service unit's interfaces and types, built from its data file, and their registration.
// The descriptions live as long as the unit: the registries point into them.
class ServiceUnit final {
public:
    // Reads the unit's compiled form in place when the library holds it, else its data file.
    // Throws std::runtime_error, naming the unit and line, for a data file it cannot read.
    explicit ServiceUnit(const ServiceUnitSource &source);
    // The same from data given in place of the unit's data file (tools, fuzzing).
    ServiceUnit(const ServiceUnitSource &source, const QByteArray &data);
    ServiceUnit(const ServiceUnit &) = delete;
    ServiceUnit &operator=(const ServiceUnit &) = delete;

    QString name() const;
    // Files every interface and type with the registries, in the order of the data file.
    void registerAll() const;

    const soap::TypeInfo *findType(const QString &name) const;
    const soap::InterfaceInfo *findInterface(const QString &name) const;
    QList<const soap::InterfaceInfo *> interfaces() const;
    // Types in declaration order.
    QList<const soap::TypeInfo *> types() const;
    // Whether the descriptions were read from the compiled form in place.
    bool readInPlace() const;

private:
    // A data row: its fields are spans of m_text, found by their start offsets, so reading
    // allocates nothing per field and keeps four bytes for each.
    struct Row {
        int line = 0;
        int first = 0; // index of its first field in m_fieldStarts
        int count = 0;
        int end = 0;   // offset in m_text of the line's end
        int shape = 0; // what the row declares: its index in the table of row shapes
    };

    bool readCompiled();
    void build(const QByteArray &data);
    void buildFromText();
    void readRows();
    void reserveMembers(std::size_t classRow);
    QString held(QStringView field) const;
    void declare(const Row &row);
    void describe(const Row &row);
    void registerRow(const Row &row) const;
    QStringView field(const Row &row, int index) const;
    void resolveKind(const Row &row, QStringView word, soap::ValueKind *kind, const soap::TypeInfo **type) const;
    soap::TypeInfo &typeNamed(const Row &row, QStringView name) const;
    soap::InterfaceInfo &interfaceNamed(const Row &row, QStringView name) const;
    soap::OperationInfo parseOperation(const Row &row) const;
    int flags(const Row &row, int index) const;
    QString ns(QStringView text) const;
    [[noreturn]] void fail(const Row &row, const QString &why) const;

    ServiceUnitSource m_source;
    // The unit's text: the library's compiled form, in place, or decoded from the data file.
    QString m_text;
    bool m_inPlace = false;
    std::vector<int> m_fieldStarts;
    std::vector<Row> m_rows;
    std::deque<soap::TypeInfo> m_types;
    std::deque<soap::InterfaceInfo> m_interfaces;
    // Keyed by views of the names the descriptions hold.
    QHash<QStringView, soap::TypeInfo *> m_typeByName;
    QHash<QStringView, soap::InterfaceInfo *> m_interfaceByName;
    mutable QHash<QStringView, QString> m_expanded;
};

} // namespace webservices
