#pragma once
// What the OpenGL tests share: Mesa's driver kept loaded to the end of the process, and a
// renderer or the reason why none can be made (the tests then skip).

#include <GlRenderer.h>
#include <TestApplication.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

namespace GlTest {

/// Mesa's GLX and DRI libraries, unloaded when the last context goes, leave 112 bytes that
/// LeakSanitizer can no longer place; loaded once more and never unloaded, they stay.
inline void KeepMesaLoaded()
{
    static const bool kept = [] {
        const char* libraries[] = {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                   "/usr/lib/dri/swrast_dri.so"};
        for (const char* library : libraries)
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)kept;
}

/// The application, then a renderer of width × height; null with the reason when there is none.
inline std::unique_ptr<CGlRenderer> MakeRenderer(int width, int height, QString& whyNot)
{
    KeepMesaLoaded();
    EnsureApplication();
    std::unique_ptr<CGlRenderer> r = CGlRenderer::Create(whyNot);
    if (r)
        r->GLResize(width, height);
    return r;
}

} // namespace GlTest
