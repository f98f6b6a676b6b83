/*
 * Holds the work piece's surfaces in order and passes their ownership in and out through unique
 * pointers. Null never enters the list, so the searches and the drawing loop use each entry
 * without a check. A surface's index is also its pick name, so taking one out renumbers those
 * behind it.
 */
#include "Part.h"

#include "VX_Opengl.h"

#include <algorithm>

CPart::CPart() = default;
CPart::~CPart() = default;

CEntity* CPart::GetEntity(int i) const
{
    return i >= 0 && i < GetEntitySize() ? m_entities[i].get() : nullptr;
}

int CPart::FirstHighlightedIndex() const
{
    int i = 0;
    while (i < GetEntitySize() && !m_entities[static_cast<std::size_t>(i)]->IsHighlight())
        ++i;
    return i;
}

void CPart::AddEntity(std::unique_ptr<CEntity> entity)
{
    if (entity)
        m_entities.push_back(std::move(entity));
}

std::unique_ptr<CEntity> CPart::RemoveEntity(const CEntity* entity)
{
    auto it = std::find_if(m_entities.begin(), m_entities.end(),
                           [entity](const std::unique_ptr<CEntity>& e) { return e.get() == entity; });
    if (!entity || it == m_entities.end())
        return nullptr;
    // Moved out before the erase, which would otherwise delete the surface along with its slot.
    std::unique_ptr<CEntity> out = std::move(*it);
    m_entities.erase(it);
    return out;
}

void CPart::RemoveAllEntity()
{
    m_entities.clear();
}

void CPart::Draw(VX_Opengl* gl) const
{
    if (!gl)
        return;
    const std::uint32_t colour = gl->GetColor();
    for (std::size_t i = 0; i < m_entities.size(); ++i) {
        gl->SetColor(m_entities[i]->IsHighlight() ? HighlightColour : SurfaceColour);
        gl->PushName(static_cast<std::uint32_t>(i));
        m_entities[i]->Draw(gl);
        gl->PopName();
    }
    gl->SetColor(colour);
}
