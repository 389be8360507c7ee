#pragma once

#include <QColor>

namespace ui {

// The navy of tool-bar captions, glyphs and the preview's labels.
inline constexpr QColor Navy{0, 0, 128};

} // namespace ui
