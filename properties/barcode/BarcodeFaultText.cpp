/*
 * Turns the number of an encoding fault into a message from the string table, or hands back the
 * encoder's own text if there is none.
 */
#include "BarcodeFaultText.h"

#include <resources/Resource.h>

#include <Barcode.h>
#include <LanguageText.h>

QString BarcodeFaultText(int fault, const QString& encoderText)
{
    switch (static_cast<VX_BarcodeFault>(fault)) {
    case VX_BarcodeFault::Setting:
        return GetLanguageText(IDS_BARCODE_FAULT_SETTING);
    case VX_BarcodeFault::Empty:
        return GetLanguageText(IDS_BARCODE_FAULT_EMPTY);
    case VX_BarcodeFault::TooLong:
        return GetLanguageText(IDS_BARCODE_FAULT_TOO_LONG);
    case VX_BarcodeFault::InvalidData:
        return GetLanguageText(IDS_BARCODE_FAULT_INVALID_DATA);
    case VX_BarcodeFault::InvalidCheck:
        return GetLanguageText(IDS_BARCODE_FAULT_INVALID_CHECK);
    case VX_BarcodeFault::Encoder:
        return GetLanguageText(IDS_BARCODE_FAULT_ENCODER);
    // None and numbers outside the enumeration both end up at the return below the switch.
    case VX_BarcodeFault::None:
        break;
    }
    return encoderText;
}
