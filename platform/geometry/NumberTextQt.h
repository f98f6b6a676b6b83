#pragma once
// The locale-free number text of NumberText.h for QString callers.

#include <NumberText.h>

#include <QString>

/// FormatFixed as a QString.
QString FormatFixedQ(double v, int decimals = 6);
/// AtoF and AtoI of the text's UTF-8 form.
double AtoF(const QString& text);
int AtoI(const QString& text);
