#pragma once

#include "platform/db/Database.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/i18n/Localizer.h"

#include <QObject>
#include <QStringList>

namespace db {
class Handle;
}

// The module's one database connection ("Data_Base"), its user-interface language and
// the translation of our controls' built-in texts. Normally attached to the host's
// session by DBSync; it connects by itself only outside the normal flow.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *parent = nullptr);
    ~TDataModule_Library() override;

    db::Database Database1;
    i18n::LanguageDispatcher siLangDispatcher_Main;
    i18n::Localizer cxLocalizer;

    // Takes over the host's session: attaches to the handle, replaces the parameters by the
    // hand-off rows (consuming them) and selects the language they name.
    void DBSync(db::Handle *handle);

    // Sets the session's working company through the ERP's own routine.
    void SetEmpresa(double codigo_empresa);

    // Design-time parameter lines, replaced by the host's on every DBSync.
    static QStringList designParams();

    // Where the optional translation file of our controls is looked for.
    static QString localizerFilePath();

private:
    void DataModuleCreate();
    void Database1AfterConnect(db::Database *database);
    QStringList readHandOffRows();
    void removeStaleHandOffRows();
    void selectLanguage();
};

// Integer value of a parameter line, or fallback when absent or not a whole number.
int integerParam(const db::Database &database, const QString &name, int fallback);
