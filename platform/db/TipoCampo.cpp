#include "TipoCampo.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace db {

namespace {

std::runtime_error failure(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

} // namespace

QVector<TipoCampo> lerTiposCampos(const QString &resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("Lista de campos %1 não encontrada.").arg(resourcePath));
    QVector<TipoCampo> tipos;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QString tipo = line.section(QLatin1Char('\t'), 1).trimmed();
        if (tipo == QLatin1String("float"))
            tipos << TipoCampo::Float;
        else if (tipo == QLatin1String("integer"))
            tipos << TipoCampo::Integer;
        else if (tipo == QLatin1String("date"))
            tipos << TipoCampo::Date;
        else if (tipo == QLatin1String("text"))
            tipos << TipoCampo::Text;
        else
            throw failure(QStringLiteral("Tipo de campo desconhecido em %1: %2").arg(resourcePath, line));
    }
    return tipos;
}

} // namespace db
