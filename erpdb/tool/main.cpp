// erpdb: creates the reference ERP database the module runs on.
//   erpdb create URL [--demo] [--scale N] [--seed S] [--months M] [--from YYYY-MM-DD] [--until YYYY-MM-DD|today]
//   erpdb --help
#include "erpdb/ErpDatabaseBuilder.h"
#include "platform/db/DatabaseError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextStream>

#include <limits>

namespace {

// The caller picks the stream: standard output for requested help, standard error after a refused
// command line.
void usage(QTextStream &stream)
{
    stream << "uso: erpdb create URL [--demo] [--scale N] [--seed S] [--months M] [--from AAAA-MM-DD]\n"
              "                   [--until AAAA-MM-DD|today]\n"
              "     erpdb --help\n"
              "  URL: sqlite:PASTA (pasta nova ou vazia) ou postgres:CONNINFO (banco existente e vazio)\n";
}

// Help counts only as the sole argument: "erpdb create --help" goes on to parse, which reports a
// missing URL.
bool wantsHelp(const QStringList &args)
{
    return args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"));
}

// A count written plainly: digits, no blank, sign or leading zero that another reader might
// take differently.
bool plainWhole(const QString &text, qulonglong &value)
{
    // With at most 19 digits the largest value, 9999999999999999999, stays below the 64-bit limit
    // of 18446744073709551615, so the conversion cannot overflow. "007" and "+7" are refused.
    static const QRegularExpression whole(QStringLiteral("^(0|[1-9][0-9]{0,18})$"));
    bool ok = whole.match(text).hasMatch();
    value = ok ? text.toULongLong(&ok) : 0;
    return ok;
}

// Leaves value untouched on refusal. The upper bound is checked before narrowing, so with a 32-bit
// int 2147483647 passes and 2147483648 is refused instead of wrapping.
bool positiveInt(const QString &text, int &value)
{
    qulonglong n = 0;
    if (!plainWhole(text, n) || n == 0 || n > qulonglong(std::numeric_limits<int>::max()))
        return false;
    value = int(n);
    return true;
}

// Expects a name that parse has already accepted, other than --demo: whatever the tests do not
// match is read as --until. A new valued option therefore needs its own test here as well as its
// entry in parse.
bool readOption(const QString &arg, const QString &value, erpdb::BuildOptions &options)
{
    if (arg == QLatin1String("--scale"))
        return positiveInt(value, options.data.scale);
    if (arg == QLatin1String("--months"))
        return positiveInt(value, options.data.months);
    // Zero is a valid seed, unlike a zero scale or number of months, so this does not go through
    // positiveInt.
    if (arg == QLatin1String("--seed")) {
        qulonglong seed = 0;
        const bool ok = plainWhole(value, seed);
        options.data.seed = seed;
        return ok;
    }
    if (arg == QLatin1String("--from")) {
        // An impossible day such as 2023-02-30 gives an invalid date, which the next line refuses.
        options.data.from = QDate::fromString(value, Qt::ISODate);
        return options.data.from.isValid();
    }
    options.data.until = value == QLatin1String("today") ? QDate::currentDate() : QDate::fromString(value, Qt::ISODate);
    return options.data.until.isValid();
}

// Stops at the first error after writing one message to err. The url and options may be partly
// filled by then, so they must not be used when the result is false.
bool parse(const QStringList &args, QString &url, erpdb::BuildOptions &options, QTextStream &err)
{
    if (args.size() < 2) {
        err << "erpdb: falta o comando: create URL\n";
        return false;
    }
    if (args[1] != QLatin1String("create")) {
        err << "erpdb: comando desconhecido: " << args[1] << "\n";
        return false;
    }
    // The URL has a fixed place right after create; an option found there means it was left out.
    if (args.size() < 3 || args[2].startsWith(QLatin1String("--"))) {
        err << "erpdb: falta a URL do banco de dados depois de create\n";
        return false;
    }
    url = args[2];
    const QStringList valued{"--scale", "--seed", "--months", "--from", "--until"};
    QStringList seen;
    for (int i = 3; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg != QLatin1String("--demo") && !valued.contains(arg)) {
            err << "erpdb: opção desconhecida: " << arg << "\n";
            return false;
        }
        if (seen.contains(arg)) {
            err << "erpdb: a opção " << arg << " foi dada mais de uma vez\n";
            return false;
        }
        seen << arg;
        if (arg == QLatin1String("--demo")) {
            options.demo = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "erpdb: falta o valor de " << arg << "\n";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: in "--scale --seed 5",
        // --scale receives "--seed" and is refused. The increment also makes the loop step over
        // the value and lets the message quote it.
        if (!readOption(arg, args[++i], options)) {
            err << "erpdb: valor inválido para " << arg << ": '" << args[i] << "'\n";
            return false;
        }
    }
    // Without its own start, a period that ends on a given day covers whole months up to it.
    if (options.data.until.isValid() && !args.contains(QStringLiteral("--from")))
        options.data.from = erpdb::DemoOptions::startReaching(options.data.until, options.data.months);
    // Checked after the loop because the start may have just been derived, and because options
    // come in any order. Equal dates pass.
    if (options.data.until.isValid() && options.data.until < options.data.from) {
        err << "erpdb: --until antes de --from\n";
        return false;
    }
    // Scale, seed and period only shape generated data; asking for them means asking for it.
    for (const char *shaping : {"--scale", "--seed", "--until"})
        if (args.contains(QLatin1String(shaping)))
            options.demo = true;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString url;
    erpdb::BuildOptions options;
    // Asked before parse, which would report --help as an unknown command.
    if (wantsHelp(app.arguments())) {
        usage(out);
        return 0;
    }
    if (!parse(app.arguments(), url, options, err)) {
        usage(err);
        // Exit code 2 means a refused command line, 1 a database failure, and 0 success or help.
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        erpdb::ErpDatabaseBuilder::create(url, options, [&](const QString &step) {
            out << "erpdb: " << step << "\n";
            // Flushed at each step so that progress shows while the build is still running.
            out.flush();
        });
    } catch (const db::DatabaseError &error) {
        err << "erpdb: " << error.text() << "\n";
        return 1;
    }
    const auto counts = erpdb::ErpDatabaseBuilder::lastCounts();
    // QMap iterates in key order, so the tables are listed by name.
    for (auto it = counts.begin(); it != counts.end(); ++it)
        out << "  " << it.key() << ": " << it.value() << "\n";
    out << "erpdb: banco criado em " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    return 0;
}
