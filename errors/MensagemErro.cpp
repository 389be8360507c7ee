#include "MensagemErro.h"

#include "platform/db/DatabaseWording.h"

namespace {

// Nothing of the module is built at load but its data files: the alias is made when asked.
QString connection()
{
    return QStringLiteral("Data_Base");
}

} // namespace

QString MensagemErro::doBanco(const QString &text)
{
    return db::DatabaseWording::byDatabase(connection(), text);
}

QString MensagemErro::semBanco(const QString &text)
{
    return db::DatabaseWording::withoutDatabase(text);
}

QString MensagemErro::palavras(const QString &text)
{
    return db::DatabaseWording::words(connection(), text);
}
