// Moving objects within the marking order (the object list's commands and drag and drop) and
// reordering the job for marking.
#include "MarkOrder.h"

#include <document/LumoraDoc.h>

#include <VX_ContainerEntity.h>

#include <array>
#include <functional>
#include <vector>

// The index counts among the objects that stay, and the moved ones go right behind it, keeping
// their relative order. With A B C D E, positions 1 and 3 and index 0, the rest is A C E and the
// result A B D C E; index -1 puts them at the front.
bool CLumoraDoc::MoveEntitiesInOrder(int index, const std::vector<int>& positions)
{
    const int count = static_cast<int>(m_EntityList.size());
    if (positions.empty())
        return false;
    // Positions must be strictly ascending, which also rules out duplicates; the single pass that
    // splits the list below would miss an entry out of order.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int p = positions[i];
        if (p < 0 || p >= count || (i > 0 && p <= positions[i - 1]))
            return false;
    }
    // The target is a place of the order that remains once the moved objects are out.
    const int remaining = count - static_cast<int>(positions.size());
    if (index < -1 || index > remaining - 1)
        return false;
    // Recorded only after all checks, so a refused move leaves no undo step, and before the list
    // changes, so the record is given the old order.
    m_UndoManager.RecordUndoOperate(OpType::Order, &m_EntityList, nullptr, 1);
    SetModifiedFlag();
    std::vector<VX_Entity*> moved, rest;
    auto next = positions.begin();
    int pos = 0;
    for (VX_Entity* e : m_EntityList) {
        if (next != positions.end() && *next == pos) {
            moved.push_back(e);
            ++next;
        } else {
            rest.push_back(e);
        }
        ++pos;
    }
    VX_EntityList order;
    for (int i = 0; i <= index; ++i)
        order.push_back(rest[static_cast<std::size_t>(i)]);
    order.insert(order.end(), moved.begin(), moved.end());
    for (int i = index + 1; i < remaining; ++i)
        order.push_back(rest[static_cast<std::size_t>(i)]);
    m_EntityList = std::move(order);
    InvalidateBoxIndex();
    return true;
}

namespace {

using Rule = std::function<MarkOrder::Order(const std::vector<MarkOrder::Item>&)>;

MarkOrder::Item ItemOf(const VX_Entity& e)
{
    VX_Rect box;
    e.GetBox(box);
    MarkOrder::Item item;
    item.centre = box.Center();
    // The centre stands in for either end that the two calls below leave unset.
    item.head = item.tail = item.centre;
    e.GetEntityHead(item.head);
    e.GetEntityTail(item.tail);
    return item;
}

/// Appends the objects of one run (no containers, no automation) in the rule's order, pen
/// by pen with layerFirst.
void ArrangeRun(const VX_EntityList& run, bool layerFirst, const Rule& rule, VX_EntityList& out)
{
    // The rule returns indexes into items, so items and group must stay parallel: no object may be
    // skipped while filling.
    const auto arrange = [&](const std::vector<VX_Entity*>& group) {
        std::vector<MarkOrder::Item> items;
        items.reserve(group.size());
        for (const VX_Entity* e : group)
            items.push_back(ItemOf(*e));
        for (std::size_t i : rule(items))
            out.push_back(group[i]);
    };
    if (!layerFirst) {
        arrange(std::vector<VX_Entity*>(run.begin(), run.end()));
        return;
    }
    // Pens are taken from 0 upwards and the rule runs separately for each, so an order made for
    // one pen takes no account of where the previous pen ended.
    std::array<std::vector<VX_Entity*>, 256> pens;
    std::vector<VX_Entity*> others; // a pen outside the table stays in the job, after the others
    for (VX_Entity* e : run) {
        const int pen = e->GetLayerID();
        (pen >= 0 && pen < 256 ? pens[static_cast<std::size_t>(pen)] : others).push_back(e);
    }
    for (const auto& group : pens)
        if (!group.empty())
            arrange(group);
    if (!others.empty())
        arrange(others);
}

// Works in stretches between automation objects. For a, container K, b, delay, c the result is K,
// then a and b in the rule's order, then the delay, then c. Null entries are dropped; a null or
// empty list gives 0 and stays untouched.
int Reorder(VX_EntityList* list, bool layerFirst, const Rule& rule)
{
    if (!list || list->empty())
        return 0;
    VX_EntityList out, containers, run;
    // An automation object (delay, input, output, axis move) must keep its place among the
    // marks it was set between.
    const auto flush = [&] {
        // Containers lead their stretch in their original order; the rule arranges only the loose
        // objects.
        out.insert(out.end(), containers.begin(), containers.end());
        ArrangeRun(run, layerFirst, rule, out);
        containers.clear();
        run.clear();
    };
    for (VX_Entity* e : *list) {
        if (!e)
            continue;
        if (e->IsAutomation()) {
            flush();
            out.push_back(e);
        } else if (e->IsContainer()) {
            auto* container = static_cast<VX_ContainerEntity*>(e);
            // A copy is sorted, because the container is emptied before its members are added back
            // in the new order.
            VX_EntityList members = container->GetEntityList();
            Reorder(&members, layerFirst, rule);
            container->Clear();
            for (VX_Entity* m : members)
                container->AddEntity(m);
            containers.push_back(e);
        } else {
            run.push_back(e);
        }
    }
    // The last stretch has no automation object behind it to trigger this; without the call its
    // objects would be lost from the list.
    flush();
    *list = std::move(out);
    return 1;
}

} // namespace

VX_Rect CLumoraDoc::GetListBox(const VX_EntityList* list)
{
    // A null list, or one with only null entries, returns the box just as InitVX_Rect leaves it.
    VX_Rect all;
    all.InitVX_Rect();
    if (!list)
        return all;
    for (const VX_Entity* e : *list) {
        if (!e)
            continue;
        VX_Rect box;
        e->GetBox(box);
        all.UnionVX_Rect(box);
    }
    return all;
}

int CLumoraDoc::OrderByNearest(VX_EntityList* list, int layerFirst, int /*count*/)
{
    return Reorder(list, layerFirst != 0, [](const auto& items) { return MarkOrder::NearestChain(items); });
}

int CLumoraDoc::OrderByRows(VX_EntityList* list, int layerFirst, VX_Rect box, int count)
{
    // The same box and count serve the members of containers too, so they are banded on the whole
    // job's grid and not on their container's own extent. The last argument chooses rows (false)
    // or columns (true).
    return Reorder(list, layerFirst != 0,
                   [&](const auto& items) { return MarkOrder::Bands(items, box, count, false); });
}

int CLumoraDoc::OrderByColumns(VX_EntityList* list, int layerFirst, VX_Rect box, int count)
{
    return Reorder(list, layerFirst != 0,
                   [&](const auto& items) { return MarkOrder::Bands(items, box, count, true); });
}

int CLumoraDoc::OptimizeMarkOrder(int mode, int layerFirst, int count)
{
    // Mode 0 chains by nearest, 1 goes by rows, 2 by columns. The count must be at least 1 even
    // for mode 0, which does not use it.
    if (mode < 0 || mode > 2 || count < 1)
        return 0;
    const BoxIndexGuard staleIndex(this);
    // The states keep the member order of containers, the order record the job's order; the
    // marker undoes both as one step.
    m_UndoManager.RecordUndoOperate(OpType::Modified, &m_EntityList, nullptr, 1);
    m_UndoManager.RecordUndoOperate(OpType::Order, &m_EntityList, nullptr, 1);
    m_UndoManager.RecordUndoOperate(OpType::OrderOptimised, nullptr, nullptr, 1);
    SetModifiedFlag();
    if (mode == 0) {
        OrderByNearest(&m_EntityList, layerFirst, count);
    } else {
        const VX_Rect box = GetListBox(&m_EntityList);
        if (mode == 1)
            OrderByRows(&m_EntityList, layerFirst, box, count);
        else
            OrderByColumns(&m_EntityList, layerFirst, box, count);
    }
    // Sent once the list has its final order, since the listeners are handed that list to rebuild
    // their rows from.
    Notify([&](CDocumentListener& l) { l.EntityRowsRebuilt(*this, m_EntityList); });
    return 1;
}
