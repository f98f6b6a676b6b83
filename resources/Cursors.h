#pragma once
// The program's own cursors, drawn from SVG text (our own art): 32 x 32, two colours, the hot
// spot at the top-left corner.

#include <QCursor>

enum CursorId : unsigned
{
    IDC_CURSOR_PAN = 281,      ///< an open hand
    IDC_CURSOR_ZOOM_IN = 282,  ///< a magnifier with a plus sign
    IDC_CURSOR_ZOOM_OUT = 283, ///< a magnifier with a minus sign
    // Node editing.
    IDC_CURSOR_NODE = 194,       ///< a black arrow
    IDC_CURSOR_NODE_CURVE = 195, ///< the arrow with a small wave
    IDC_CURSOR_NODE_MOVE = 196,  ///< the arrow with a small four-way cross
};

/// The cursor of the id; the arrow for an id without one. Needs the GUI application.
QCursor LoadProgramCursor(unsigned id);
