#pragma once

#include <QtGlobal>

namespace report {
class Report;
}

// The preview of a long report read from the first page to the last, with the miniatures
// panel open (every page's miniature drawn as the panel follows the viewer) or closed (the
// same pages shown); the peak memory of the two runs is what the panel costs.
struct ThumbnailsRun {
    int pages = 0;
    int visited = 0;     // pages the viewer was taken to after the layout
    qint64 drawings = 0; // miniatures drawn
    qint64 ms = 0;
};

ThumbnailsRun previewWithThumbnails(report::Report &report, bool open);
