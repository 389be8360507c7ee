// erpdb: creates the reference ERP database the module runs on.
//   erpdb create URL [--demo] [--scale N] [--seed S] [--months M] [--from YYYY-MM-DD] [--until YYYY-MM-DD|today]
//   erpdb --help
#include "erpdb/ErpDatabaseBuilder.h"
#include "platform/db/DatabaseError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

void usage(QTextStream &stream)
{
    stream << "uso: erpdb create URL [--demo] [--scale N] [--seed S] [--months M] [--from AAAA-MM-DD]\n"
              "                   [--until AAAA-MM-DD|today]\n"
              "     erpdb --help\n"
              "  URL: sqlite:PASTA (pasta nova ou vazia) ou postgres:CONNINFO (banco existente e vazio)\n";
}

bool wantsHelp(const QStringList &args)
{
    return args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"));
}

bool parse(const QStringList &args, QString &url, erpdb::BuildOptions &options, QTextStream &err)
{
    if (args.size() < 3 || args[1] != QLatin1String("create"))
        return false;
    url = args[2];
    for (int i = 3; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (arg == QLatin1String("--demo")) {
            options.demo = true;
        } else if (arg == QLatin1String("--scale") && hasValue) {
            options.data.scale = args[++i].toInt(&ok);
            ok = ok && options.data.scale > 0;
        } else if (arg == QLatin1String("--seed") && hasValue) {
            options.data.seed = args[++i].toULongLong(&ok);
        } else if (arg == QLatin1String("--months") && hasValue) {
            options.data.months = args[++i].toInt(&ok);
            ok = ok && options.data.months > 0;
        } else if (arg == QLatin1String("--from") && hasValue) {
            options.data.from = QDate::fromString(args[++i], Qt::ISODate);
            ok = options.data.from.isValid();
        } else if (arg == QLatin1String("--until") && hasValue) {
            const QString value = args[++i];
            options.data.until
                = value == QLatin1String("today") ? QDate::currentDate() : QDate::fromString(value, Qt::ISODate);
            ok = options.data.until.isValid();
        } else {
            err << "erpdb: opção desconhecida ou sem valor: " << arg << "\n";
            return false;
        }
        if (!ok) {
            err << "erpdb: valor inválido para " << arg << "\n";
            return false;
        }
    }
    // Without its own start, a period that ends on a given day covers whole months up to it.
    if (options.data.until.isValid() && !args.contains(QStringLiteral("--from")))
        options.data.from = erpdb::DemoOptions::startReaching(options.data.until, options.data.months);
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
    if (wantsHelp(app.arguments())) {
        usage(out);
        return 0;
    }
    if (!parse(app.arguments(), url, options, err)) {
        usage(err);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        erpdb::ErpDatabaseBuilder::create(url, options, [&](const QString &step) {
            out << "erpdb: " << step << "\n";
            out.flush();
        });
    } catch (const db::DatabaseError &error) {
        err << "erpdb: " << error.text() << "\n";
        return 1;
    }
    const auto counts = erpdb::ErpDatabaseBuilder::lastCounts();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        out << "  " << it.key() << ": " << it.value() << "\n";
    out << "erpdb: banco criado em " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    return 0;
}
