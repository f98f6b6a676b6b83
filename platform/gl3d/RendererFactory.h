#pragma once
// Where the 3-D view gets its renderer: OpenGL when a 3.3 context can be made, otherwise none
// and the reason. Tests put their own factory in (a recording renderer, or none at all).
// User-interface thread.

#include <VX_Opengl.h>

#include <QString>

#include <functional>
#include <memory>

using RendererFactory = std::function<std::unique_ptr<VX_Opengl>(QString& whyNot)>;

/// A renderer from the factory in force; null with the reason when none can be made.
std::unique_ptr<VX_Opengl> CreateRenderer(QString& whyNot);
/// Puts a factory in force (an empty one restores OpenGL's); gives the one it replaces.
RendererFactory SetRendererFactory(RendererFactory factory);
