/*
 * Reads lists of field names and types and hands back the types alone, either in the list's own
 * order or in the order of a statement's fields. Both public functions parse through lerLista(),
 * which reads the file anew on each call and fails on the first line whose type it does not know.
 */
#include "TipoCampo.h"

#include <QFile>
#include <QPair>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace db {

namespace {

std::runtime_error failure(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

QVector<QPair<QString, TipoCampo>> lerLista(const QString &resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("Lista de campos %1 não encontrada.").arg(resourcePath));
    QVector<QPair<QString, TipoCampo>> lista;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString nome = line.section(QLatin1Char('\t'), 0, 0).trimmed();
        // Everything after the first tab counts as the type, so a third column makes the type
        // unknown and the line fails. Trimming also removes the carriage return of a CRLF line.
        const QString tipo = line.section(QLatin1Char('\t'), 1).trimmed();
        if (tipo == QLatin1String("float"))
            lista.append({nome, TipoCampo::Float});
        else if (tipo == QLatin1String("integer"))
            lista.append({nome, TipoCampo::Integer});
        else if (tipo == QLatin1String("date"))
            lista.append({nome, TipoCampo::Date});
        else if (tipo == QLatin1String("text"))
            lista.append({nome, TipoCampo::Text});
        else
            throw failure(QStringLiteral("Tipo de campo desconhecido em %1: %2").arg(resourcePath, line));
    }
    return lista;
}

} // namespace

QVector<TipoCampo> lerTiposCampos(const QString &resourcePath)
{
    QVector<TipoCampo> tipos;
    for (const auto &campo : lerLista(resourcePath))
        tipos << campo.second;
    return tipos;
}

QVector<TipoCampo> tiposDosCampos(const QString &resourcePath, const QStringList &campos)
{
    const QVector<QPair<QString, TipoCampo>> lista = lerLista(resourcePath);
    QVector<TipoCampo> tipos;
    for (const QString &campo : campos) {
        // Should a name be listed twice, the first entry wins.
        const auto at = std::find_if(lista.begin(), lista.end(), [&](const QPair<QString, TipoCampo> &c) {
            return c.first.compare(campo, Qt::CaseInsensitive) == 0;
        });
        if (at == lista.end())
            throw failure(QStringLiteral("A lista de campos %1 não tem o campo %2.").arg(resourcePath, campo));
        tipos << at->second;
    }
    // The loop above makes sure each field has a type; this one checks the reverse, so a list of
    // A, B and C against a statement giving A and B fails on C.
    for (const auto &c : lista) {
        if (!campos.contains(c.first, Qt::CaseInsensitive))
            throw failure(QStringLiteral("A consulta não tem o campo %1 da lista %2.").arg(c.first, resourcePath));
    }
    return tipos;
}

} // namespace db
