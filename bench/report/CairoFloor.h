#pragma once

#include <QString>

namespace report {
class Document;
}

// cairo's floor: the same pages' lines and glyph runs, made before the clock starts (glyph
// indices and positions from the same font files the engine's cairo device uses), drawn onto
// cairo's PDF surface with the calls that device makes. Times the drawing and writing alone.
struct FloorTime {
    qint64 wallMs;
    qint64 cpuMs; // the process's processor time
};
FloorTime cairoFloor(const report::Document &doc, const QString &file);
