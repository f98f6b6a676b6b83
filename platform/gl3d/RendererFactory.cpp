#include "RendererFactory.h"

namespace {
std::unique_ptr<VX_Opengl> NoRenderer(QString& whyNot)
{
    whyNot = QStringLiteral("OpenGL rendering is not built.");
    return nullptr;
}

RendererFactory& Factory()
{
    static RendererFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<VX_Opengl> CreateRenderer(QString& whyNot)
{
    return Factory() ? Factory()(whyNot) : NoRenderer(whyNot);
}

RendererFactory SetRendererFactory(RendererFactory factory)
{
    RendererFactory old = std::move(Factory());
    Factory() = std::move(factory);
    return old;
}
