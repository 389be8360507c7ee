#pragma once

#include <QString>

// The words a user reads for a failure, on the module's session (db::DatabaseWording, which
// the host shares for its own statements). The ERP's database words them
// (pkg_erro.mensagem_erro); when that statement cannot run because the failure took the
// database away (the server stopped, the session ended, the file damaged), the table of
// those few failures, worded as the reference database words them, stands in.
class MensagemErro {
public:
    // The database's wording; throws the failure of the wording statement itself.
    static QString doBanco(const QString &text);
    // The module's wording of a failure that takes the database away; empty for any other.
    static QString semBanco(const QString &text);
    // The database's wording, else the module's, else the text itself: for the batch
    // exports, which have no window to show the technical text in.
    static QString palavras(const QString &text);
};
