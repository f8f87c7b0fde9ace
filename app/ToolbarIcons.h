// The toolbar's small pictures, drawn in code so that they stay sharp at any
// screen scale.
#pragma once

#include <QIcon>

namespace k900 {

enum class ToolbarGlyph { New, Open, Save, Program, Print, AutoChannel, Undo, Redo };

QIcon ToolbarIcon(ToolbarGlyph glyph);

}  // namespace k900
