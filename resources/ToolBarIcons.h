#pragma once
// The tool-bar button images, drawn with QPainter (our own simple art): one image per command,
// clear at 16 and 24 pixels. A strip puts the images of a bar side by side on the mask colour,
// as the true-colour filter chains expect.

#include <QColor>
#include <QImage>

#include <vector>

/// The mask colour of every strip: RGB (236, 233, 216).
inline constexpr QRgb kToolBarMaskColour = 0xFFECE9D8;

/// One button image of size x size on the mask colour.
QImage DrawToolBarIcon(unsigned commandId, int size);
/// The images of the commands side by side (separators, id 0, take no place).
QImage DrawToolBarStrip(const std::vector<unsigned>& commandIds, int size);
