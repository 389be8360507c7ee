#include "HeapTuning.h"

#include <malloc.h>

namespace {

// glibc's largest threshold for serving a block from the heap instead of its own mapping.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
constexpr int kTrimAbove = 256 * 1024 * 1024;

} // namespace

bool HeapTuning::keepLargeBlocks()
{
    // Setting either threshold also stops glibc from moving them on its own.
    const bool mapped = mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, kTrimAbove) == 1;
    return mapped && trimmed;
}
