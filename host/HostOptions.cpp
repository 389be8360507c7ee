#include "HostOptions.h"

#include <QRegularExpression>

#include <limits>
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

QString fileAfter(const QStringList &arguments, qsizetype &i)
{
    const QString option = arguments.at(i);
    const QString file = valueAfter(arguments, i);
    if (file.isEmpty())
        refuse(QStringLiteral("%1 espera o nome de um arquivo.").arg(option));
    return file;
}

QDate parseDate(const QString &option, const QString &text)
{
    const QDate date = QDate::fromString(text, HostOptions::dateFormat());
    if (!date.isValid())
        refuse(QStringLiteral("Data inválida em %1: %2 (use DD/MM/AAAA).").arg(option, text));
    return date;
}

} // namespace

QString HostOptions::usage()
{
    return QStringLiteral(
        "uso: erp-host --db URL [--language N] [--empresa N] [--modeless]\n"
        "                [--pdf ARQUIVO [--grafico] | --xlsx ARQUIVO [--como-impresso]]\n"
        "                [--de DD/MM/AAAA] [--ate DD/MM/AAAA]\n"
        "     erp-host --db URL --pesquisa SQL [--campo N] [--busca M] [--ordem COLUNA]\n"
        "     erp-host --db URL --falha TEXTO\n"
        "     erp-host --db URL --exportar [--empresa N] [--de DD/MM/AAAA] [--ate DD/MM/AAAA]\n"
        "     erp-host --catalog\n"
        "     erp-host --help\n"
        "URL: sqlite:PASTA ou postgres:CONNINFO\n"
        "Sem --pdf, --xlsx ou --catalog abre a janela do relatório (modal; com --modeless, não modal,\n"
        "e o host espera até que a última janela do módulo seja fechada).\n"
        "--language: 1 português, 2 espanhol, 3 inglês.\n");
}

double HostOptions::parseEmpresa(const QString &text)
{
    // Digits only: a sign, an exponent, "inf" or "nan" would change which companies are
    // reported, and the session keeps the company as a 32-bit code.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    bool ok = digits.match(text).hasMatch();
    const qint64 code = ok ? text.toLongLong(&ok) : 0;
    if (!ok || code > std::numeric_limits<qint32>::max())
        refuse(QStringLiteral("--empresa espera o código da empresa: um número inteiro de 0 (todas) a %1.")
                   .arg(std::numeric_limits<qint32>::max()));
    return double(code);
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
            if (!ok || options.language < 1 || options.language > 3)
                refuse(QStringLiteral("--language espera 1 (português), 2 (espanhol) ou 3 (inglês)."));
        } else if (a == QLatin1String("--empresa")) {
            options.empresa = parseEmpresa(valueAfter(arguments, i));
        } else if (a == QLatin1String("--modeless")) {
            options.modeless = true;
        } else if (a == QLatin1String("--exportar")) {
            options.exportar = true;
        } else if (a == QLatin1String("--catalog")) {
            options.catalog = true;
        } else if (a == QLatin1String("--help")) {
            options.help = true;
        } else if (a == QLatin1String("--pdf")) {
            options.pdfFile = fileAfter(arguments, i);
        } else if (a == QLatin1String("--xlsx")) {
            options.xlsxFile = fileAfter(arguments, i);
        } else if (a == QLatin1String("--grafico")) {
            options.grafico = true;
        } else if (a == QLatin1String("--como-impresso")) {
            options.comoImpresso = true;
        } else if (a == QLatin1String("--de")) {
            options.de = parseDate(a, valueAfter(arguments, i));
        } else if (a == QLatin1String("--ate")) {
            options.ate = parseDate(a, valueAfter(arguments, i));
        } else if (a == QLatin1String("--pesquisa")) {
            options.pesquisa = valueAfter(arguments, i);
        } else if (a == QLatin1String("--campo") || a == QLatin1String("--busca")) {
            bool ok = false;
            const int n = valueAfter(arguments, i).toInt(&ok);
            if (!ok || n < 0)
                refuse(QStringLiteral("%1 espera o número da coluna (1 é a primeira).").arg(a));
            (a == QLatin1String("--campo") ? options.campo : options.busca) = n;
        } else if (a == QLatin1String("--ordem")) {
            options.ordem = valueAfter(arguments, i);
        } else if (a == QLatin1String("--falha")) {
            options.falha = valueAfter(arguments, i);
        } else {
            refuse(QStringLiteral("Opção desconhecida: %1").arg(a));
        }
    }
    if (options.help)
        return options;
    if (options.exportar && (options.catalog || !options.pdfFile.isEmpty() || !options.xlsxFile.isEmpty()))
        refuse(QStringLiteral("--exportar não se combina com --pdf, --xlsx ou --catalog."));
    if (!options.pdfFile.isEmpty() && !options.xlsxFile.isEmpty())
        refuse(QStringLiteral("Use --pdf ou --xlsx, não os dois."));
    if (options.catalog && (!options.pdfFile.isEmpty() || !options.xlsxFile.isEmpty()))
        refuse(QStringLiteral("--catalog não se combina com --pdf ou --xlsx."));
    if (int(!options.pdfFile.isEmpty()) + int(!options.xlsxFile.isEmpty()) + int(options.pesquisa.has_value())
            + int(options.falha.has_value())
        > 1)
        refuse(QStringLiteral("Use só uma de --pdf, --xlsx, --pesquisa e --falha."));
    if (options.grafico && options.pdfFile.isEmpty())
        refuse(QStringLiteral("--grafico acompanha --pdf ARQUIVO."));
    if (options.comoImpresso && options.xlsxFile.isEmpty())
        refuse(QStringLiteral("--como-impresso acompanha --xlsx ARQUIVO."));
    if (!options.catalog && options.databaseUrl.isEmpty())
        refuse(QStringLiteral("Informe o banco de dados com --db URL."));
    const QDate today = QDate::currentDate();
    if (!options.de.isValid())
        options.de = today;
    if (!options.ate.isValid())
        options.ate = today;
    return options;
}

QString HostOptions::dateFormat()
{
    return QStringLiteral("dd/MM/yyyy");
}
