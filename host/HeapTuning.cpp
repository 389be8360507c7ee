#include "HeapTuning.h"

#include <malloc.h>
#include <sqlite3.h>

namespace {

// glibc's largest threshold for serving a block from the heap instead of its own mapping.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
constexpr int kTrimAbove = 256 * 1024 * 1024;
// Low on purpose: SQLite's caches then reuse their own pages instead of taking new ones;
// 2 MB and 4 MB measured the same time, 2 MB the lower peak.
constexpr sqlite3_int64 kSqliteSoftLimit = 2 * 1024 * 1024;

} // namespace

bool HeapTuning::keepLargeBlocks()
{
    // Setting either threshold also stops glibc from moving them on its own.
    const bool mapped = mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, kTrimAbove) == 1;
    return mapped && trimmed;
}

void HeapTuning::boundSqliteMemory()
{
    sqlite3_soft_heap_limit64(kSqliteSoftLimit);
}
