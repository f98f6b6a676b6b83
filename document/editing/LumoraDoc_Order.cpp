// Moving objects within the marking order (the object list's commands and drag and drop).
#include <document/LumoraDoc.h>

#include <vector>

bool CLumoraDoc::MoveEntitiesInOrder(int index, const std::vector<int>& positions)
{
    const int count = static_cast<int>(m_EntityList.size());
    if (positions.empty())
        return false;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int p = positions[i];
        if (p < 0 || p >= count || (i > 0 && p <= positions[i - 1]))
            return false;
    }
    // The target is a place of the order that remains once the moved objects are out.
    const int remaining = count - static_cast<int>(positions.size());
    if (index < -1 || index > remaining - 1)
        return false;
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
