#include "HeapTuning.h"

#include <malloc.h>
#include <sqlite3.h>

namespace {

// glibc's largest threshold for serving a block from the heap instead of its own mapping.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
constexpr int kTrimAbove = 256 * 1024 * 1024;
// Above what a month's summary takes, so that a short report keeps its temporary tables in
// memory and needs no room in the temporary folder; below a long one's. 2 MB took 2 MB more off
// a ten-year export, but sent even a month's temporary tables to files.
constexpr sqlite3_int64 kSqliteSoftLimit = sqlite3_int64{4} * 1024 * 1024;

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
