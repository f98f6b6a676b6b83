// The box index of what the views draw. A full build walks the order; the change paths note
// the objects they change, remove or append, and the next use of the index updates it for those
// alone, so that an edit of one object of a million costs microseconds. A change of order, of
// many objects or one the notes cannot follow builds it anew. Besides the notes, a fingerprint
// of the order's ends and its length catches objects added to or taken from the list directly.
#include "LumoraDoc.h"

#include <ParallelRanges.h>
#include <VX_ContainerEntity.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_map>

namespace {

struct Walk
{
    int plane;
    std::vector<const VX_Entity*>& entities;
    std::vector<VX_Entity*>& owners;
    std::vector<VX_BoxIndex::Item>& items;
};

const VX_ContainerEntity* AsGroup(const VX_Entity* e)
{
    return e->GetType() == EntityType::Group ? dynamic_cast<const VX_ContainerEntity*>(e) : nullptr;
}

/// The plane box of a member that is no group into `item` (its rank left for the caller);
/// false for a group (`group` set) or an object without a place (automation commands, empty
/// objects).
bool FetchBox(const VX_Entity* e, int plane, VX_BoxIndex::Item& item, const VX_ContainerEntity*& group)
{
    group = e ? AsGroup(e) : nullptr;
    if (!e || group)
        return false;
    VX_Rect box;
    e->GetArrayBox(box);
    if (!box.IsValidVX_Rect())
        return false;
    box.GetPlaneRange(plane, item.xmin, item.xmax, item.ymin, item.ymax);
    return true;
}

void Add(Walk& walk, const VX_BoxIndex::Item& item, VX_Entity* e, VX_Entity* owner)
{
    walk.items.push_back(
        {item.xmin, item.xmax, item.ymin, item.ymax, static_cast<std::uint32_t>(walk.entities.size())});
    walk.entities.push_back(e);
    walk.owners.push_back(owner ? owner : e);
}

/// Below this many objects a list's boxes are read on one thread.
constexpr std::size_t kFetchPerThread = 65536;
/// The walk of a large list hands its objects to the readers of their boxes this many at once.
constexpr std::size_t kHandOver = 8192;

void Collect(const VX_EntityList& list, VX_Entity* owner, Walk& walk);

/// The objects lie all over the heap, and waiting for each in turn cost more than the rest of
/// the build: each is asked for well before it is read (of order[k, to)).
void AskAhead(VX_Entity* const* order, std::size_t k, std::size_t to)
{
    constexpr std::size_t ahead = 16;
    if (k + ahead < to) {
        const char* next = reinterpret_cast<const char*>(order[k + ahead]);
        __builtin_prefetch(next);
        __builtin_prefetch(next + 64);
    }
}

/// The objects `order[from, to)`, one after another.
void CollectInTurn(VX_Entity* const* order, std::size_t from, std::size_t to, VX_Entity* owner, Walk& walk)
{
    for (std::size_t k = from; k < to; ++k) {
        AskAhead(order, k, to);
        VX_Entity* e = order[k];
        VX_BoxIndex::Item item{};
        const VX_ContainerEntity* group = nullptr;
        if (FetchBox(e, walk.plane, item, group))
            Add(walk, item, e, owner);
        else if (group)
            Collect(group->GetEntityList(), owner ? owner : e, walk);
    }
}

/// A large list: two threads walk its nodes, from either end to the middle, while the others
/// read the boxes of the objects they have passed, each into the item the object gets if every
/// object before it has a box (the usual case, which then needs nothing more). Otherwise the
/// items are packed down in order from the first object without a box, and from the first
/// group on the rest of the list goes in turn.
void CollectOnThreads(const VX_EntityList& list, VX_Entity* owner, Walk& walk)
{
    const std::size_t n = list.size(), base = walk.items.size();
    auto order = std::make_unique_for_overwrite<VX_Entity*[]>(n);
    const std::size_t runs = (n + kHandOver - 1) / kHandOver;
    auto kind = std::make_unique_for_overwrite<unsigned char[]>(n); // 0 no place, 1 a box, 2 a group
    std::vector<unsigned char> whole(runs);                         // a run whose objects all have a box
    const std::size_t parts = RangeCount(n, kFetchPerThread, 8);
    // order[0, front) and order[n - back, n) are walked; the walks meet at `middle`.
    const std::size_t middle = parts > 1 ? n / 2 : n;
    std::atomic<std::size_t> front{0}, back{0}, next{0};
    std::atomic<bool> sized{false};
    bool noRoom = false;
    const auto waitFor = [](std::atomic<std::size_t>& walked, std::size_t count) {
        for (std::size_t w; (w = walked.load(std::memory_order_acquire)) < count;)
            walked.wait(w, std::memory_order_acquire);
    };
    const auto read = [&] {
        sized.wait(false, std::memory_order_acquire);
        if (noRoom)
            return;
        // The runs in the order the walks reach them: the first, the last, the second...
        for (std::size_t claim; (claim = next.fetch_add(1, std::memory_order_relaxed)) < runs;) {
            const std::size_t run = claim % 2 == 0 ? claim / 2 : runs - 1 - claim / 2;
            const std::size_t from = run * kHandOver, to = std::min(n, from + kHandOver);
            if (from < middle)
                waitFor(front, std::min(to, middle));
            if (to > middle)
                waitFor(back, n - std::max(from, middle));
            bool all = true;
            for (std::size_t k = from; k < to; ++k) {
                AskAhead(order.get(), k, to);
                VX_Entity* e = order[k];
                VX_BoxIndex::Item& item = walk.items[base + k];
                const VX_ContainerEntity* group = nullptr;
                kind[k] = FetchBox(e, walk.plane, item, group) ? 1 : group ? 2 : 0;
                all = all && kind[k] == 1;
                item.rank = static_cast<std::uint32_t>(base + k);
                walk.entities[base + k] = e;
                walk.owners[base + k] = owner ? owner : e;
            }
            whole[run] = all;
        }
    };
    const auto publish = [](std::atomic<std::size_t>& walked, std::size_t count) {
        walked.store(count, std::memory_order_release);
        walked.notify_all();
    };
    const auto size = [&] {
        // The room for every object's item, beside the walks. Without it the readers end at
        // once and the error is thrown when all have.
        try {
            walk.items.resize(base + n);
            walk.entities.resize(base + n);
            walk.owners.resize(base + n);
        } catch (...) {
            noRoom = true;
            sized.store(true, std::memory_order_release);
            sized.notify_all();
            throw;
        }
        sized.store(true, std::memory_order_release);
        sized.notify_all();
    };
    ForEachPart(parts, [&](std::size_t part) {
        if (part == 0) {
            auto it = list.begin();
            for (std::size_t k = 0; k < middle;) {
                order[k++] = *it++;
                if (k % kHandOver == 0)
                    publish(front, k);
            }
            publish(front, middle);
            if (parts == 1)
                size();
        } else if (part == 1) {
            if (parts == 2)
                size();
            auto it = list.rbegin();
            for (std::size_t b = 0; b < n - middle;) {
                order[n - 1 - b++] = *it++;
                if ((n - b) % kHandOver == 0) // where a run starts
                    publish(back, b);
            }
            publish(back, n - middle);
        } else if (part == 2) {
            size();
        }
        read();
    });
    const std::size_t firstPartial =
        static_cast<std::size_t>(std::find(whole.begin(), whole.end(), 0) - whole.begin());
    if (firstPartial == runs)
        return;
    std::size_t k = firstPartial * kHandOver;
    while (kind[k] == 1)
        ++k;
    std::size_t kept = base + k;
    for (; k < n && kind[k] != 2; ++k) {
        if (kind[k] == 1) {
            walk.items[kept] = walk.items[base + k];
            walk.items[kept].rank = static_cast<std::uint32_t>(kept);
            walk.entities[kept] = walk.entities[base + k];
            walk.owners[kept] = walk.owners[base + k];
            ++kept;
        }
    }
    walk.items.resize(kept);
    walk.entities.resize(kept);
    walk.owners.resize(kept);
    CollectInTurn(order.get(), k, n, owner, walk);
}

/// `owner`: the object of the order the list's objects belong to; null for the order itself.
void Collect(const VX_EntityList& list, VX_Entity* owner, Walk& walk)
{
    if (list.size() >= 2 * kFetchPerThread) {
        CollectOnThreads(list, owner, walk);
        return;
    }
    std::vector<VX_Entity*> order;
    order.reserve(list.size()); // one walk of the nodes (the range constructor counts them first)
    for (VX_Entity* e : list)
        order.push_back(e);
    CollectInTurn(order.data(), 0, order.size(), owner, walk);
}

/// What a walk of the order gives for one object: itself, or a group's members in order.
struct Leaf
{
    const VX_Entity* entity;
    VX_Rect box;
};
void CollectLeaves(const VX_Entity* e, std::vector<Leaf>& leaves)
{
    if (!e)
        return;
    if (const VX_ContainerEntity* group = AsGroup(e)) {
        for (const VX_Entity* member : group->GetEntityList())
            CollectLeaves(member, leaves);
        return;
    }
    VX_Rect box;
    e->GetArrayBox(box);
    if (box.IsValidVX_Rect())
        leaves.push_back({e, box});
}

/// Whether the indexed object is `object` or lies inside it.
bool Within(const VX_Entity* e, const VX_Entity* object)
{
    for (int depth = 0; e && depth < 64; ++depth, e = e->GetParent())
        if (e == object)
            return true;
    return false;
}

/// The last edit's changed objects are read again at every use of the index while they are
/// few: a tool may go on changing the object it noted (a path being drawn, a node edit).
constexpr std::size_t kKeptRanks = 4096;
/// Up to this many objects are found by their boxes; more by one pass over the ranks.
constexpr std::size_t kFoundByBox = 64;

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

void CLumoraDoc::InvalidateBoxIndex()
{
    m_IndexRanksValid = false;
    m_IndexEdits.clear();
}

void CLumoraDoc::RebuildIndex(int plane)
{
    std::vector<VX_BoxIndex::Item> items = m_BoxIndexes[plane].index.TakeItems();
    for (PlaneIndex& p : m_BoxIndexes)
        if (p.index.Size() > 0 && items.capacity() == 0)
            items = p.index.TakeItems();
    CollectIndexItems(plane, m_IndexedEntities, m_IndexedOwners, items);
    for (PlaneIndex& p : m_BoxIndexes) {
        p.index.Clear();
        p.current = false;
    }
    m_BoxIndexes[plane].index.Build(std::move(items));
    m_BoxIndexes[plane].current = true;
    m_IndexRanksValid = true;
    m_IndexedOrderSize = m_EntityList.size();
    m_IndexedOrder = OrderFingerprint();
    m_IndexHoles = 0;
    m_IndexEdits.clear();
}

void CLumoraDoc::BuildIndexPlane(int plane)
{
    std::vector<VX_BoxIndex::Item> items = m_BoxIndexes[plane].index.TakeItems();
    items.reserve(m_IndexedEntities.size());
    for (std::size_t r = 0; r < m_IndexedEntities.size(); ++r) {
        if (!m_IndexedEntities[r])
            continue;
        VX_Rect box;
        m_IndexedEntities[r]->GetArrayBox(box);
        double h0, h1, v0, v1;
        box.GetPlaneRange(plane, h0, h1, v0, v1);
        items.push_back({h0, h1, v0, v1, static_cast<std::uint32_t>(r)});
    }
    m_BoxIndexes[plane].index.Build(std::move(items));
    m_BoxIndexes[plane].current = true;
}

bool CLumoraDoc::ApplyIndexEdits()
{
    std::size_t size = m_IndexedOrderSize;
    bool orderEdited = false;
    std::vector<Leaf> leaves;
    const auto update = [&](std::uint32_t rank, const VX_Rect* box) {
        for (int plane = 0; plane < 3; ++plane) {
            VX_BoxIndex& index = m_BoxIndexes[plane].index;
            if (!m_BoxIndexes[plane].current)
                continue;
            if (!box) {
                index.Remove(rank);
                continue;
            }
            double h0, h1, v0, v1;
            box->GetPlaneRange(plane, h0, h1, v0, v1);
            index.Update(rank, h0, h1, v0, v1);
        }
    };
    // The objects a walk finds for the edit are still those its ranks hold.
    const auto same = [&](const IndexEdit& e) {
        if (leaves.size() != e.count || std::size_t{e.first} + e.count > m_IndexedEntities.size())
            return false;
        for (std::uint32_t k = 0; k < e.count; ++k)
            if (m_IndexedEntities[e.first + k] != leaves[k].entity)
                return false;
        return true;
    };
    std::vector<IndexEdit> kept;
    for (IndexEdit& e : m_IndexEdits) {
        leaves.clear();
        CollectLeaves(e.object, leaves);
        switch (e.kind) {
        case IndexEdit::Kind::Changed:
            if (!same(e))
                return false;
            for (std::uint32_t k = 0; k < e.count; ++k)
                update(e.first + k, &leaves[k].box);
            kept.push_back(e);
            break;
        case IndexEdit::Kind::Removed:
            if (!same(e) || size == 0)
                return false;
            for (std::uint32_t k = 0; k < e.count; ++k) {
                m_IndexedEntities[e.first + k] = nullptr;
                m_IndexedOwners[e.first + k] = nullptr;
                update(e.first + k, nullptr);
            }
            m_IndexHoles += e.count;
            --size;
            orderEdited = true;
            break;
        case IndexEdit::Kind::Added:
            e.first = static_cast<std::uint32_t>(m_IndexedEntities.size());
            e.count = static_cast<std::uint32_t>(leaves.size());
            for (const Leaf& leaf : leaves) {
                update(static_cast<std::uint32_t>(m_IndexedEntities.size()), &leaf.box);
                m_IndexedEntities.push_back(leaf.entity);
                m_IndexedOwners.push_back(e.object);
            }
            ++size;
            orderEdited = true;
            kept.push_back({IndexEdit::Kind::Changed, e.object, e.first, e.count});
            break;
        }
    }
    m_IndexEdits.clear();
    std::size_t keptRanks = 0;
    for (const IndexEdit& e : kept)
        keptRanks += e.count + 1;
    if (keptRanks <= kKeptRanks)
        m_IndexEdits = std::move(kept);
    // Objects added or removed past the notes; an index worn by many updates.
    if (m_EntityList.size() != size || (!orderEdited && OrderFingerprint() != m_IndexedOrder))
        return false;
    m_IndexedOrderSize = size;
    m_IndexedOrder = OrderFingerprint();
    const std::size_t limit = std::max<std::size_t>(1024, m_IndexedEntities.size() / 10);
    if (m_IndexHoles > limit)
        return false;
    for (const PlaneIndex& p : m_BoxIndexes)
        if (p.current && p.index.Updates() > limit)
            return false;
    return true;
}

bool CLumoraDoc::FindIndexRanks(const VX_EntityList& objects, IndexEdit::Kind kind,
                                std::vector<IndexEdit>& edits)
{
    int plane = 0;
    while (plane < 3 && !m_BoxIndexes[plane].current)
        ++plane;
    if (plane == 3)
        return false;
    const VX_BoxIndex& index = m_BoxIndexes[plane].index;
    const std::size_t first = edits.size();
    if (objects.size() <= kFoundByBox) {
        std::vector<std::uint32_t> ranks;
        for (VX_Entity* object : objects) {
            IndexEdit edit{kind, object};
            VX_Rect box;
            object->GetArrayBox(box);
            if (box.IsValidVX_Rect()) {
                double h0, h1, v0, v1;
                box.GetPlaneRange(plane, h0, h1, v0, v1);
                index.Query(VX_Rect(h0, h1, v0, v1), ranks);
                std::uint32_t lo = 0, hi = 0;
                bool any = false;
                for (const std::uint32_t r : ranks)
                    if (Within(m_IndexedEntities[r], object)) {
                        lo = any ? std::min(lo, r) : r;
                        hi = any ? std::max(hi, r) : r;
                        any = true;
                    }
                if (any) {
                    edit.first = lo;
                    edit.count = hi - lo + 1;
                }
            }
            edits.push_back(edit);
        }
    } else {
        // One pass over the ranks: cheaper than a query per object, far cheaper than a build.
        std::unordered_map<const VX_Entity*, std::size_t> at;
        for (VX_Entity* object : objects)
            if (at.emplace(object, edits.size()).second)
                edits.push_back({kind, object});
        for (std::size_t r = 0; r < m_IndexedEntities.size(); ++r) {
            for (const VX_Entity* e = m_IndexedEntities[r]; e; e = e->GetParent()) {
                auto it = at.find(e);
                if (it == at.end())
                    continue;
                IndexEdit& edit = edits[it->second];
                if (edit.count == 0)
                    edit.first = static_cast<std::uint32_t>(r);
                edit.count = static_cast<std::uint32_t>(r) - edit.first + 1;
                break;
            }
        }
    }
    // A group's members are neighbours in the ranks: a gap means the notes lost track.
    for (std::size_t i = first; i < edits.size(); ++i)
        for (std::uint32_t k = 0; k < edits[i].count; ++k)
            if (!Within(m_IndexedEntities[edits[i].first + k], edits[i].object))
                return false;
    return true;
}

void CLumoraDoc::NoteIndexEdits(const VX_EntityList& objects, IndexEdit::Kind kind)
{
    if (!m_IndexRanksValid || objects.empty())
        return;
    // A change of more than a tenth of the objects is cheaper built anew.
    if (objects.size() > std::max<std::size_t>(kFoundByBox, m_IndexedEntities.size() / 10) ||
        !ApplyIndexEdits()) {
        InvalidateBoxIndex();
        return;
    }
    std::vector<IndexEdit> edits;
    if (!FindIndexRanks(objects, kind, edits)) {
        InvalidateBoxIndex();
        return;
    }
    // The edits kept from before are current now; the new ones replace them.
    m_IndexEdits = std::move(edits);
}

void CLumoraDoc::NoteIndexChanged(const VX_EntityList& objects)
{
    NoteIndexEdits(objects, IndexEdit::Kind::Changed);
}

void CLumoraDoc::NoteIndexRemoved(const VX_EntityList& objects)
{
    NoteIndexEdits(objects, IndexEdit::Kind::Removed);
}

void CLumoraDoc::NoteIndexAdded(VX_Entity* object)
{
    if (!m_IndexRanksValid || !object)
        return;
    m_IndexEdits.push_back({IndexEdit::Kind::Added, object});
}

const VX_BoxIndex& CLumoraDoc::GetBoxIndex(int plane)
{
    plane = plane == 1 || plane == 2 ? plane : 0;
    if (!m_IndexRanksValid || !ApplyIndexEdits())
        RebuildIndex(plane);
    else if (!m_BoxIndexes[plane].current)
        BuildIndexPlane(plane);
    return m_BoxIndexes[plane].index;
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
        // The live ranks, in order, are what the walk finds, each with the walk's box.
        std::vector<std::uint32_t> live;
        for (std::uint32_t r = 0; r < m_IndexedEntities.size(); ++r)
            if (m_IndexedEntities[r])
                live.push_back(r);
        if (live.size() != entities.size() || index.Size() != items.size())
            return false;
        std::vector<std::uint32_t> hits;
        for (std::size_t k = 0; k < live.size(); ++k) {
            const std::uint32_t r = live[k];
            const VX_BoxIndex::Item& i = items[k];
            if (m_IndexedEntities[r] != entities[k] || m_IndexedOwners[r] != owners[k])
                return false;
            const VX_Rect b = index.BoxOf(r);
            if (b.xmin != i.xmin || b.xmax != i.xmax || b.ymin != i.ymin || b.ymax != i.ymax)
                return false;
            // Every object is found by its own box.
            index.Query(VX_Rect(i.xmin, i.xmax, i.ymin, i.ymax), hits);
            if (!std::binary_search(hits.begin(), hits.end(), r))
                return false;
        }
        // The whole plane finds all of them, in rank order.
        index.Query(VX_Rect(-1e300, 1e300, -1e300, 1e300), hits);
        if (hits != live)
            return false;
    }
    return true;
}

VX_Entity* CLumoraDoc::PickSelected(const VX_Point& w, double endTol, double outlineTol, VX_Point& picked)
{
    if (m_SelectionList.empty())
        return nullptr;
    // The selected objects near the point, through the index: the innermost selected object
    // holding the indexed one (a member selected on its own, or its group).
    const double d = std::max(endTol, outlineTol);
    GetBoxIndex(0).Query(VX_Rect(w.x - d, w.x + d, w.y - d, w.y + d), m_NearRanks);
    std::vector<VX_Entity*> candidates;
    for (const std::uint32_t rank : m_NearRanks) {
        VX_Entity* selected = nullptr;
        const VX_Entity* e = m_IndexedEntities[rank];
        for (int depth = 0; e && depth < 64 && !selected; ++depth, e = e->GetParent())
            if (e->IsSelected())
                selected = const_cast<VX_Entity*>(e); // every indexed object is the document's
        if (selected && std::find(candidates.begin(), candidates.end(), selected) == candidates.end())
            candidates.push_back(selected);
    }
    for (VX_Entity* e : candidates) {
        int index = 0;
        double param = 0.0;
        if (e->SnapEndpoint(w, picked, index, endTol) ||
            e->SnapOnEntity(w, picked, index, param, outlineTol) ||
            e->SnapFillOnEntity(w, picked, index, param, outlineTol))
            return e;
    }
    return nullptr;
}
