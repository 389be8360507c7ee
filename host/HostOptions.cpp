/*
 * Turns the command line into a HostOptions, or throws std::invalid_argument with a Portuguese
 * message at the first problem found. The arguments are first gathered into a map checked against
 * the Rules table; then conflicting requests are refused, one action is chosen, and options that
 * do not apply to that action are refused. Only after that are numbers and dates converted and
 * defaults filled in. The order matters, because actionOf picks by precedence and relies on the
 * checks around it to reject what it passes over.
 */
#include "HostOptions.h"

#include <QMap>
#include <QRegularExpression>

#include <limits>
#include <stdexcept>

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

// Advances the caller's index onto the value, so that the loop in gather does not read the value
// as an option. The next argument is taken whatever it looks like.
QString valueAfter(const QStringList &arguments, qsizetype &i)
{
    if (i + 1 >= arguments.size())
        refuse(QStringLiteral("Falta o valor de %1.").arg(arguments.at(i)));
    return arguments.at(++i);
}

QDate parseDate(const QString &option, const QString &text)
{
    // A date that does not exist, such as 31/02/2024, comes back invalid and is refused like a
    // malformed one.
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
        "     erp-host --db URL [--language N] [--empresa N] (--pdf ARQUIVO [--grafico] | --xlsx ARQUIVO [--como-impresso])\n"
        "                [--de DD/MM/AAAA] [--ate DD/MM/AAAA]\n"
        "     erp-host --db URL --pesquisa SQL [--campo N] [--busca M] [--ordem COLUNA]\n"
        "     erp-host --db URL --falha TEXTO\n"
        "     erp-host --db URL --exportar [--empresa N] [--de DD/MM/AAAA] [--ate DD/MM/AAAA]\n"
        "     erp-host --catalog\n"
        "     erp-host --help\n"
        "URL: sqlite:PASTA ou postgres:CONNINFO\n"
        "Sem --pdf, --xlsx ou --catalog abre a janela do relatório (modal; com --modeless, não modal,\n"
        "e o host espera até que a última janela do módulo seja fechada).\n"
        "--language: 1 português, 2 espanhol, 3 inglês. Cada opção vale uma vez e só onde se aplica;\n"
        "números sem espaços, sinal ou zeros à esquerda.\n");
}

int HostOptions::parseWhole(const QString &option, const QString &text, int largest, const QString &expects)
{
    // Digits only, and no leading zero: a blank, a sign or "007" are read differently by
    // different tools, so none is taken for a number it might not mean.
    static const QRegularExpression whole(QStringLiteral("^(0|[1-9][0-9]{0,9})$"));
    bool ok = whole.match(text).hasMatch();
    // The pattern allows at most ten digits, so the number fits in 64 bits and can be compared
    // before it is narrowed. For example, 9999999999 matches the pattern but is refused for
    // exceeding any int limit.
    const qint64 n = ok ? text.toLongLong(&ok) : 0;
    if (!ok || n > largest)
        refuse(QStringLiteral("%1 espera %2").arg(option, expects));
    return int(n);
}

double HostOptions::parseEmpresa(const QString &text)
{
    // A sign, an exponent, "inf" or "nan" would change which companies are reported, and the
    // session keeps the company as a 32-bit code.
    const int largest = std::numeric_limits<qint32>::max();
    // The result widens to double without loss, since a double holds every 32-bit integer exactly.
    return parseWhole(QStringLiteral("--empresa"), text, largest,
                      QStringLiteral("o código da empresa: um número inteiro de 0 (todas) a %1, sem espaços, sinal "
                                     "ou zeros à esquerda.")
                          .arg(largest));
}

namespace {

// What the command line asks for; each option applies to some of these only.
enum Action : unsigned {
    // Each action is a separate bit, so a rule can name several at once: Pdf | Xlsx | Exportar is
    // 2 + 4 + 32 = 38, and a bitwise AND with the chosen action tells whether the option applies.
    Window = 1,
    Pdf = 2,
    Xlsx = 4,
    Pesquisa = 8,
    Falha = 16,
    Exportar = 32,
    Catalog = 64,
};
constexpr unsigned WithDatabase = Window | Pdf | Xlsx | Pesquisa | Falha | Exportar;

struct OptionRule {
    const char *name;
    bool takesValue;
    unsigned appliesTo;
    // Completes the sentence "só se aplica ..." in refuseInapplicable, so it starts with the words
    // that follow that verb. It is read as UTF-8.
    const char *where; // the actions it applies to, for the refusal
};

// The single list of accepted options: a name absent from it is refused as unknown. A new option
// needs a row here as well as its reading in parse.
constexpr OptionRule Rules[] = {
    {"--db", true, WithDatabase, "quando se usa o banco de dados (não com --catalog)"},
    {"--language", true, WithDatabase, "quando se usa o banco de dados (não com --catalog)"},
    {"--empresa", true, WithDatabase, "quando se usa o banco de dados (não com --catalog)"},
    {"--modeless", false, Window,
     "à janela do relatório (sem --pdf, --xlsx, --pesquisa, --falha, --exportar ou --catalog)"},
    {"--pdf", true, Pdf, "a --pdf"},
    {"--xlsx", true, Xlsx, "a --xlsx"},
    {"--grafico", false, Pdf, "a --pdf"},
    {"--como-impresso", false, Xlsx, "a --xlsx"},
    {"--de", true, Pdf | Xlsx | Exportar, "a --pdf, --xlsx e --exportar"},
    {"--ate", true, Pdf | Xlsx | Exportar, "a --pdf, --xlsx e --exportar"},
    {"--pesquisa", true, Pesquisa, "a --pesquisa"},
    {"--campo", true, Pesquisa, "a --pesquisa"},
    {"--busca", true, Pesquisa, "a --pesquisa"},
    {"--ordem", true, Pesquisa, "a --pesquisa"},
    {"--falha", true, Falha, "a --falha"},
    {"--exportar", false, Exportar, "a --exportar"},
    {"--catalog", false, Catalog, "a --catalog"},
    {"--help", false, ~0u, ""},
};

// Returns a pointer into the static table, or null for an unknown name. Names must match exactly.
const OptionRule *ruleOf(const QString &name)
{
    for (const OptionRule &rule : Rules) {
        if (name == QLatin1String(rule.name))
            return &rule;
    }
    return nullptr;
}

// Every option given, with its value; each at most once.
QMap<QString, QString> gather(const QStringList &arguments)
{
    QMap<QString, QString> given;
    // Starts at 1 to pass over the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        const OptionRule *rule = ruleOf(a);
        if (!rule)
            refuse(QStringLiteral("Opção desconhecida: %1").arg(a));
        if (given.contains(a))
            refuse(QStringLiteral("A opção %1 foi dada mais de uma vez.").arg(a));
        // A flag is stored with a null string, so its presence has to be tested with contains, not
        // by looking at its value.
        given.insert(a, rule->takesValue ? valueAfter(arguments, i) : QString());
    }
    return given;
}

// Some pairs get past refuseCombinations and are settled by this order. With --catalog and
// --pesquisa the action is Catalog, and refuseInapplicable then rejects --pesquisa because its
// mask lacks that bit.
Action actionOf(const QMap<QString, QString> &given)
{
    if (given.contains(QStringLiteral("--catalog")))
        return Catalog;
    if (given.contains(QStringLiteral("--pdf")))
        return Pdf;
    if (given.contains(QStringLiteral("--xlsx")))
        return Xlsx;
    if (given.contains(QStringLiteral("--pesquisa")))
        return Pesquisa;
    if (given.contains(QStringLiteral("--falha")))
        return Falha;
    if (given.contains(QStringLiteral("--exportar")))
        return Exportar;
    return Window;
}

void refuseCombinations(const QMap<QString, QString> &given)
{
    const bool pdf = given.contains(QStringLiteral("--pdf")), xlsx = given.contains(QStringLiteral("--xlsx"));
    const bool catalog = given.contains(QStringLiteral("--catalog"));
    if (given.contains(QStringLiteral("--exportar")) && (catalog || pdf || xlsx))
        refuse(QStringLiteral("--exportar não se combina com --pdf, --xlsx ou --catalog."));
    if (pdf && xlsx)
        refuse(QStringLiteral("Use --pdf ou --xlsx, não os dois."));
    if (catalog && (pdf || xlsx))
        refuse(QStringLiteral("--catalog não se combina com --pdf ou --xlsx."));
    // Catches the remaining pairs, such as --pdf with --falha (1 + 0 + 0 + 1 = 2). Having --pdf
    // and --xlsx together was already refused above with a message of its own.
    if (int(pdf) + int(xlsx) + int(given.contains(QStringLiteral("--pesquisa")))
            + int(given.contains(QStringLiteral("--falha")))
        > 1)
        refuse(QStringLiteral("Use só uma de --pdf, --xlsx, --pesquisa e --falha."));
}

void refuseInapplicable(const QMap<QString, QString> &given, Action action)
{
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        // Never null here, as gather admits only keys that have a rule.
        const OptionRule *rule = ruleOf(it.key());
        // For example, --grafico with --xlsx gives Pdf & Xlsx = 2 & 4 = 0 and is refused.
        if (!(rule->appliesTo & action))
            refuse(QStringLiteral("A opção %1 só se aplica %2.").arg(it.key(), QString::fromUtf8(rule->where)));
    }
}

QString fileOf(const QString &option, const QString &file)
{
    // ErpHost takes an empty file name to mean that no such export was requested, so an empty one
    // given explicitly must stop here.
    if (file.isEmpty())
        refuse(QStringLiteral("%1 espera o nome de um arquivo.").arg(option));
    return file;
}

} // namespace

HostOptions HostOptions::parse(const QStringList &arguments)
{
    const QMap<QString, QString> given = gather(arguments);
    HostOptions options;
    // Help wins over conflicts and missing options, but unknown, repeated or valueless options
    // have already been refused by gather. The other fields keep their defaults.
    if (given.contains(QStringLiteral("--help"))) {
        options.help = true;
        return options;
    }
    for (const char *file : {"--pdf", "--xlsx"}) {
        if (given.contains(QLatin1String(file)))
            fileOf(QLatin1String(file), given.value(QLatin1String(file)));
    }
    refuseCombinations(given);
    const Action action = actionOf(given);
    refuseInapplicable(given, action);
    // An option that was not given yields a null string, which leaves the plain text fields below
    // empty.
    auto value = [&given](const char *name) { return given.value(QLatin1String(name)); };
    auto has = [&given](const char *name) { return given.contains(QLatin1String(name)); };
    options.databaseUrl = value("--db");
    if (has("--language"))
        options.language = parseWhole(QStringLiteral("--language"), value("--language"), 3,
                                      QStringLiteral("1 (português), 2 (espanhol) ou 3 (inglês)."));
    // parseWhole limits only the top of the range, so 0 gets through it and is refused here.
    if (options.language < 1)
        refuse(QStringLiteral("--language espera 1 (português), 2 (espanhol) ou 3 (inglês)."));
    // Left unset when absent, which differs from 0: ErpHost then sets no working company on the
    // session and writes 1 as the default company in the hand-off rows.
    if (has("--empresa"))
        options.empresa = parseEmpresa(value("--empresa"));
    options.modeless = has("--modeless");
    options.exportar = action == Exportar;
    options.catalog = action == Catalog;
    options.pdfFile = value("--pdf");
    options.xlsxFile = value("--xlsx");
    options.grafico = has("--grafico");
    options.comoImpresso = has("--como-impresso");
    if (has("--de"))
        options.de = parseDate(QStringLiteral("--de"), value("--de"));
    if (has("--ate"))
        options.ate = parseDate(QStringLiteral("--ate"), value("--ate"));
    // Tested by presence, since ErpHost chooses its path by whether this is set; an empty text
    // still counts as a request. The same holds for --falha below.
    if (has("--pesquisa"))
        options.pesquisa = value("--pesquisa");
    const QString column = QStringLiteral("o número da coluna (1 é a primeira; 0, nenhuma).");
    if (has("--campo"))
        options.campo
            = parseWhole(QStringLiteral("--campo"), value("--campo"), std::numeric_limits<int>::max(), column);
    if (has("--busca"))
        options.busca
            = parseWhole(QStringLiteral("--busca"), value("--busca"), std::numeric_limits<int>::max(), column);
    options.ordem = value("--ordem");
    if (has("--falha"))
        options.falha = value("--falha");
    // Covers both a missing --db and one given an empty value.
    if (!options.catalog && options.databaseUrl.isEmpty())
        refuse(QStringLiteral("Informe o banco de dados com --db URL."));
    // The date is read once, so both defaults fall on the same day even if midnight passes in
    // between.
    const QDate today = QDate::currentDate();
    if (!options.de.isValid())
        options.de = today;
    if (!options.ate.isValid())
        options.ate = today;
    return options;
}

// Used both by parseDate and by ErpHost when it hands the period to the module, so a date goes out
// in the form in which it was typed.
QString HostOptions::dateFormat()
{
    return QStringLiteral("dd/MM/yyyy");
}
