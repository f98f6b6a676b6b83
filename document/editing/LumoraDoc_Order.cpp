// Reordering the job: objects taken out of the order and put back together elsewhere.
#include <document/LumoraDoc.h>

#include <VX_OpType.h>

#include <algorithm>

int CLumoraDoc::MoveEntitiesInOrder(int index, const std::vector<int>& positions)
{
    const int count = static_cast<int>(m_EntityList.size());
    if (index < -1 || index > count - 1 || positions.empty())
        return 0;
    std::vector<int> rows = positions;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Places outside the order name no object.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [count](int r) { return r < 0 || r >= count; }),
               rows.end());
    if (rows.empty())
        return 0;
    m_UndoManager.RecordUndoOperate(OpType::Order, &m_EntityList, nullptr, 1);
    SetModifiedFlag();

    VX_EntityList moved;
    VX_EntityList rest;
    auto next = rows.begin();
    int pos = 0;
    for (VX_Entity* e : m_EntityList) {
        if (next != rows.end() && *next == pos) {
            moved.push_back(e);
            ++next;
        } else {
            rest.push_back(e);
        }
        ++pos;
    }
    const long after = std::min<long>(index + 1, static_cast<long>(rest.size()));
    rest.splice(std::next(rest.begin(), after), moved);
    m_EntityList = std::move(rest);
    return 0;
}
