#pragma once
// The colour chooser goes through AfxChooseColor, so that tests can answer it like message
// boxes. User-interface thread.

#include <QRgb>

#include <functional>

/// Gets the colour the chooser starts with; returns true with the chosen colour, false when
/// the user cancelled.
using ColorDialogAnswerer = std::function<bool(QRgb initial, QRgb& chosen)>;

/// Installs an answerer (empty: the real chooser again); returns the one it replaces.
ColorDialogAnswerer SetColorDialogAnswerer(ColorDialogAnswerer answerer);
/// True with chosen set when the user picked a colour.
bool AfxChooseColor(QRgb initial, QRgb& chosen);
