#pragma once

class GeneratedPipeline;

namespace report {
class Document;
}

// The two pieces of every text the engine makes again each time it draws a page: the value
// formatted by its picture, the text turned into a glyph run. Each is timed the way the engine
// makes it now (NumberPicture's short path, GlyphTable) and the general way kept as their
// reference (DisplayFormat::formatGenerally, PagePainter::glyphRun), over the same values and
// texts; the lines print both times and their ratio.
void timeTextPieces(const report::Document &doc, GeneratedPipeline &rows);
