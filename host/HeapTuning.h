#pragma once

// The memory settings a host that writes long reports wants, for the whole process: the C
// library's allocator and SQLite's. A module never changes them, as they belong to the process
// and to every library in it.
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

    // SQLite gives each temporary b-tree of a statement (a materialized WITH table, a window's
    // rows, an automatic index, a DISTINCT) a page cache of its own of up to 2,000 KB, whatever
    // the connection's cache_size says; the report's statement has more than ten open at once
    // (its WITH tables, DISTINCTs, automatic indexes, windows' rows), 11 MB of a ten-year
    // export's peak. Under a soft heap limit for SQLite those caches keep few pages and the rest
    // lives in SQLite's temporary files (the system's file cache), at no cost in time measured;
    // SQLite never fails an allocation for it. The limit is SQLite's for the whole process, so
    // it is the host's to set, once, before any statement.
    static void boundSqliteMemory();
};
