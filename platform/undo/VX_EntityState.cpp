#include "VX_EntityState.h"

#include "VX_FillData.h"

#include <utility>

namespace {

template <typename Entity> constexpr bool kHasCopyFrom = requires(Entity& live, const Entity& source)
{
    live.CopyFrom(source);
};

// Puts the base record of `source` into `live`; the kind's own data stays as it is.
[[maybe_unused]] void CopyBaseRecord(VX_Entity& live, const VX_Entity& source)
{
    live.SetId(source.GetId());
    live.SetEntityName(source.GetEntityName());
    live.SetLayer(source.GetLayerID(), source.GetColor());
    if (live.IsLocked() != source.IsLocked())
        live.SetLock(source.IsLocked());
    live.SetAlignType(source.GetAlignType());
    int columns = 1, rows = 1;
    double dx = 0.0, dy = 0.0;
    source.GetArrayInfo(columns, rows, dx, dy);
    live.SetArrayInfo(columns, rows, dx, dy);
    if (!live.IsContainer())
        live.SetMarkMode(source.GetMarkMode());
    for (int i = 0; i < VX_FillCount; ++i) {
        const VX_Entity::FillSlot* from = source.GetFillSlot(i);
        const VX_Entity::FillSlot* present = std::as_const(live).GetFillSlot(i);
        if (!from && !present)
            continue; // neither has fills: leave them unallocated
        if (VX_Entity::FillSlot* to = live.GetFillSlot(i))
            *to = from ? *from : VX_Entity::FillSlot();
    }
    live.SetRotateBasePt(source.GetRotateBasePt());
    live.CalculateBorder();
}

template <typename Entity> void Restore(Entity& live, const Entity& source)
{
    if constexpr (kHasCopyFrom<Entity>)
        live.CopyFrom(source);
    else
        CopyBaseRecord(live, source);
}

} // namespace

VX_EntityState::VX_EntityState(const VX_Entity& live) : m_saved(VX_MakeClone(live)) {}

void VX_EntityState::Exchange(VX_Entity& live)
{
    // Whether the object is selected belongs to the document's selection, not to its state.
    const bool selected = live.IsSelected();
    VX_ClonePtr present = VX_MakeClone(live);
    Restore(live, *m_saved);
    live.SetSelected(selected);
    m_saved = std::move(present);
}

bool VX_EntityState::RestoresWholeState()
{
    return kHasCopyFrom<VX_Entity>;
}
