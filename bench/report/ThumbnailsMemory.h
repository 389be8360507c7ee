#pragma once

#include <QtGlobal>

namespace report {
class Report;
}

// The preview of a long report read from the first page to the last: one page at a time with
// the miniatures panel closed or open (every page's miniature drawn as the panel follows the
// viewer), or as continuous pages at 25%, scrolled through a screenful at a time so that every
// page is painted. The peak memory of the runs is what the panel or the continuous view costs.
enum class PreviewView { Single, Thumbnails, Continuous };

struct ThumbnailsRun {
    int pages = 0;
    int visited = 0;     // pages the viewer was taken to, or screenfuls scrolled, after the layout
    qint64 drawings = 0; // miniatures drawn
    qint64 painted = 0;  // pages painted by the viewer's canvas
    qint64 ms = 0;
};

ThumbnailsRun previewReadThrough(report::Report &report, PreviewView view);
