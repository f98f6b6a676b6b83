#include "VX_EntityState.h"

#include <utility>

VX_EntityState::VX_EntityState(const VX_Entity& live) : m_saved(VX_MakeClone(live)) {}

void VX_EntityState::Exchange(VX_Entity& live)
{
    // Whether the object is selected belongs to the document's selection, not to its state.
    const bool selected = live.IsSelected();
    VX_ClonePtr present = VX_MakeClone(live);
    live.CopyFrom(*m_saved);
    live.SetSelected(selected);
    m_saved = std::move(present);
}
