/*
 * Gets a colour from the installed answerer, or from Qt's dialog while none is installed.
 */
#include "ColorDialog.h"

#include <QApplication>
#include <QColorDialog>

namespace {

ColorDialogAnswerer& answerer()
{
    // Built on first use, so an answerer can be installed even during static initialisation.
    static ColorDialogAnswerer a;
    return a;
}

} // namespace

ColorDialogAnswerer SetColorDialogAnswerer(ColorDialogAnswerer a)
{
    ColorDialogAnswerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}

bool AfxChooseColor(QRgb initial, QRgb& chosen)
{
    if (answerer())
        return answerer()(initial, chosen);
    const QColor colour = QColorDialog::getColor(QColor::fromRgb(initial), QApplication::activeWindow());
    // Qt returns an invalid colour on cancel; `chosen` then keeps its value.
    if (!colour.isValid())
        return false;
    chosen = colour.rgb();
    return true;
}
