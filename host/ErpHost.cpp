#include "ErpHost.h"

#include "CloseOnSignal.h"
#include "InterruptOnCtrlC.h"
#include "LastWindowWatcher.h"
#include "ModuleLibrary.h"
#include "TerminalProgress.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DatabaseWording.h"
#include "platform/db/Handle.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

QString asText(const QDate &date)
{
    return date.toString(HostOptions::dateFormat());
}

// A company code is whole: written as digits, never in a float's exponent notation.
QString companyCode(double code)
{
    return QString::number(qint64(code));
}

} // namespace

ErpHost::ErpHost(const HostOptions &options, QTextStream &log) : m_options(options), m_log(log)
{}

int ErpHost::run()
{
    try {
        if (m_options.catalog)
            runCatalog();
        else
            runWithDatabase();
        return m_status;
    } catch (const db::DatabaseError &e) {
        m_log << "erp-host: " << e.text() << Qt::endl;
    } catch (const std::exception &e) {
        m_log << "erp-host: " << QString::fromUtf8(e.what()) << Qt::endl;
    }
    return 1;
}

void ErpHost::runCatalog()
{
    ModuleLibrary module(ModuleLibrary::defaultPath());
    // Half a megabyte of UTF-8 goes out as it came: decoding and encoding it again cost
    // more than the rest of the listing.
    const QByteArrayView listing = module.catalogListing();
    std::fwrite(listing.constData(), 1, std::size_t(listing.size()), stdout);
    std::fflush(stdout);
    module.libExit();
}

void ErpHost::setWorkingCompany(db::Query &query, double empresa)
{
    query.setStatement(QStringLiteral(":/host/sql/SetEmpresa"));
    query.setFloat(QStringLiteral("empresa"), empresa);
    query.exec();
}

void ErpHost::writeHandOffRows(db::Query &query, const db::Handle &handle)
{
    query.setStatement(QStringLiteral(":/host/sql/WriteHandOff"));
    const QList<QPair<QString, QString>> rows = {
        // The hand-off carries where the database is, never a password.
        {QStringLiteral("SERVER NAME"), db::urlWithoutPassword(m_options.databaseUrl)},
        {QStringLiteral("USER NAME"), handle.userName()},
        {QStringLiteral("LANGUAGE"), QString::number(m_options.language)},
        {QStringLiteral("DEFAULT COMPANY"), companyCode(m_options.empresa.value_or(1))},
    };
    int order = 0;
    for (const auto &[name, value] : rows) {
        query.setText(QStringLiteral("NAME"), QStringLiteral("*BDE*") + name);
        query.setText(QStringLiteral("VALOR"), value);
        query.setInteger(QStringLiteral("ORDEM"), ++order);
        query.exec();
    }
}

void ErpHost::prepareSession(db::Handle &handle)
{
    // The host's own statements run through a database component of its own, as any
    // client of the layer does; it shares the handle and is gone before the module loads.
    db::Database hostDatabase(QStringLiteral("ERP_Host"));
    hostDatabase.attach(&handle);
    try {
        db::Query query(QStringLiteral("ERP_Host"));
        if (m_options.empresa) {
            setWorkingCompany(query, *m_options.empresa);
            m_log << "erp-host: empresa de trabalho da sessão: " << companyCode(*m_options.empresa) << Qt::endl;
        }
        writeHandOffRows(query, handle);
    } catch (const db::DatabaseError &e) {
        // Worded as the module words its own failures, while the database is still there to
        // word them; the driver's text is not for the terminal.
        throw db::DatabaseError(db::DatabaseWording::words(QStringLiteral("ERP_Host"), e.text()));
    }
}

std::unique_ptr<db::Handle> ErpHost::openDatabase() const
{
    try {
        return std::unique_ptr<db::Handle>(db::Handle::open(m_options.databaseUrl));
    } catch (const db::DatabaseError &e) {
        // No session yet to ask: only the failures that keep a database away have words here.
        const QString worded = db::DatabaseWording::withoutDatabase(e.text());
        throw db::DatabaseError(worded.isEmpty() ? e.text() : worded);
    }
}

void ErpHost::requireDisplay()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        throw std::runtime_error("Sem tela (DISPLAY ou WAYLAND_DISPLAY) para a janela do relatório: "
                                 "use --pdf ARQUIVO ou --xlsx ARQUIVO.");
}

void ErpHost::showReport(ModuleLibrary &module)
{
    requireDisplay();
    const CloseOnSignal closeOnSignal;
    const struct Status {
        int &status;
        ~Status()
        {
            if (const int signal = CloseOnSignal::signalReceived())
                status = 128 + signal; // the shell's status for a process ended by it
        }
    } status{m_status};
    if (m_options.modeless) {
        LastWindowWatcher watcher;
        module.showReport(false);
        m_log << "erp-host: janela não modal aberta; aguardando seu fechamento" << Qt::endl;
        if (LastWindowWatcher::anyWindowVisible())
            QApplication::exec(); // until the last window of the module is closed
    } else {
        module.showReport(true);
    }
    m_log << "erp-host: janela do relatório fechada" << Qt::endl;
}

// The lookup and the failure are windows: without a display nobody could answer them.
void ErpHost::tryIt(ModuleLibrary &module)
{
    requireDisplay();
    if (m_options.falha) {
        module.falha(*m_options.falha);
        return;
    }
    const std::optional<QString> valor
        = module.pesquisa(*m_options.pesquisa, m_options.campo, m_options.busca, m_options.ordem);
    if (valor)
        QTextStream(stdout) << *valor << Qt::endl;
    else
        m_status = 1; // cancelled: nothing printed
}

void ErpHost::runBatchExport(ModuleLibrary &module, const db::Handle &handle, const QString &de, const QString &ate)
{
    const InterruptOnCtrlC interrupt(handle);
    int pages = 0;
    try {
        TerminalProgress progress;
        module.setProgress(&TerminalProgress::callback, &progress);
        const struct Detach {
            ModuleLibrary &module;
            ~Detach() { module.setProgress(nullptr, nullptr); }
        } detach{module};
        if (!m_options.pdfFile.isEmpty())
            pages = module.exportPdf(m_options.pdfFile, de, ate, m_options.grafico);
        else
            module.exportXlsx(m_options.xlsxFile, de, ate, m_options.comoImpresso);
    } catch (const std::runtime_error &) {
        if (!InterruptOnCtrlC::interrupted())
            throw;
        m_log << "erp-host: interrompido (" << InterruptOnCtrlC::signalName()
              << "); o arquivo anterior ficou como estava" << Qt::endl;
        // The shell's status for a process ended by that signal.
        m_status = 128 + InterruptOnCtrlC::signalReceived();
        return;
    }
    if (!m_options.pdfFile.isEmpty()) {
        QTextStream(stdout) << pages << (pages == 1 ? " página" : " páginas") << Qt::endl;
        m_log << "erp-host: PDF gravado em " << m_options.pdfFile << Qt::endl;
    } else {
        m_log << "erp-host: planilha gravada em " << m_options.xlsxFile << Qt::endl;
    }
}

void ErpHost::runWithDatabase()
{
    const std::unique_ptr<db::Handle> handle = openDatabase();
    m_log << "erp-host: banco de dados aberto (" << db::dialectName(handle->dialect()) << ")" << Qt::endl;
    prepareSession(*handle);

    ModuleLibrary module(ModuleLibrary::defaultPath());
    m_log << "erp-host: módulo carregado" << Qt::endl;
    module.dbSync(handle.get());
    m_log << "erp-host: DBSync concluído" << Qt::endl;

    const QString de = asText(m_options.de), ate = asText(m_options.ate);
    if (m_options.pesquisa || m_options.falha) {
        tryIt(module);
    } else if (!m_options.pdfFile.isEmpty() || !m_options.xlsxFile.isEmpty()) {
        runBatchExport(module, *handle, de, ate);
    } else if (m_options.exportar) {
        requireDisplay();
        module.exportarRelatorio(de, ate);
        m_log << "erp-host: diálogo de exportação fechado" << Qt::endl;
    } else {
        showReport(module);
    }
    module.libExit();
    m_log << "erp-host: LibExit concluído" << Qt::endl;
}
