#pragma once
// Ids the document answers or sends itself: its editing commands and its update hint. The
// resource header includes them, so every other part sees them with the other ids.

// --- commands the document handles ---
enum DocumentCommandId : unsigned
{
    ID_ARRANGE_MIRROR_V = 32798,
    ID_ARRANGE_MIRROR_H = 32799,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
};

/// Update hint: the job changed; the data is the VX_Rect to repaint.
inline constexpr long HINT_DOCUMENT_CHANGED = 45;
