// Split marking's board data: XY-table moves inside the data stream and the objects in the
// scanner's coordinates for the table position they are marked at. Object mode sends the table
// under each object; the per-tile walk marks with the table standing (grid tiles, and the
// segments of other modes). Worker threads; they read the run's copies and change only what
// the cut owns.
#include "MarkEngine.h"
#include "WorkerSupport.h"

#include <BoardApi.h>
#include <VX_ContainerEntity.h>
#include <VX_Dib.h>
#include <VX_Dot.h>
#include <VX_SplitShape.h>

#include <cmath>

namespace {
/// Moves below this are not sent.
constexpr double kMinMove = 0.00000001;
/// Scale factors this near 1 are not applied.
constexpr double kScaleTolerance = 0.00001;
/// A box centre this near a tile's edge still lies in it.
constexpr double kClaimTolerance = 0.00000001;

/// Reversal compensation of one axis: a move against the last direction takes up the play.
double Compensated(double d, double play, int& lastNegative)
{
    // With a play of 0.2 and the last move negative, a move of 5 is sent as 5.2 and a following 3
    // stays 3; a move of -4 after that becomes -4.2. A zero move leaves the remembered direction
    // alone, so the play is still taken up at the next real reversal.
    if (lastNegative == 1 && d > 0.0) {
        lastNegative = 0;
        return d + play;
    }
    if (lastNegative == 0 && d < 0.0) {
        lastNegative = 1;
        return d - play;
    }
    return d;
}

VX_Point BoxCentre(const VX_Entity& e)
{
    VX_Rect box;
    e.GetBox(box);
    return box.Center();
}
} // namespace

// Has to run before any table move. With its travel at 0, the clamp in MoveTableXY holds an
// unfitted axis at position 0, and GetTablePos reports that, so the scanner covers the whole
// distance on this axis instead of the table.
void CMarkEngine::SetTable(const TableSettings& table)
{
    m_Table = table;
    // An axis that is not fitted cannot move: no travel along it.
    if (!m_Table.motorX)
        m_Table.travelX = 0.0;
    if (!m_Table.motorY)
        m_Table.travelY = 0.0;
    m_WorkspaceX = m_Table.travelX;
    m_WorkspaceY = m_Table.travelY;
    m_OriginX = m_Table.originX;
    m_OriginY = m_Table.originY;
}

// Moves relative to the counted position and shortens the move at the ends of the travel: at 90 of
// 100, a move of 25 becomes 10. Callers must therefore read the position reached from GetTablePos
// and not assume their target.
void CMarkEngine::MoveTableXY(double dx, double dy)
{
    if (std::fabs(dx) < kMinMove && std::fabs(dy) < kMinMove)
        return;
    if (m_TablePos.x + dx < 0.0)
        dx = -m_TablePos.x;
    else if (m_TablePos.x + dx > m_Table.travelX)
        dx = m_Table.travelX - m_TablePos.x;
    if (m_TablePos.y + dy < 0.0)
        dy = -m_TablePos.y;
    else if (m_TablePos.y + dy > m_Table.travelY)
        dy = m_Table.travelY - m_TablePos.y;
    // The position counts the move without the reversal play. The play is taken up in the drive
    // and does not shift the table, so counting it would make the position drift with each
    // reversal.
    m_TablePos.x += dx;
    m_TablePos.y += dy;
    SendTableMove(dx, dy);
}

// Sends a relative move without clamping it or updating m_TablePos; both are the caller's part.
void CMarkEngine::SendTableMove(double dx, double dy)
{
    dx = Compensated(dx, m_Table.xCorrect[1], m_LastDirX);
    dy = Compensated(dy, m_Table.yCorrect[1], m_LastDirY);
    // Done after the compensation, so that no play is sent to an axis without a motor.
    if (!m_Table.motorX)
        dx = 0.0;
    if (!m_Table.motorY)
        dy = 0.0;
    // A refused command is counted and the run goes on; ReportRefusedCommands turns the count into
    // a message.
    if (Board::MoveStepMotorCommand_XY(0.0, 0.0, dx, dy) < 0)
        ++m_RefusedCommands;
}

// Takes a target in job coordinates. With an origin of 10 and the table at 20, a target of 50
// gives a move of 20; the table is then at 40 and GetTablePos reports 50 again. Both methods
// ignore an origin of zero or less, and they must agree on that.
void CMarkEngine::MoveTableTo(double x, double y)
{
    double dx = x - m_TablePos.x, dy = y - m_TablePos.y;
    if (m_Table.originX > 0.0)
        dx -= m_Table.originX;
    if (m_Table.originY > 0.0)
        dy -= m_Table.originY;
    MoveTableXY(dx, dy);
}

void CMarkEngine::GetTablePos(double* x, double* y) const
{
    *x = std::max(m_Table.originX, 0.0) + m_TablePos.x;
    *y = std::max(m_Table.originY, 0.0) + m_TablePos.y;
}

void CMarkEngine::MoveTableHome()
{
    // Sent even when the table is home: the board's stream ends at a known place.
    SendTableMove(m_Table.homeX - m_TablePos.x, m_Table.homeY - m_TablePos.y);
    // Set outright instead of adding the move, so rounding from the pass before is not carried
    // into the next one.
    m_TablePos = VX_Point(m_Table.homeX, m_Table.homeY, 0.0);
}

// gx and gy return where the table really stands. With an origin of 0 and a travel of 100, a
// target of 120 leaves the table at 100, and the point is then marked 20 off the scanner's centre.
void CMarkEngine::TableUnder(const VX_Point& p, double& gx, double& gy)
{
    MoveTableTo(p.x, p.y);
    GetTablePos(&gx, &gy);
}

// Scales and leans around base, which stays where it is. Base and list are both in job
// coordinates, so this has to come before the shift by the table position. The middle value of
// each set is the play, which SendTableMove applies.
void CMarkEngine::CorrectXY(VX_PolylineList& list, const VX_Point& base) const
{
    const auto& [sx, cx, leanX] = m_Table.xCorrect;
    const auto& [sy, cy, leanY] = m_Table.yCorrect;
    (void)cx;
    (void)cy;
    if (std::fabs(sx - 1.0) > kScaleTolerance || std::fabs(sy - 1.0) > kScaleTolerance)
        ScaleVX_PolylineList(list, base, sx, sy, 1.0);
    // The lean is given as the shift at half a tile.
    if (std::fabs(leanX) > 0.0 && m_HalfSplitY > 0.0)
        LeanVX_PolylineList(list, 0, base, leanX / m_HalfSplitY, 0);
    // Each lean is divided by half the tile size of the other axis: a shift of 0.1 with half a
    // width of 50 gives a factor of 0.002. The size check also prevents a division by zero.
    if (std::fabs(leanY) > 0.0 && m_HalfSplitX > 0.0)
        LeanVX_PolylineList(list, 1, base, leanY / m_HalfSplitX, 0);
}

// Changes the entity it is given, so callers pass a copy of their own. The steps and their order
// match the polyline version, which keeps bitmaps and outlines in register.
void CMarkEngine::CorrectXY(VX_Entity& bitmap, const VX_Point& base) const
{
    const double sx = m_Table.xCorrect[0], leanX = m_Table.xCorrect[2];
    const double sy = m_Table.yCorrect[0], leanY = m_Table.yCorrect[2];
    if (std::fabs(sx - 1.0) > kScaleTolerance || std::fabs(sy - 1.0) > kScaleTolerance)
        bitmap.Scale(base, sx, sy, 1.0);
    if (std::fabs(leanX) > 0.0 && m_HalfSplitY > 0.0)
        bitmap.Lean(0, base, leanX / m_HalfSplitY, 0);
    if (std::fabs(leanY) > 0.0 && m_HalfSplitX > 0.0)
        bitmap.Lean(1, base, leanY / m_HalfSplitX, 0);
}

// Returns 1 if at least one fill was due, whether or not the board accepted its data. Negative
// answers from FillToMark end the loop, 0 skips a single slot.
int CMarkEngine::MarkShapeFills(VX_Entity* e, bool moveTable, double gx, double gy)
{
    int result = 0;
    for (int i = 0; i < VX_FillCount; ++i) {
        FillData data;
        const int take = FillToMark(*e, i, data);
        if (take < 0)
            break;
        if (take == 0)
            continue;
        result = 1;
        VX_Point base(gx, gy, 0.0);
        // The table moves only once a fill is known to be due. For later fills of the same shape
        // the target is unchanged, so within the travel the move comes out below kMinMove and is
        // not sent.
        if (moveTable) {
            base = BoxCentre(*e);
            TableUnder(base, gx, gy);
        }
        VX_PolylineList path;
        e->GetFillPath(i, path);
        CorrectXY(path, base);
        SendPenPolylines(path, -gx, -gy, data.m_pen, true);
    }
    return result;
}

void CMarkEngine::MarkShape(VX_Entity* e, const VX_PolylineList& outline, bool moveTable, double gx,
                            double gy)
{
    MarkInModeOrder(
        *e, [&] { return MarkShapeFills(e, moveTable, gx, gy); },
        [&] {
            const int pen = e->GetLayerID();
            if (!ChangePen(pen) || outline.empty())
                return;
            // The fills receive the position by value and cannot hand back where they left the
            // table, so the outline works out its own.
            double tx = gx, ty = gy;
            VX_Point base(tx, ty, 0.0);
            if (moveTable) {
                base = BoxCentre(*e);
                TableUnder(base, tx, ty);
            }
            // The outline may belong to the piece itself, so the correction is made on a copy.
            VX_PolylineList path = outline;
            CorrectXY(path, base);
            SendPenPolylines(path, -tx, -ty, pen, false);
        });
}

void CMarkEngine::MarkBitmapAt(VX_Entity* e, bool moveTable, double gx, double gy)
{
    const auto* dib = dynamic_cast<const VX_Dib*>(e);
    if (!dib || !ChangePen(dib->GetLayerID()))
        return;
    VX_Point base(gx, gy, 0.0);
    if (moveTable) {
        base = BoxCentre(*e);
        TableUnder(base, gx, gy);
    }
    // A copy carries the move and the correction; the pixels are shared, not copied.
    VX_Dib placed(*dib);
    // Corrected first, while bitmap and base are still in the same coordinates. The copy then
    // carries the shift, which is why MarkBitmap gets zero offsets.
    CorrectXY(placed, base);
    placed.Move(-gx, -gy, 0.0);
    MarkBitmap(&placed, 0.0, 0.0);
}

// --- object mode ---

void CMarkEngine::MarkSplitEntity(VX_Entity* e)
{
    if (!e)
        return;
    // Dots and bitmaps are picked out before the IsAtom test, so they cannot end up on the curve
    // path. An entity that fits no branch is skipped silently.
    if (e->GetType() == EntityType::Point)
        MarkDotSplit(e);
    else if (e->GetType() == EntityType::Bitmap)
        MarkBitmapSplit(e);
    else if (e->IsAtom())
        MarkCurveSplit(e);
    else if (e->IsAutomation())
        MarkCommandEntity(e);
    else if (e->IsContainer())
        MarkContainerSplit(e);
}

void CMarkEngine::MarkContainerSplit(VX_Entity* e)
{
    const auto* c = dynamic_cast<const VX_ContainerEntity*>(e);
    if (!c)
        return;
    for (VX_Entity* member : c->GetEntityList()) {
        MarkSplitEntity(member);
        if (g_bStopRequest)
            return;
    }
}

void CMarkEngine::MarkDotSplit(VX_Entity* e)
{
    auto* dot = dynamic_cast<VX_Dot*>(e);
    // The pen is tried before the table moves, so a dot that will not be marked costs no travel.
    if (!dot || !ChangePen(dot->GetLayerID()))
        return;
    double gx = 0.0, gy = 0.0;
    TableUnder(dot->GetPosition(), gx, gy);
    MarkDotTransformed(e, &gx, &gy);
}

void CMarkEngine::MarkCurveSplit(VX_Entity* e)
{
    // A split shape already holds its outline, so it is marked from that instead of a path built
    // anew. The zeros passed on below are placeholders: with moveTable set, the position is found
    // again before use.
    if (e->GetType() == EntityType::SplitShape) {
        MarkPieceSplit(e);
        return;
    }
    VX_PolylineList outline;
    e->GetEntityPath(outline);
    MarkShape(e, outline, true, 0.0, 0.0);
}

void CMarkEngine::MarkPieceSplit(VX_Entity* e)
{
    if (const auto* piece = dynamic_cast<const VX_SplitShape*>(e))
        MarkShape(e, piece->GetOutline(), true, 0.0, 0.0);
}

int CMarkEngine::MarkFillsSplit(VX_Entity* e)
{
    return MarkShapeFills(e, true, 0.0, 0.0);
}

void CMarkEngine::MarkBitmapSplit(VX_Entity* e)
{
    MarkBitmapAt(e, true, 0.0, 0.0);
}

// --- per tile ---

void CMarkEngine::MarkTransformedEntity(VX_Entity* e, double* gx, double* gy)
{
    if (!e)
        return;
    if (e->GetType() == EntityType::Point)
        MarkDotTransformed(e, gx, gy);
    else if (e->GetType() == EntityType::Bitmap)
        MarkBitmapTransformed(e, gx, gy);
    else if (e->IsAtom())
        MarkCurveTransformed(e, gx, gy);
    else if (e->IsAutomation())
        MarkCommandEntity(e);
    else if (e->IsContainer())
        MarkContainerTransformed(e, gx, gy);
}

// All members share the tile's table position; the methods below read gx and gy and do not change
// them.
void CMarkEngine::MarkContainerTransformed(VX_Entity* e, double* gx, double* gy)
{
    const auto* c = dynamic_cast<const VX_ContainerEntity*>(e);
    if (!c)
        return;
    for (VX_Entity* member : c->GetEntityList()) {
        MarkTransformedEntity(member, gx, gy);
        if (g_bStopRequest)
            return;
    }
}

void CMarkEngine::MarkDotTransformed(VX_Entity* e, double* gx, double* gy)
{
    auto* dot = dynamic_cast<VX_Dot*>(e);
    if (!dot || !ChangePen(dot->GetLayerID()))
        return;
    // The unsigned time is capped before the cast, since 3000000000 would not fit an int; it is
    // sent as 2147483647.
    const int time = static_cast<int>(std::min<std::uint32_t>(dot->GetOnLaserTime(), INT32_MAX));
    const int count = PenParameters(m_PenParams, dot->GetLayerID()).m_markCount;
    const VX_Point& p = dot->GetPosition();
    for (int pass = 1; pass <= count && !g_bStopRequest; ++pass)
        if (Board::MarkCommand_Point(p.x - *gx, p.y - *gy, 1, time) < 0)
            ++m_RefusedCommands;
}

void CMarkEngine::MarkCurveTransformed(VX_Entity* e, double* gx, double* gy)
{
    if (e->GetType() == EntityType::SplitShape) {
        MarkPieceTransformed(e, gx, gy);
        return;
    }
    VX_PolylineList outline;
    e->GetEntityPath(outline);
    MarkShape(e, outline, false, *gx, *gy);
}

void CMarkEngine::MarkPieceTransformed(VX_Entity* e, double* gx, double* gy)
{
    if (const auto* piece = dynamic_cast<const VX_SplitShape*>(e))
        MarkShape(e, piece->GetOutline(), false, *gx, *gy);
}

int CMarkEngine::MarkFillsTransformed(VX_Entity* e, double* gx, double* gy)
{
    return MarkShapeFills(e, false, *gx, *gy);
}

void CMarkEngine::MarkBitmapTransformed(VX_Entity* e, double* gx, double* gy)
{
    MarkBitmapAt(e, false, *gx, *gy);
}

// The tolerance widens the box on all sides, so neighbours overlap: x = 10 lies in both 0 to 10
// and 10 to 20. Callers settle this by removing a claimed object from the list, which gives it to
// the earlier tile.
int CMarkEngine::PointInRect(double x, double y, double xmin, double ymin, double xmax, double ymax)
{
    return xmin - kClaimTolerance < x && x < xmax + kClaimTolerance && ymin - kClaimTolerance < y &&
           y < ymax + kClaimTolerance;
}

// Takes the tile's objects out of the list and marks them with one table move. An index outside
// the layout leaves the list untouched.
void CMarkEngine::MarkTile(VX_EntityList& list, int index)
{
    if (index < 0 || index >= static_cast<int>(m_TileLayout.Tiles().size()))
        return;
    const VX_Rect& tile = m_TileLayout.Tiles()[std::size_t(index)].box;
    VX_EntityList claimed;
    for (auto it = list.begin(); it != list.end();) {
        // The recorded tile outranks the position, because a piece lying along a tile edge has its
        // centre on that edge and would fit two tiles.
        const int own = GetPieceTile(*it);
        bool take = own == index;
        if (own < 0) {
            const VX_Point c = BoxCentre(**it);
            take = PointInRect(c.x, c.y, tile.xmin, tile.ymin, tile.xmax, tile.ymax);
        }
        if (take)
            claimed.splice(claimed.end(), list, it++);
        else
            ++it;
    }
    // A tile without objects causes no table move.
    if (claimed.empty())
        return;
    double gx = 0.0, gy = 0.0;
    TableUnder(tile.Center(), gx, gy);
    for (VX_Entity* e : claimed) {
        MarkTransformedEntity(e, &gx, &gy);
        if (g_bStopRequest)
            return;
    }
}
