#include "TDataModule_Library.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Handle.h"
#include "platform/db/Query.h"
#include "platform/i18n/ModuleTranslator.h"
#include "platform/i18n/QtCatalogue.h"

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr QLatin1String kMarker("*BDE*");
constexpr QStringView kStatements = u":/session/";

} // namespace

TDataModule_Library::TDataModule_Library(QObject *parent) : QObject(parent), Database1(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.setObjectName(QStringLiteral("Database1"));
    Database1.setParams(designParams());
    connect(&Database1, &db::Database::afterConnect, this, &TDataModule_Library::Database1AfterConnect,
            Qt::DirectConnection);
    // The windows' translation tables follow the dispatcher.
    // Qt's standard dialogs opened from them follow it too.
    connect(&siLangDispatcher_Main, &i18n::LanguageDispatcher::languageChanged, this, [](int language) {
        i18n::ModuleTranslator::setLanguage(language);
        i18n::QtCatalogue::follow(language);
    });
    i18n::ModuleTranslator::setLanguage(siLangDispatcher_Main.activeLanguage());
    i18n::QtCatalogue::follow(siLangDispatcher_Main.activeLanguage());
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    if (i18n::Localizer::current() == &cxLocalizer)
        i18n::Localizer::setCurrent(nullptr);
    // Released at LibExit: the host's windows get Qt's texts of the host's own locale back.
    i18n::QtCatalogue::release();
    Database1.close();
}

QStringList TDataModule_Library::designParams()
{
    return {
        QStringLiteral("SERVER NAME="),        QStringLiteral("USER NAME="),
        QStringLiteral("NET PROTOCOL=TNS"),    QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SQLQRYMODE=SERVER"),   QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("ENABLE BCD=FALSE"),    QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),  QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BATCH COUNT=200"),     QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BLOB SIZE=8192"),      QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"), QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"), QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("SCHEMA CACHE DIR="),   QStringLiteral("DEFAULT COMPANY=1"),
        QStringLiteral("PASSWORD="),
    };
}

QString TDataModule_Library::localizerFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
}

void TDataModule_Library::DataModuleCreate()
{
    // A missing file is normal: our controls then keep their built-in texts.
    if (!cxLocalizer.loadFromFile(localizerFilePath()))
        return;
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
    i18n::Localizer::setCurrent(&cxLocalizer);
}

void TDataModule_Library::DBSync(db::Handle *handle)
{
    Database1.close();
    Database1.attach(handle);
    const QStringList lines = readHandOffRows();
    // The parameter list of an attached connection cannot change: detach, replace, re-attach.
    Database1.close();
    Database1.setParams(lines);
    Database1.attach(handle);
    selectLanguage();
}

QStringList TDataModule_Library::readHandOffRows()
{
    db::Query query(QStringLiteral("data_base"));
    query.setStatement(kStatements.toString() + QStringLiteral("HandOffSelect"));
    query.open();
    QStringList lines;
    for (query.first(); !query.eof(); query.next()) {
        QString name = query.field(QStringLiteral("name")).asString();
        name.remove(kMarker, Qt::CaseSensitive);
        lines.append(name + QLatin1Char('=') + query.field(QStringLiteral("c_value")).asString());
    }
    query.setStatement(kStatements.toString() + QStringLiteral("HandOffDelete"));
    query.exec();
    removeStaleHandOffRows();
    return lines;
}

// The rows of hosts killed after writing them would stay forever: PostgreSQL removes those
// whose backend is gone, SQLite, whose keys carry no liveness, those older than a day.
// Housekeeping of other sessions' leftovers never stops this session's start (a database
// made before the rows were stamped has no column to compare).
void TDataModule_Library::removeStaleHandOffRows()
{
    try {
        db::Query query(QStringLiteral("data_base"));
        query.setStatement(kStatements.toString() + QStringLiteral("HandOffStale"));
        query.exec();
    } catch (const db::DatabaseError &) {
        // Left for the next session that can.
    }
}

int integerParam(const db::Database &database, const QString &name, int fallback)
{
    bool ok = false;
    const int value = database.param(name).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void TDataModule_Library::selectLanguage()
{
    int language = integerParam(Database1, QStringLiteral("LANGUAGE"), 1);
    if (language < 1 || language > siLangDispatcher_Main.languages().size())
        language = 1;
    siLangDispatcher_Main.setActiveLanguage(language);
}

void TDataModule_Library::Database1AfterConnect(db::Database *database)
{
    db::Query query(database->alias());
    const QString roleStatement = kStatements.toString() + QStringLiteral("EnableRole");
    // SQLite has no roles; PostgreSQL enables one by membership, with no password to give.
    if (db::hasDialectStatement(roleStatement, database->dialect())) {
        query.setStatement(roleStatement);
        query.exec();
    }
    query.setStatement(kStatements.toString() + QStringLiteral("SetNlsParameters"));
    query.exec();
    query.setStatement(kStatements.toString() + QStringLiteral("SetEmpresa"));
    bool ok = false;
    double empresa = database->param(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    query.setFloat(QStringLiteral("empresa"), ok ? empresa : 1.0);
    query.exec();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.setStatement(kStatements.toString() + QStringLiteral("SetEmpresa"));
    query.setFloat(QStringLiteral("empresa"), codigo_empresa);
    query.exec();
}
