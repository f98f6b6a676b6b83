#pragma once
// VX_ActionDrawBarcode (tool id 36): a click outside a grip asks for the value in the text
// input dialog (preset "01") and places a new bar code there: an EAN-2 add-on, 8 mm high with
// a 0.5 mm narrow width and a 5 mm readable-text font, in the current pen, selected. Cancel
// creates nothing. A press on a grip transforms the selection; the right button returns to the
// Select tool. Keeps no state between clicks. Owned by the document's tool stack.
// User-interface thread.

#include "VX_ActionDrawEdit.h"

struct tagVXLOGFONT;
struct tagVXLOGBARCODE;

class VX_ActionDrawBarcode : public VX_ActionDrawEdit
{
public:
    VX_ActionDrawBarcode(CLumoraDoc* doc, CLumoraView* view);

    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;

    /// Cursor 322: a small bar code whose hot spot is its upper-left corner.
    void SetToolCursor() const;
    /// The readable text's font record of a new bar code.
    static tagVXLOGFONT NewBarcodeFont();
    /// The bar-code record of a new bar code.
    static tagVXLOGBARCODE NewBarcodeRecord();
};
