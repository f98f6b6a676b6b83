#include "SurfaceWrapper.h"

#include "Part.h"
#include "STLModel.h"

#include <algorithm>

CSurfaceWrapper::CSurfaceWrapper() = default;

CSurfaceWrapper::~CSurfaceWrapper()
{
    FreeRegions();
}

void CSurfaceWrapper::SetPart(const CPart* part)
{
    FreeRegions();
    m_triangleIndexes.clear();
    m_part = part;
}

void CSurfaceWrapper::BuildRegions(const VX_Rect& objectBox)
{
    FreeRegions();
    if (!m_part || m_part->IsEmpty())
        return;
    for (int i = 0; i < m_part->GetEntitySize(); ++i) {
        const CEntity* surface = m_part->GetEntity(i);
        const VX_BoxIndex* index = nullptr;
        if (surface->GetType() == eEntityType::STLModel)
            index = &TriangleIndex(static_cast<const CSTLModel&>(*surface));
        auto region = std::make_unique<CSurfaceRegion>(surface, objectBox, index);
        if (region->IsUsable())
            m_regions.push_back(std::move(region));
    }
}

void CSurfaceWrapper::FreeRegions()
{
    m_regions.clear();
}

const VX_BoxIndex& CSurfaceWrapper::TriangleIndex(const CSTLModel& model)
{
    auto [it, added] = m_triangleIndexes.try_emplace(&model);
    if (added) {
        const std::vector<CTriChip>& all = model.Triangles();
        std::vector<VX_BoxIndex::Item> items;
        items.reserve(all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto& v = all[i].m_v;
            const auto [xmin, xmax] = std::minmax({v[0].x, v[1].x, v[2].x});
            const auto [ymin, ymax] = std::minmax({v[0].y, v[1].y, v[2].y});
            items.push_back({xmin, xmax, ymin, ymax, static_cast<std::uint32_t>(i)});
        }
        it->second.Build(std::move(items));
    }
    return it->second;
}
