// The objects of a run judged before anything is sent: marking half a job and then finding a
// code that cannot be encoded, or a bitmap too large to resample, would spoil the workpiece.
#include "MarkEngine.h"

#include <Raster.h>
#include <VX_Barcode.h>
#include <VX_ContainerEntity.h>
#include <VX_Dib.h>
#include <VX_LayerManager.h>

#include <string>

namespace {

/// The name the operator gave it, else its place in the job ("#3").
QString ObjectName(const VX_Entity& e, std::size_t index)
{
    return e.GetEntityName().isEmpty() ? QStringLiteral("#%1").arg(index + 1) : e.GetEntityName();
}

bool GridTooLarge(const VX_Dib& bitmap, const std::vector<MarkParameters>& pens)
{
    const QImage& image = bitmap.GetImage();
    if (image.isNull())
        return false;
    const int pen = bitmap.GetLayerID();
    int dpi = pen >= 0 && pen < static_cast<int>(pens.size()) ? pens[std::size_t(pen)].m_dpi : 0;
    const double sourceDpi = bitmap.GetDPI() > 0.0 ? bitmap.GetDPI() : 300.0;
    const double markDpi = dpi > 0 ? dpi : sourceDpi;
    const std::array<std::int64_t, 2> grid = Raster::GridSize(
        image.width(), image.height(), Raster::Placement{bitmap.GetPlacement(), 25.4 / sourceDpi}, markDpi);
    return !Raster::SizeProblem(grid[0], grid[1]).empty();
}

} // namespace

bool CMarkEngine::CheckMarkableObjects(const VX_EntityList& list)
{
    // The first fault found is reported; members of groups are named by their group's place.
    std::function<bool(const VX_Entity&, std::size_t)> check = [&](const VX_Entity& e, std::size_t index) {
        if (const auto* code = dynamic_cast<const VX_Barcode*>(&e)) {
            if (!code->GetEncodeError().isEmpty()) {
                Message(MarkMessage::BarcodeNotEncodable,
                        {ObjectName(e, index), code->GetEncodeError(), code->GetCodeTypeName(),
                         QString::number(code->GetEncodeFault())});
                return false;
            }
        } else if (const auto* bitmap = dynamic_cast<const VX_Dib*>(&e)) {
            if (GridTooLarge(*bitmap, m_PenParams)) {
                Message(MarkMessage::BitmapTooLarge, {ObjectName(e, index)});
                return false;
            }
        } else if (const auto* group = dynamic_cast<const VX_ContainerEntity*>(&e)) {
            for (const VX_Entity* member : group->GetEntityList())
                if (!check(*member, index))
                    return false;
        }
        return true;
    };
    std::size_t index = 0;
    for (const VX_Entity* e : list) {
        if (e && !check(*e, index))
            return false;
        ++index;
    }
    return true;
}
