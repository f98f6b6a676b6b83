#pragma once
// The tool-bar button images and the program's own icons, drawn as SVG files under
// resources/icons (compiled into the program) and rendered with Qt Svg: one file per command,
// drawn on a 16-pixel grid so it stays sharp at 16 and 24 pixels. A strip puts the images of a
// bar side by side for the true-colour filter chains.

#include <QColor>
#include <QIcon>
#include <QImage>

#include <vector>

/// The mask colour of every strip: RGB (236, 233, 216).
inline constexpr QRgb kToolBarMaskColour = 0xFFECE9D8;

/// The resource path of a command's image (":/icons/....svg"); empty when it has none.
QString ToolBarIconPath(unsigned commandId);
/// The command's image, size x size, on a transparent background; null when it has none.
QImage DrawToolBarIcon(unsigned commandId, int size);
/// The images of the commands side by side (separators, id 0, take no place), with their
/// alpha. Uncovered pixels hold the mask colour; a drawn pixel never does, so the filter chains
/// treat the two apart.
QImage DrawToolBarStrip(const std::vector<unsigned>& commandIds, int size);

/// A dialog's picture (":/icons/NAME.svg", drawn like the tool-bar images), size x size; null
/// when there is no such file.
QImage DrawPicture(const char* name, int size);

/// The program's window icon and the job document's icon, at the usual icon sizes.
QIcon ProgramIcon();
QIcon DocumentIcon();
