// The scene-file reader with arbitrary bytes: it must refuse or read, never crash or hang; what
// it reads must write back to bytes that read the same, and its regions must build and answer.
#include <Part.h>
#include <SurfaceRegion.h>
#include <SurfaceWrapper.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::unique_ptr<CPart> part = CPart::ReadScene(bytes, QStringLiteral("fuzz"), error);
    if (!part)
        return 0;
    const QByteArray again = part->SceneBytes();
    const std::unique_ptr<CPart> back = CPart::ReadScene(again, QStringLiteral("again"), error);
    if (!back || back->SceneBytes() != again)
        std::abort();
    CSurfaceWrapper wrapper;
    wrapper.SetPart(part.get());
    wrapper.BuildRegions(VX_Rect(-50, 50, -50, 50));
    for (const auto& region : wrapper.GetRegions()) {
        (void)region->IsSegmentOver(VX_Point(-60, -10), VX_Point(60, 10));
        (void)region->IsSegmentOver(VX_Point(1, 2), VX_Point(1, 2));
    }
    return 0;
}
