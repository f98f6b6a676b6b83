#pragma once
// VX_ActionDrawBarcode (tool id 36): places a new bar code from the value typed in the text
// input dialog (preset "01"), as VX_ActionPlaceText says: an EAN-2 add-on, 8 mm high with a
// 0.5 mm narrow width and a 5 mm readable-text font. User-interface thread.

#include "VX_ActionPlaceText.h"

struct tagVXLOGFONT;
struct tagVXLOGBARCODE;

class VX_ActionDrawBarcode : public VX_ActionPlaceText
{
public:
    VX_ActionDrawBarcode(CLumoraDoc* doc, CLumoraView* view);

    /// The readable text's font record of a new bar code.
    static tagVXLOGFONT NewBarcodeFont();
    /// The bar-code record of a new bar code.
    static tagVXLOGBARCODE NewBarcodeRecord();

protected:
    /// Cursor 322: a small bar code whose hot spot is its upper-left corner.
    QCursor ToolCursor() const override;
    QString PresetText() const override;
    std::unique_ptr<VX_Entity> MakeObject(const VX_Point& position, const QString& text) const override;
};
