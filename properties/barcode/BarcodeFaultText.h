#pragma once
// The reason a bar code cannot be encoded, in the interface's language: the encoder's own text
// is English, so the kind of the reason is worded from the string table.

#include <QString>

/// `fault` as VX_Barcode::GetEncodeFault gives it; `encoderText` is shown for a kind of no
/// wording of its own.
QString BarcodeFaultText(int fault, const QString& encoderText);
