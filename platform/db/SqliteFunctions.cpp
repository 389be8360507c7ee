/*
 * Adds application functions to an open SQLite connection: arithmetic, letter case,
 * connection-wide texts and stored routines. Each register function attaches callbacks to the
 * handle it is given, and data a callback needs travels as SQLite's user-data pointer, with a
 * destructor that frees it. Routines are also listed per handle in one process-wide map, which
 * lets releaseErpRoutines() finalize their kept statements before the connection closes. The
 * destructors then run with the close and take the routines out of the map.
 */
#include "SqliteFunctions.h"

#include "DecimalRound.h"
#include "LetterCase.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace db {

namespace {

void dround(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    // An integer has no decimals to lose, so it comes back unchanged and still an integer:
    // dround(7, 2) is 7, not 7.0, and large values skip the detour through double.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && decimals >= 0) {
        sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        return;
    }
    sqlite3_result_double(context, DecimalRound::round(sqlite3_value_double(argv[0]), decimals < 0 ? 0 : decimals));
}

void ddiv(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Both sides are read as double, so ddiv(7, 2) gives 3.5 where SQLite's own 7 / 2 gives 3.
    // Text that is not a number reads as 0 and, as the divisor, ends in the error below.
    const double divisor = sqlite3_value_double(argv[1]);
    if (divisor == 0.0) {
        sqlite3_result_error(context, "division by zero", -1);
        return;
    }
    sqlite3_result_double(context, sqlite3_value_double(argv[0]) / divisor);
}

void userName(sqlite3_context *context, int, sqlite3_value **)
{
    const auto *name = static_cast<const std::string *>(sqlite3_user_data(context));
    sqlite3_result_text(context, name->c_str(), int(name->size()), SQLITE_TRANSIENT);
}

void letterCase(sqlite3_context *context, sqlite3_value **argv, QString (*map)(const QString &))
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is fetched before its length because fetching may convert the value to UTF-8, and
    // the byte count must be that of the converted text.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray folded = map(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

void upperCase(sqlite3_context *context, int, sqlite3_value **argv)
{
    letterCase(context, argv, &LetterCase::upper);
}

void lowerCase(sqlite3_context *context, int, sqlite3_value **argv)
{
    letterCase(context, argv, &LetterCase::lower);
}

void sessionKey(sqlite3_context *context, int, sqlite3_value **)
{
    const auto *key = static_cast<const std::string *>(sqlite3_user_data(context));
    sqlite3_result_text(context, key->c_str(), int(key->size()), SQLITE_TRANSIENT);
}

struct Routine {
    sqlite3 *handle = nullptr;
    std::string body;
    sqlite3_stmt *prepared = nullptr; // reused between calls; released before close
    bool running = false;
};

std::map<sqlite3 *, std::vector<Routine *>> &routinesByHandle()
{
    static std::map<sqlite3 *, std::vector<Routine *>> routines;
    return routines;
}

void runRoutine(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *routine = static_cast<Routine *>(sqlite3_user_data(context));
    // The kept statement serves one call at a time; a routine reached again while it runs
    // (through another routine) prepares a statement of its own.
    sqlite3_stmt *statement = routine->running ? nullptr : routine->prepared;
    if (!statement) {
        if (sqlite3_prepare_v2(routine->handle, routine->body.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_result_error(context, sqlite3_errmsg(routine->handle), -1);
            return;
        }
        if (!routine->running && !routine->prepared)
            routine->prepared = statement;
    }
    // True for the shared statement, including one stored just above; a nested call's own
    // statement differs from it and is finalized at the end.
    const bool kept = statement == routine->prepared;
    if (kept)
        routine->running = true;
    // Arguments beyond the body's parameters are ignored, and parameters beyond the arguments stay
    // NULL because the bindings are cleared after each run.
    for (int i = 0; i < argc && i < sqlite3_bind_parameter_count(statement); ++i)
        sqlite3_bind_value(statement, i + 1, argv[i]);
    const int step = sqlite3_step(statement);
    if (step == SQLITE_ROW)
        sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    else if (step == SQLITE_DONE)
        sqlite3_result_null(context);
    else
        sqlite3_result_error(context, sqlite3_errmsg(routine->handle), -1);
    // The result or error text has already been copied into the context, so the row it came from
    // may go. The kept statement is then ready for its next call, with no old arguments bound.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (kept)
        routine->running = false;
    else
        sqlite3_finalize(statement);
}

// SQLite calls this when the function is replaced, when its registration fails or when the
// connection closes. After releaseErpRoutines() the prepared pointer is null, and finalizing null
// does nothing.
void destroyRoutine(void *data)
{
    auto *routine = static_cast<Routine *>(data);
    auto &list = routinesByHandle()[routine->handle];
    std::erase(list, routine);
    // An empty entry is dropped so that no key outlives its connection; a later one may get the
    // same address.
    if (list.empty())
        routinesByHandle().erase(routine->handle);
    sqlite3_finalize(routine->prepared);
    delete routine;
}

} // namespace

void registerArithmetic(sqlite3 *handle, const char *user)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(handle, "dround", 2, flags, nullptr, dround, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "dround", 1, flags, nullptr, dround, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ddiv", 2, flags, nullptr, ddiv, nullptr, nullptr, nullptr);
    // SQLite owns the string from here on and deletes it through the lambda. The function is not
    // marked deterministic, unlike the arithmetic ones.
    sqlite3_create_function_v2(handle, "norva_user", 0, SQLITE_UTF8, new std::string(user), userName, nullptr, nullptr,
                               [](void *p) { delete static_cast<std::string *>(p); });
}

void registerServerText(sqlite3 *handle)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(handle, "upper", 1, flags, nullptr, upperCase, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "lower", 1, flags, nullptr, lowerCase, nullptr, nullptr, nullptr);
    // The pragma keeps SQLite's own LIKE (and its use of indexes) with case-sensitive matching.
    sqlite3_exec(handle, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
}

void registerSessionKey(sqlite3 *handle)
{
    unsigned char random[16];
    sqlite3_randomness(int(sizeof random), random);
    auto *key = new std::string;
    // Each byte gives exactly two digits, 10 being written as 0a, so the sixteen bytes make a key
    // of 32 characters.
    for (const unsigned char byte : random) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        key->append(hex);
    }
    sqlite3_create_function_v2(handle, "norva_session_key", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, key, sessionKey, nullptr,
                               nullptr, [](void *p) { delete static_cast<std::string *>(p); });
}

void registerErpRoutines(sqlite3 *handle)
{
    sqlite3_stmt *list = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT name, n_args, body FROM norva.erp_routine", -1, &list, nullptr) != SQLITE_OK)
        return; // not an ERP database with routines: nothing to register
    while (sqlite3_step(list) == SQLITE_ROW) {
        auto *routine = new Routine;
        routine->handle = handle;
        // The body is copied because the column's text lasts only until the next step. It is not
        // compiled before its first call, so a body may use a routine registered later in this
        // loop, and a mistake in it shows only when it is called.
        routine->body = reinterpret_cast<const char *>(sqlite3_column_text(list, 2));
        const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(list, 0));
        // Listed before it is registered, because SQLite runs destroyRoutine even when the
        // registration fails, and that takes the routine out of this list and deletes it.
        routinesByHandle()[handle].push_back(routine);
        sqlite3_create_function_v2(handle, name, sqlite3_column_int(list, 1), SQLITE_UTF8, routine, runRoutine, nullptr,
                                   nullptr, destroyRoutine);
    }
    sqlite3_finalize(list);
}

// Only the statements go; the functions stay registered, and calling one again would prepare its
// statement anew. Run no routine between this call and the close.
void releaseErpRoutines(sqlite3 *handle)
{
    auto found = routinesByHandle().find(handle);
    if (found == routinesByHandle().end())
        return;
    for (Routine *routine : found->second) {
        sqlite3_finalize(routine->prepared);
        routine->prepared = nullptr;
    }
}

} // namespace db
