// bench_statements URL STATEMENT COMPANY FROM TO [REPEATS]
// Times the module's path for one statement: bind, open through the database layer and read
// every field of every row. Prints the best and the median of the repeats in milliseconds, wall
// clock and the process's CPU time (on SQLite the statement runs in this process, so its CPU
// time holds on a shared machine where the wall clock does not).
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"
#include "platform/db/Query.h"
#include "reports/purchase_summary/PurchaseSummaryQueries.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Reads every field the way the report does: numbers as floats, the rest as text. The
// report's statement is a cursor with no record count: rows are counted as they are read.
double readAll(db::Query &query, int *rows)
{
    double checksum = 0;
    *rows = 0;
    for (query.first(); !query.eof(); query.next(), ++*rows) {
        for (int c = 0; c < query.fieldCount(); ++c) {
            const db::Field field = query.field(c);
            const int type = field.value().typeId();
            checksum += type == QMetaType::QString || type == QMetaType::QDate ? double(field.asString().size())
                                                                               : field.asFloat();
        }
    }
    return checksum;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        err << "uso: bench_statements URL Q_Relatorio|Q_Sub_Relatorio EMPRESA AAAA-MM-DD AAAA-MM-DD [REPETICOES]\n";
        return 2;
    }
    const QString statement = args[2];
    const double company = args[3].toDouble();
    const QDate from = QDate::fromString(args[4], Qt::ISODate), to = QDate::fromString(args[5], Qt::ISODate);
    const int repeats = args.size() > 6 ? args[6].toInt() : 3;
    try {
        std::unique_ptr<db::Handle> handle(db::Handle::open(args[1]));
        db::Database base(QStringLiteral("Data_Base"));
        base.attach(handle.get());
        PurchaseSummaryQueries queries;
        std::vector<double> times, cpu;
        int rows = 0;
        double checksum = 0;
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer timer;
            timer.start();
            const double cpu0 = cpuMs();
            db::Query &query
                = statement == QLatin1String("Q_Sub_Relatorio") ? queries.Q_Sub_Relatorio : queries.Q_Relatorio;
            if (&query == &queries.Q_Sub_Relatorio)
                queries.abrirSubRelatorio(company, from, to);
            else
                queries.abrirRelatorio(company, from, to);
            checksum = readAll(query, &rows);
            times.push_back(timer.nsecsElapsed() / 1e6);
            cpu.push_back(cpuMs() - cpu0);
        }
        std::sort(times.begin(), times.end());
        std::sort(cpu.begin(), cpu.end());
        out << "rows=" << rows << " best_ms=" << QString::number(times.front(), 'f', 1)
            << " median_ms=" << QString::number(times[times.size() / 2], 'f', 1)
            << " median_cpu_ms=" << QString::number(cpu[cpu.size() / 2], 'f', 1)
            << " checksum=" << QString::number(checksum, 'f', 2) << "\n";
    } catch (const db::DatabaseError &error) {
        err << "bench_statements: " << error.text() << "\n";
        return 1;
    }
    return 0;
}
