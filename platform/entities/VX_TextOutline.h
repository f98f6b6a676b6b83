#pragma once
// The laid-out outline a text object caches: the glyph paths from the text engine in the
// text's local millimetres, kept as Bezier nodes so that every chord tolerance flattens them
// exactly and conversion to curves loses nothing. Shared immutably between copies of a text.
// Private to the entities: it carries the engine's types.

#include "VX_Text.h"

#include <Glyphs.h>

#include <memory>

struct VX_TextOutline
{
    Glyphs::PathList paths; ///< local mm
    VX_PolylineList guide;  ///< local mm: the arc or base line shown in the editor, never marked
    VX_Rect frame;          ///< local box of the glyphs, or the one-character frame of an empty text
};

/// The engine's font values of a font record; SHX and ZGF faces are looked up in the
/// program's "shx" and "zgf" folders.
Glyphs::Font VX_ToGlyphFont(const tagVXLOGFONT& font);
/// Takes a layout over: its messages and a refusal go to the log, and the paths are mapped by
/// `toLocal` (from where the layout was made into the text's local frame).
std::shared_ptr<const VX_TextOutline> VX_MakeTextOutline(Glyphs::Result&& result, const VX_Matrix& toLocal);
