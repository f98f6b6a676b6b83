// The box index of what the views draw. It is rebuilt rather than updated: a rebuild of
// 100,000 boxes takes a few milliseconds, and it happens only after a change, never for a pan
// or zoom. Besides the change paths' stale mark, a fingerprint of the order's ends catches
// objects added to or taken from the list directly.
#include "LumoraDoc.h"

#include <VX_ContainerEntity.h>

namespace {

void Collect(const VX_EntityList& list, std::vector<const VX_Entity*>& entities,
             std::vector<VX_BoxIndex::Item>& items)
{
    // The list's nodes first, then the objects with a look ahead: the objects lie all over the
    // heap, and waiting for each in turn cost more than the rest of the build.
    std::vector<const VX_Entity*> order(list.begin(), list.end());
    constexpr std::size_t ahead = 16;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + ahead < order.size()) {
            const char* next = reinterpret_cast<const char*>(order[k + ahead]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        const VX_Entity* e = order[k];
        if (!e)
            continue;
        if (e->GetType() == EntityType::Group) {
            if (const auto* group = dynamic_cast<const VX_ContainerEntity*>(e))
                Collect(group->GetEntityList(), entities, items);
            continue;
        }
        VX_Rect box;
        e->GetArrayBox(box);
        if (!box.IsValidVX_Rect())
            continue; // automation commands and empty objects have no place
        items.push_back(
            {box.xmin, box.xmax, box.ymin, box.ymax, static_cast<std::uint32_t>(entities.size())});
        entities.push_back(e);
    }
}

} // namespace

void CLumoraDoc::CollectIndexItems(std::vector<const VX_Entity*>& entities,
                                   std::vector<VX_BoxIndex::Item>& items) const
{
    entities.clear();
    items.clear();
    items.reserve(m_EntityList.size());
    entities.reserve(m_EntityList.size());
    Collect(m_EntityList, entities, items);
}

std::uint64_t CLumoraDoc::OrderFingerprint() const
{
    // Every redraw asks: walking the whole list here cost more than the drawing of a close
    // view. The ends and the length catch objects added or removed behind the change paths'
    // backs; a reorder goes through them.
    std::uint64_t h = 1469598103934665603ull ^ m_EntityList.size();
    if (!m_EntityList.empty()) {
        h = (h ^ reinterpret_cast<std::uintptr_t>(m_EntityList.front())) * 1099511628211ull;
        h = (h ^ reinterpret_cast<std::uintptr_t>(m_EntityList.back())) * 1099511628211ull;
    }
    return h;
}

const VX_BoxIndex& CLumoraDoc::GetBoxIndex()
{
    const std::uint64_t order = OrderFingerprint();
    if (m_BoxIndexStale || order != m_BoxIndexOrder) {
        std::vector<VX_BoxIndex::Item> items;
        CollectIndexItems(m_IndexedEntities, items);
        m_BoxIndex.Build(std::move(items));
        m_BoxIndexOrder = order;
        m_BoxIndexStale = false;
    }
    return m_BoxIndex;
}

bool CLumoraDoc::BoxIndexMatchesWalk()
{
    const VX_BoxIndex& index = GetBoxIndex();
    std::vector<const VX_Entity*> entities;
    std::vector<VX_BoxIndex::Item> items;
    CollectIndexItems(entities, items);
    if (entities != m_IndexedEntities || index.Size() != items.size())
        return false;
    // Every object is found by its own box, and the whole plane finds all of them.
    std::vector<std::uint32_t> hits;
    for (const VX_BoxIndex::Item& i : items) {
        index.Query(VX_Rect(i.xmin, i.xmax, i.ymin, i.ymax), hits);
        if (!std::binary_search(hits.begin(), hits.end(), i.rank))
            return false;
    }
    index.Query(VX_Rect(-1e300, 1e300, -1e300, 1e300), hits);
    return hits.size() == items.size();
}
