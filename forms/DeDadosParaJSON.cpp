/*
 * Loads five global lists of field maps from a tab-separated data file and frees them again. One
 * table ties each list's name in the file to its global variable, and both loading and destruction
 * follow that table's order. Each list owns the maps added to it, and a process-wide counter
 * follows every map built and destroyed. The lists must be loaded before use, and a new load needs
 * FinalizarDeDadosParaJSON first.
 */
#include "forms/DeDadosParaJSON.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <atomic>
#include <stdexcept>

TListaDeDadosParaJSON *MapaTitulo = nullptr;
TListaDeDadosParaJSON *MapaTipoImpressao = nullptr;
TListaDeDadosParaJSON *MapaCedente = nullptr;
TListaDeDadosParaJSON *MapaConta = nullptr;
TListaDeDadosParaJSON *MapaConvenio = nullptr;

namespace {

// Changed only by the map's constructor and destructor; as maps cannot be copied, the two stay in
// balance.
std::atomic<int> g_instances{0};

struct NamedList {
    const char *name;
    // The address of the global, so that one loop can build or clear whichever list a row names.
    TListaDeDadosParaJSON **variable;
};

// Build and destruction order.
const std::array<NamedList, 5> kLists{{
    {"MapaTitulo", &MapaTitulo},
    {"MapaTipoImpressao", &MapaTipoImpressao},
    {"MapaCedente", &MapaCedente},
    {"MapaConta", &MapaConta},
    {"MapaConvenio", &MapaConvenio},
}};

TJSONTipoCampo tipoFromName(const QString &name)
{
    // The position of a name is its enum value: "tpDate" is found at index 4, which is tpDate.
    // Keep this order in step with TJSONTipoCampo.
    static const std::array<const char *, 7> names{"tpString", "tpNumeric",  "tpInteger", "tpBoolean",
                                                   "tpDate",   "tpDateTime", "tpMoney"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == QLatin1String(names[i]))
            return TJSONTipoCampo(i);
    }
    throw std::runtime_error("unknown JSON field type: " + name.toStdString());
}

} // namespace

TDeDadosParaJSON::TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI), FTipoDoCampoJSON(ATipoDoCampoJSon)
{
    ++g_instances;
}

TDeDadosParaJSON::~TDeDadosParaJSON()
{
    --g_instances;
}

QString TDeDadosParaJSON::NomeColunaDataSet() const
{
    return FNomeColunaDataSet;
}

void TDeDadosParaJSON::SetNomeColunaDataSet(const QString &value)
{
    FNomeColunaDataSet = value;
}

QString TDeDadosParaJSON::NomeColunaAPI() const
{
    return FNomeColunaAPI;
}

void TDeDadosParaJSON::SetNomeColunaAPI(const QString &value)
{
    FNomeColunaAPI = value;
}

TJSONTipoCampo TDeDadosParaJSON::TipoDoCampoJSON() const
{
    return FTipoDoCampoJSON;
}

void TDeDadosParaJSON::SetTipoDoCampoJSON(TJSONTipoCampo value)
{
    FTipoDoCampoJSON = value;
}

int TDeDadosParaJSON::InstanceCount()
{
    return g_instances;
}

TListaDeDadosParaJSON::~TListaDeDadosParaJSON()
{
    // Whatever happens to one entry, the next one is still destroyed.
    for (QPair<QString, TDeDadosParaJSON *> &entry : m_entries) {
        delete entry.second;
        entry.second = nullptr;
    }
}

// The list takes ownership of map, so the caller must not delete it or add it twice. Keys are not
// checked for duplicates.
void TListaDeDadosParaJSON::AddObject(const QString &key, TDeDadosParaJSON *map)
{
    m_entries.append({key, map});
}

int TListaDeDadosParaJSON::Count() const
{
    return int(m_entries.size());
}

QString TListaDeDadosParaJSON::Strings(int index) const
{
    return m_entries.at(index).first;
}

// The index must lie between 0 and Count() - 1. The pointer still belongs to the list and dies
// with it.
TDeDadosParaJSON *TListaDeDadosParaJSON::Objects(int index) const
{
    return m_entries.at(index).second;
}

// Compares case-sensitively from the front, so with duplicate keys the later entries are reached
// only by index.
int TListaDeDadosParaJSON::IndexOf(const QString &key) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first == key)
            return i;
    }
    return -1;
}

void InicializarDeDadosParaJSON()
{
    InicializarDeDadosParaJSON(QStringLiteral(":/forms/DeDadosParaJSON.tsv"));
}

void InicializarDeDadosParaJSON(const QString &dataFile)
{
    // The first list stands for all five: while it exists the call does nothing, even if an
    // earlier load threw halfway.
    if (MapaTitulo)
        return;
    QFile file(dataFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("field map data missing: " + dataFile.toStdString());
    // Splits on the line feed alone: a carriage return would stay in the last column and make its
    // type name unknown.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::size_t current = 0;
    bool started = false;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        // The columns are list name, key, data-set column, API column and type. Empty columns
        // count too, so a row always needs four tabs.
        if (f.size() != 5)
            throw std::runtime_error("field map row broken: " + line.toStdString());
        // Rows come list by list, in build order; a new list name starts the next list.
        if (!started || f.at(0) != QLatin1String(kLists[current].name)) {
            const std::size_t next = started ? current + 1 : 0;
            // Only the list next in order may start. After MapaTitulo a row for MapaCedente
            // throws, because MapaTipoImpressao was skipped, and so does a return to an earlier
            // list. The size test comes first to keep the index inside the table.
            if (next >= kLists.size() || f.at(0) != QLatin1String(kLists[next].name))
                throw std::runtime_error("field map list missing or out of order: " + line.toStdString());
            current = next;
            started = true;
            *kLists[current].variable = new TListaDeDadosParaJSON;
        }
        // The type is resolved before the map is allocated, so an unknown name throws without
        // leaking one.
        const TJSONTipoCampo tipo = tipoFromName(f.at(4));
        (*kLists[current].variable)->AddObject(f.at(1), new TDeDadosParaJSON(f.at(2), f.at(3), tipo));
    }
    // With five lists, current must have reached 4; a file holding no rows fails on started.
    if (!started || current + 1 != kLists.size())
        throw std::runtime_error("field map data ends before its last list");
}

void FinalizarDeDadosParaJSON()
{
    for (const NamedList &list : kLists) {
        // Deleting a null pointer does nothing, so this also works after a partial load or when
        // called twice.
        delete *list.variable;
        *list.variable = nullptr;
    }
}
