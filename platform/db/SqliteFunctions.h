#pragma once

#include "platform/db/DbExport.h"

struct sqlite3;

namespace db {

// Functions the SQLite side needs to behave like the ERP's server database:
//  - dround(x, n): x rounded to n decimals, half away from zero, as exact decimal
//    arithmetic would (x is first read as its shortest 15-significant-digit decimal, so
//    10.70/4 rounds to 2.68); null for null.
//  - ddiv(a, b): a / b as a real division; null when either is null; fails the statement
//    with "division by zero" when b is 0.
//  - norva_user(): the database user name of the connection.
COMPRAS_DB_EXPORT void registerArithmetic(sqlite3 *handle, const char *userName);

// Text as the ERP's server database treats it:
//  - upper(x), lower(x): every letter by the Unicode simple case mapping (db::LetterCase);
//    SQLite's own know only a to z;
//  - LIKE is case-sensitive, as on the server: "norva" does not find "NORVA";
//  - a double-quoted name is always an identifier: a column that does not exist is an
//    error instead of silently becoming a string that matches nothing.
COMPRAS_DB_EXPORT void registerServerText(sqlite3 *handle);

// norva_session_key(): a random key drawn once for this connection, which names the rows
// that belong to its session (the reference database keys the hand-off rows with it).
COMPRAS_DB_EXPORT void registerSessionKey(sqlite3 *handle);

// The ERP's routines: every row of norva.erp_routine (name, n_args, body) becomes an
// application function `name` with n_args arguments that runs body (one statement with
// ?1..?n) and returns the first column of its first row, or null. Nothing happens when the
// table does not exist. Must run after every open: functions vanish with the connection.
COMPRAS_DB_EXPORT void registerErpRoutines(sqlite3 *handle);

} // namespace db

namespace db {

// Finalizes the statements the routines keep prepared; the connection cannot close while
// any is alive. Call before closing the connection.
COMPRAS_DB_EXPORT void releaseErpRoutines(sqlite3 *handle);

} // namespace db
