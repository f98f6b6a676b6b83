/*
 * Hands out the view's renderer through one process-wide factory slot: SetRendererFactory swaps
 * what it holds, and CreateRenderer calls it, or falls back to OpenGL while the slot is empty.
 */
#include "RendererFactory.h"

#include "GlRenderer.h"

namespace {
std::unique_ptr<VX_Opengl> OpenGlRenderer(QString& whyNot)
{
    return CGlRenderer::Create(whyNot);
}

RendererFactory& Factory()
{
    static RendererFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<VX_Opengl> CreateRenderer(QString& whyNot)
{
    return Factory() ? Factory()(whyNot) : OpenGlRenderer(whyNot);
}

RendererFactory SetRendererFactory(RendererFactory factory)
{
    RendererFactory old = std::move(Factory());
    Factory() = std::move(factory);
    return old;
}
