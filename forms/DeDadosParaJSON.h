#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Unit UDeDadosParaJSON: which data-set column feeds which field of a boleto service's JSON
// document, and as which JSON type. The map writes no JSON itself.

enum TJSONTipoCampo {
    tpString = 0,
    tpNumeric = 1,
    tpInteger = 2,
    tpBoolean = 3,
    tpDate = 4,
    tpDateTime = 5,
    tpMoney = 6,
};

class TDeDadosParaJSON final {
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);
    ~TDeDadosParaJSON();
    TDeDadosParaJSON(const TDeDadosParaJSON &) = delete;
    TDeDadosParaJSON &operator=(const TDeDadosParaJSON &) = delete;

    QString NomeColunaDataSet() const;
    void SetNomeColunaDataSet(const QString &value);
    QString NomeColunaAPI() const;
    void SetNomeColunaAPI(const QString &value);
    TJSONTipoCampo TipoDoCampoJSON() const;
    void SetTipoDoCampoJSON(TJSONTipoCampo value);

    // Maps alive in the process; lets a test see that unloading destroyed every one.
    static int InstanceCount();

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A string list in insertion order (duplicates allowed) whose entries own their field map.
class TListaDeDadosParaJSON final {
public:
    TListaDeDadosParaJSON() = default;
    ~TListaDeDadosParaJSON();
    TListaDeDadosParaJSON(const TListaDeDadosParaJSON &) = delete;
    TListaDeDadosParaJSON &operator=(const TListaDeDadosParaJSON &) = delete;

    void AddObject(const QString &key, TDeDadosParaJSON *map);
    int Count() const;
    QString Strings(int index) const;
    TDeDadosParaJSON *Objects(int index) const;
    // The first entry under that key, or -1.
    int IndexOf(const QString &key) const;

private:
    QList<QPair<QString, TDeDadosParaJSON *>> m_entries;
};

// The five lists, null outside the module's load.
extern TListaDeDadosParaJSON *MapaTitulo;
extern TListaDeDadosParaJSON *MapaTipoImpressao;
extern TListaDeDadosParaJSON *MapaCedente;
extern TListaDeDadosParaJSON *MapaConta;
extern TListaDeDadosParaJSON *MapaConvenio;

// Builds the five lists from the map's data, in their order. A data file that breaks off or
// names an unknown type throws std::runtime_error and leaves the lists built so far in place.
void InicializarDeDadosParaJSON();
void InicializarDeDadosParaJSON(const QString &dataFile);
// Destroys the lists that exist, each entry's map first to last, and clears the variables.
void FinalizarDeDadosParaJSON();
