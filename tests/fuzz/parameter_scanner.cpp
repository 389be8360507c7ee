// The named-parameter scanner on arbitrary statements: every ":NAME" it finds becomes exactly
// one "?" and nothing else of the text changes.
#include "FuzzCheck.h"
#include "platform/db/ParameterScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = fuzzText(data, size);
    const db::ScannedSql scanned = db::scanNamedParameters(sql);
    const qsizetype markers = scanned.positional.count(QLatin1Char('?')) - sql.count(QLatin1Char('?'));
    FUZZ_CHECK(markers == scanned.occurrences.size(),
               QStringLiteral("%1 markers, %2 names in: %3").arg(markers).arg(scanned.occurrences.size()).arg(sql));
    qsizetype removed = 0;
    for (const QString &name : scanned.occurrences) {
        FUZZ_CHECK(!name.isEmpty() && !name.contains(QLatin1Char(':')), name);
        removed += name.size(); // ":NAME" became "?"
    }
    FUZZ_CHECK(scanned.positional.size() == sql.size() - removed, scanned.positional);
    // The rewritten text holds no name any more.
    FUZZ_CHECK(db::scanNamedParameters(scanned.positional).occurrences.isEmpty(), scanned.positional);
    return 0;
}
