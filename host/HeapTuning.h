#pragma once

// The allocator settings a host that writes long PDFs wants, for the whole process; a module
// never changes them, as they belong to the process and to every library in it.
//
// Qt's PDF writer compresses each page's content through a 10 MB buffer, allocated and freed
// page after page. With glibc's defaults that block is above the threshold where the heap is
// given back to the system, so every page grows the heap and trims it again (a system call and
// fresh zeroed pages each time). Keeping blocks of up to 32 MB on the heap and trimming only
// past 256 MB free lets the same memory serve every page; the peak does not grow, since one
// page's buffer is freed before the next is taken.
class HeapTuning {
public:
    // Call first thing in main(), before any thread starts. Returns false when the C library
    // refused a setting (not glibc's allocator); the process then runs with its defaults.
    static bool keepLargeBlocks();
};
