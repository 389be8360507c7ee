#include "HostOptions.h"

#include <stdexcept>

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

QString valueAfter(const QStringList &arguments, qsizetype &i)
{
    if (i + 1 >= arguments.size())
        refuse(QStringLiteral("Falta o valor de %1.").arg(arguments.at(i)));
    return arguments.at(++i);
}

QDate parseDate(const QString &option, const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        refuse(QStringLiteral("Data inválida em %1: %2 (use DD/MM/AAAA).").arg(option, text));
    return date;
}

} // namespace

QString HostOptions::usage()
{
    return QStringLiteral(
        "uso: erp-host --db URL [--language N] [--empresa N] [--modeless]\n"
        "                [--pdf ARQUIVO | --xlsx ARQUIVO] [--de DD/MM/AAAA] [--ate DD/MM/AAAA]\n"
        "     erp-host --catalog\n"
        "URL: sqlite:PASTA ou postgres:CONNINFO\n");
}

HostOptions HostOptions::parse(const QStringList &arguments)
{
    HostOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--db")) {
            options.databaseUrl = valueAfter(arguments, i);
        } else if (a == QLatin1String("--language")) {
            bool ok = false;
            options.language = valueAfter(arguments, i).toInt(&ok);
            if (!ok)
                refuse(QStringLiteral("--language espera um número (1, 2 ou 3)."));
        } else if (a == QLatin1String("--empresa")) {
            bool ok = false;
            options.empresa = valueAfter(arguments, i).toDouble(&ok);
            if (!ok)
                refuse(QStringLiteral("--empresa espera o código numérico da empresa."));
        } else if (a == QLatin1String("--modeless")) {
            options.modeless = true;
        } else if (a == QLatin1String("--catalog")) {
            options.catalog = true;
        } else if (a == QLatin1String("--pdf")) {
            options.pdfFile = valueAfter(arguments, i);
        } else if (a == QLatin1String("--xlsx")) {
            options.xlsxFile = valueAfter(arguments, i);
        } else if (a == QLatin1String("--de")) {
            options.de = parseDate(a, valueAfter(arguments, i));
        } else if (a == QLatin1String("--ate")) {
            options.ate = parseDate(a, valueAfter(arguments, i));
        } else {
            refuse(QStringLiteral("Opção desconhecida: %1").arg(a));
        }
    }
    if (!options.pdfFile.isEmpty() && !options.xlsxFile.isEmpty())
        refuse(QStringLiteral("Use --pdf ou --xlsx, não os dois."));
    if (!options.catalog && options.databaseUrl.isEmpty())
        refuse(QStringLiteral("Informe o banco de dados com --db URL."));
    const QDate today = QDate::currentDate();
    if (!options.de.isValid())
        options.de = today;
    if (!options.ate.isValid())
        options.ate = today;
    return options;
}
