// The cut of a split job into tiles: the run's objects become a marking list of the job's own
// objects, moved copies of array members, curve pieces and bitmap pieces. The engine owns what
// the cut creates until ClearTileLists. The cut reads its source and never changes it.
#include "MarkEngine.h"

#include <VX_ContainerEntity.h>
#include <VX_Dib.h>
#include <VX_SplitShape.h>

#include <algorithm>
#include <cmath>

namespace {
/// An object is cut in object mode only when it is wider or taller than a tile by this much.
constexpr double kFitTolerance = 0.00000001;

/// Copy (c, r) offsets of an object's array, rows outside, columns inside.
std::vector<VX_Point> CopyOffsets(const VX_Entity& e)
{
    int columns = 1, rows = 1;
    double dx = 0.0, dy = 0.0;
    e.GetArrayInfo(columns, rows, dx, dy);
    std::vector<VX_Point> offsets;
    offsets.reserve(std::size_t(std::max(columns, 1)) * std::size_t(std::max(rows, 1)));
    for (int r = 0; r < std::max(rows, 1); ++r)
        for (int c = 0; c < std::max(columns, 1); ++c)
            offsets.emplace_back(c * dx, r * dy, 0.0);
    return offsets;
}

double Centre(const VX_Entity& e, int byX)
{
    VX_Rect box;
    e.GetBox(box);
    return byX ? (box.xmin + box.xmax) * 0.5 : (box.ymin + box.ymax) * 0.5;
}
} // namespace

void CMarkEngine::SetTiling(const TilingSettings& tiling)
{
    m_SplitSizeX = tiling.sizeX;
    m_SplitSizeY = tiling.sizeY;
    m_HalfSplitX = tiling.sizeX / 2.0;
    m_HalfSplitY = tiling.sizeY / 2.0;
    m_MarkRange = tiling.range;
    m_SplitType = tiling.splitType;
    m_SortType = tiling.sortType;
}

CMarkEngine::TilingSettings CMarkEngine::GetTiling() const
{
    return {m_SplitSizeX, m_SplitSizeY, m_MarkRange, m_SplitType, m_SortType};
}

int CMarkEngine::GetPieceTile(const VX_Entity* e) const
{
    const auto it = m_PieceTile.find(e);
    return it == m_PieceTile.end() ? -1 : it->second;
}

void CMarkEngine::AddPiece(std::unique_ptr<VX_Entity> piece, int tile)
{
    // A copy is one object: its array would shift what the range check sees.
    piece->SetArrayInfo(1, 1, 0.0, 0.0);
    m_MarkingList.push_back(piece.get());
    if (tile >= 0)
        m_PieceTile[piece.get()] = tile;
    m_OwnedList.push_back(std::move(piece));
}

CTileLayout CMarkEngine::OwnLayout(const VX_Rect& box, const VX_Point& offset) const
{
    if (m_SplitType == 0)
        return {};
    VX_Rect moved = box;
    moved.MoveVX_Rect(offset.x, offset.y);
    return CTileLayout::Own(moved, m_SplitSizeX, m_SplitSizeY);
}

void CMarkEngine::SplitIntoTiles()
{
    if (!m_pEntityList || m_pEntityList->empty())
        return;
    if (m_SplitType == 0)
        m_TileLayout = CTileLayout::Range(m_MarkRange, m_SplitSizeX, m_SplitSizeY, m_SortType != 0);
    for (VX_Entity* e : *m_pEntityList) {
        SplitEntity(e);
        if (g_bStopRequest)
            return;
    }
    if (m_SplitType != 0 && !m_MarkingList.empty())
        SortMarkingList();
}

void CMarkEngine::SplitEntity(VX_Entity* e)
{
    // Automation objects are none of these: a split run performs no command of the job.
    if (!e)
        return;
    if (e->GetType() == EntityType::Point)
        SplitDotCopies(e);
    else if (e->GetType() == EntityType::Bitmap)
        SplitBitmapIntoTiles(e);
    else if (e->IsAtom())
        SplitCurveCopies(e);
    else if (e->IsContainer())
        SplitContainer(e);
}

void CMarkEngine::SplitContainer(VX_Entity* e)
{
    const auto* c = dynamic_cast<const VX_ContainerEntity*>(e);
    if (!c || c->GetEntityList().empty())
        return;
    for (VX_Entity* member : c->GetEntityList()) {
        SplitEntity(member);
        if (g_bStopRequest)
            return;
    }
}

void CMarkEngine::SplitDotCopies(VX_Entity* e)
{
    const std::vector<VX_Point> offsets = CopyOffsets(*e);
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        if (k == 0) {
            m_MarkingList.push_back(e);
        } else {
            std::unique_ptr<VX_Entity> copy = e->Clone();
            if (!copy)
                continue;
            copy->Move(offsets[k].x, offsets[k].y, 0.0);
            AddPiece(std::move(copy), -1);
        }
        if (g_bStopRequest)
            return;
    }
}

void CMarkEngine::SplitCurveCopies(VX_Entity* e)
{
    VX_Rect box;
    box.InitVX_Rect();
    e->GetBox(box);
    if (!box.IsValidVX_Rect())
        return;
    if (m_SplitType == 0 || m_SplitSizeX + kFitTolerance <= box.Width() ||
        m_SplitSizeY + kFitTolerance <= box.Height()) {
        SplitCurveIntoTiles(e);
        return;
    }
    SplitDotCopies(e);
}

void CMarkEngine::SplitCurveIntoTiles(VX_Entity* e)
{
    VX_PolylineList outline;
    e->GetEntityPath(outline);
    const int mode = e->GetMarkMode();
    const int pen = e->GetLayerID();
    std::array<FillData, VX_FillCount> fills{};
    std::array<bool, VX_FillCount> hasFill{};
    bool anyFill = false;
    for (int i = 0; i < VX_FillCount; ++i) {
        hasFill[std::size_t(i)] = e->GetFillProperty(i, fills[std::size_t(i)]);
        anyFill = anyFill || hasFill[std::size_t(i)];
    }
    // Mark mode 0 marks the outline when there is no fill; a grid cut without it would lose
    // every unfilled object.
    const bool cutOutline = m_SplitType != 0 || mode != 0 || !anyFill;
    VX_Rect box;
    e->GetBox(box);

    std::vector<VX_PolylineList> outlineCells;
    std::vector<VX_Rect> boxes;
    std::array<std::vector<VX_PolylineList>, VX_FillCount> fillCells;
    for (const VX_Point& o : CopyOffsets(*e)) {
        const CTileLayout own = OwnLayout(box, o);
        const CTileLayout& layout = m_SplitType != 0 ? own : m_TileLayout;
        if (layout.IsEmpty())
            return;
        const std::size_t cells = std::size_t(layout.Columns()) * std::size_t(layout.Rows());
        outlineCells.assign(cells, {});
        boxes.assign(cells, VX_Rect());
        if (cutOutline)
            SplitVX_PolylineList(outline, layout.XEdges(), layout.YEdges(), outlineCells, o, &boxes);
        for (int i = 0; i < VX_FillCount; ++i) {
            auto& fc = fillCells[std::size_t(i)];
            fc.assign(cells, {});
            const VX_Entity::FillSlot* slot = e->GetFillSlot(i);
            if (hasFill[std::size_t(i)] && slot && slot->m_exists)
                SplitVX_PolylineList(slot->m_path, layout.XEdges(), layout.YEdges(), fc, o, &boxes);
        }
        const std::vector<CTileLayout::Tile>& tiles = layout.Tiles();
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const auto cell = std::size_t(layout.CellOf(int(t)));
            bool empty = outlineCells[cell].empty();
            for (const auto& fc : fillCells)
                empty = empty && fc[cell].empty();
            if (empty)
                continue;
            auto piece = std::make_unique<VX_SplitShape>();
            piece->SetLayer(pen, 0);
            piece->GetOutline() = std::move(outlineCells[cell]);
            piece->SetMarkMode(mode);
            for (int i = 0; i < VX_FillCount; ++i) {
                if (!hasFill[std::size_t(i)])
                    continue;
                piece->SetFillProperty(i, fills[std::size_t(i)]);
                if (VX_PolylineList* path = piece->GetFillPathList(i))
                    *path = std::move(fillCells[std::size_t(i)][cell]);
            }
            // The box the cut gathered, without another pass over the points.
            piece->SetBox(boxes[cell]);
            AddPiece(std::move(piece), m_SplitType == 0 ? int(t) : -1);
        }
        if (g_bStopRequest)
            return;
    }
}

void CMarkEngine::SplitBitmapIntoTiles(VX_Entity* e)
{
    const auto* dib = dynamic_cast<const VX_Dib*>(e);
    if (!dib)
        return;
    VX_Rect box;
    e->GetBox(box);
    if (!box.IsValidVX_Rect())
        return;
    for (const VX_Point& o : CopyOffsets(*e)) {
        const CTileLayout own = OwnLayout(box, o);
        const CTileLayout& layout = m_SplitType != 0 ? own : m_TileLayout;
        const std::vector<CTileLayout::Tile>& tiles = layout.Tiles();
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            VX_Rect onBitmap = tiles[t].box;
            onBitmap.MoveVX_Rect(-o.x, -o.y);
            const QRect pixels = dib->CalcRectByVX_Rect(onBitmap, tiles[t].column == layout.Columns() - 1,
                                                        tiles[t].row == layout.Rows() - 1);
            if (pixels.isEmpty())
                continue;
            std::unique_ptr<VX_Dib> piece = dib->CopyPiece(pixels);
            if (!piece)
                continue;
            piece->Move(o.x, o.y, 0.0);
            AddPiece(std::move(piece), m_SplitType == 0 ? int(t) : -1);
        }
        if (g_bStopRequest)
            return;
    }
}

int CMarkEngine::SortByBoxCentre(VX_EntityList& list, int byX, int descending)
{
    if (list.size() < 2)
        return 1;
    if (!list.front())
        return 0;
    // The order of an insertion sort that puts an object which came after a larger one in
    // front of its equals, and leaves one that did not behind them; here in n log n.
    struct Key
    {
        double centre;
        std::ptrdiff_t tie;
        VX_Entity* e;
    };
    std::vector<Key> keys;
    keys.reserve(list.size());
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    double highest = -INFINITY;
    std::ptrdiff_t i = 0;
    for (VX_Entity* e : list) {
        if (!e)
            continue;
        const double c = descending ? -Centre(*e, byX) : Centre(*e, byX);
        const bool front = !keys.empty() && highest > c;
        keys.push_back({c, front ? -n - 1 - i : i, e});
        highest = std::max(highest, c);
        ++i;
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.centre < b.centre || (a.centre == b.centre && a.tie < b.tie);
    });
    list.clear();
    for (const Key& k : keys)
        list.push_back(k.e);
    return 1;
}

void CMarkEngine::GetListBox(const VX_EntityList& list, VX_Rect* box)
{
    box->InitVX_Rect();
    for (const VX_Entity* e : list) {
        if (!e)
            continue;
        VX_Rect b;
        e->GetBox(b);
        box->UnionVX_Rect(b);
    }
}

void CMarkEngine::SortMarkingList()
{
    // Rows first: lines of equal Y centre, each along X; columns first the other way round.
    const int along = m_SortType == 0 ? 1 : 0;
    const int across = 1 - along;
    if (!SortByBoxCentre(m_MarkingList, across, 0) || m_MarkingList.size() < 2)
        return;
    VX_EntityList sorted, line;
    double last = -1e10;
    // Each line starts at its end nearer to where the one before ended.
    const auto closeLine = [&] {
        VX_Rect box;
        GetListBox(line, &box);
        const double lo = along ? box.xmin : box.ymin, hi = along ? box.xmax : box.ymax;
        SortByBoxCentre(line, along, std::fabs(last - hi) < std::fabs(last - lo));
        last = Centre(*line.back(), along);
        sorted.splice(sorted.end(), line);
    };
    double reference = Centre(*m_MarkingList.front(), across);
    for (VX_Entity* e : m_MarkingList) {
        const double c = Centre(*e, across);
        if (c > reference && !line.empty()) {
            closeLine();
            reference = c;
        }
        line.push_back(e);
    }
    closeLine();
    m_MarkingList.swap(sorted);
}

void CMarkEngine::DeleteSplitShapes()
{
    m_PieceTile.clear();
    m_OwnedList.clear();
    m_OwnedList.shrink_to_fit();
}

void CMarkEngine::ClearTileLists()
{
    DeleteSplitShapes();
    m_MarkingList.clear();
}
