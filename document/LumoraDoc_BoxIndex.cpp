// The box index of what the views draw. It is rebuilt rather than updated: a rebuild of
// 100,000 boxes takes a few milliseconds, and it happens only after a change, never for a pan
// or zoom. Besides the change paths' stale mark, a fingerprint of the order's ends catches
// objects added to or taken from the list directly.
#include "LumoraDoc.h"

#include <VX_ContainerEntity.h>

namespace {

struct Walk
{
    int plane;
    std::vector<const VX_Entity*>& entities;
    std::vector<VX_Entity*>& owners;
    std::vector<VX_BoxIndex::Item>& items;
};

/// `owner`: the object of the order the list's objects belong to; null for the order itself.
void Collect(const VX_EntityList& list, VX_Entity* owner, Walk& walk)
{
    // The list's nodes first, then the objects with a look ahead: the objects lie all over the
    // heap, and waiting for each in turn cost more than the rest of the build.
    std::vector<VX_Entity*> order(list.begin(), list.end());
    constexpr std::size_t ahead = 16;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + ahead < order.size()) {
            const char* next = reinterpret_cast<const char*>(order[k + ahead]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        VX_Entity* e = order[k];
        if (!e)
            continue;
        if (e->GetType() == EntityType::Group) {
            if (const auto* group = dynamic_cast<const VX_ContainerEntity*>(e))
                Collect(group->GetEntityList(), owner ? owner : e, walk);
            continue;
        }
        VX_Rect box;
        e->GetArrayBox(box);
        if (!box.IsValidVX_Rect())
            continue; // automation commands and empty objects have no place
        double h0, h1, v0, v1;
        box.GetPlaneRange(walk.plane, h0, h1, v0, v1);
        walk.items.push_back({h0, h1, v0, v1, static_cast<std::uint32_t>(walk.entities.size())});
        walk.entities.push_back(e);
        walk.owners.push_back(owner ? owner : e);
    }
}

} // namespace

void CLumoraDoc::CollectIndexItems(int plane, std::vector<const VX_Entity*>& entities,
                                   std::vector<VX_Entity*>& owners,
                                   std::vector<VX_BoxIndex::Item>& items) const
{
    entities.clear();
    owners.clear();
    items.clear();
    items.reserve(m_EntityList.size());
    entities.reserve(m_EntityList.size());
    owners.reserve(m_EntityList.size());
    Walk walk{plane, entities, owners, items};
    Collect(m_EntityList, nullptr, walk);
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

const VX_BoxIndex& CLumoraDoc::GetBoxIndex(int plane)
{
    PlaneIndex& p = m_BoxIndexes[plane == 1 || plane == 2 ? plane : 0];
    const std::uint64_t order = OrderFingerprint();
    if (p.generation != m_BoxIndexGeneration || order != p.order) {
        // The objects by rank are the same for every plane: a plane still current was built
        // from the same walk.
        std::vector<VX_BoxIndex::Item> items;
        CollectIndexItems(plane, m_IndexedEntities, m_IndexedOwners, items);
        p.index.Build(std::move(items));
        p.order = order;
        p.generation = m_BoxIndexGeneration;
    }
    return p.index;
}

void CLumoraDoc::ObjectsNear(int plane, const VX_Rect& area, std::vector<VX_Entity*>& objects)
{
    objects.clear();
    GetBoxIndex(plane).Query(area, m_NearRanks);
    // Ranks ascend in job order and a group's members are neighbours in it.
    for (const std::uint32_t rank : m_NearRanks) {
        VX_Entity* owner = m_IndexedOwners[rank];
        if (objects.empty() || objects.back() != owner)
            objects.push_back(owner);
    }
}

bool CLumoraDoc::BoxIndexMatchesWalk()
{
    for (int plane = 0; plane < 3; ++plane) {
        const VX_BoxIndex& index = GetBoxIndex(plane);
        std::vector<const VX_Entity*> entities;
        std::vector<VX_Entity*> owners;
        std::vector<VX_BoxIndex::Item> items;
        CollectIndexItems(plane, entities, owners, items);
        if (entities != m_IndexedEntities || owners != m_IndexedOwners || index.Size() != items.size())
            return false;
        // Every object is found by its own box, and the whole plane finds all of them.
        std::vector<std::uint32_t> hits;
        for (const VX_BoxIndex::Item& i : items) {
            index.Query(VX_Rect(i.xmin, i.xmax, i.ymin, i.ymax), hits);
            if (!std::binary_search(hits.begin(), hits.end(), i.rank))
                return false;
        }
        index.Query(VX_Rect(-1e300, 1e300, -1e300, 1e300), hits);
        if (hits.size() != items.size())
            return false;
    }
    return true;
}
