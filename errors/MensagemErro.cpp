#include "MensagemErro.h"

#include "platform/db/DatabaseWording.h"

namespace {

const QString Connection = QStringLiteral("Data_Base");

} // namespace

QString MensagemErro::doBanco(const QString &text)
{
    return db::DatabaseWording::byDatabase(Connection, text);
}

QString MensagemErro::semBanco(const QString &text)
{
    return db::DatabaseWording::withoutDatabase(text);
}

QString MensagemErro::palavras(const QString &text)
{
    return db::DatabaseWording::words(Connection, text);
}
