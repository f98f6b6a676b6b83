// Rotary marking: a flat job (X the arc round the cylinder) marked on the R axis, segment by
// segment or object by object, the rotations inside the board's data stream; its preview traces
// the first piece's frame. The cut is the split cut's, with the rotary segment and work area.
#include "MarkEngine.h"
#include "WorkerSupport.h"

#include <BoardApi.h>
#include <Hostcfg.h>
#include <Lenscal.h>
#include <MarkParameterProperty.h>
#include <MarkParameters.h>
#include <Stagefit.h>
#include <VX_ContainerEntity.h>
#include <VX_Dib.h>
#include <VX_Dot.h>
#include <VX_MarkCtrl.h>

#include <cmath>

namespace {
constexpr double kNoRotation = 0.00001;
constexpr double kNoScale = 0.00001;
constexpr double kDegreesPerRadian = 57.29577951308232;
// Widens a segment on each side, so that a centre exactly on an edge shared by two segments is
// found in both rather than in neither; MarkRotateSegment gives it to the first that asks.
constexpr double kInsideTolerance = 0.00000001;

bool SameRect(const VX_Rect& a, const VX_Rect& b)
{
    return a.IsValidVX_Rect() && b.IsValidVX_Rect() && a.xmin == b.xmin && a.xmax == b.xmax &&
           a.ymin == b.ymin && a.ymax == b.ymax;
}

bool InSegment(double x, double y, const VX_Rect& r)
{
    return r.xmin - kInsideTolerance < x && x < r.xmax + kInsideTolerance && r.ymin - kInsideTolerance < y &&
           y < r.ymax + kInsideTolerance;
}

VX_Point BoxCentre(const VX_Entity& e)
{
    VX_Rect box;
    e.GetBox(box);
    return {(box.xmin + box.xmax) * 0.5, (box.ymin + box.ymax) * 0.5, 0.0};
}

double Radians(double degrees)
{
    return degrees / kDegreesPerRadian;
}
} // namespace

// Reads the settings into a fresh value and leaves m_Rotary alone. The caller has to store the
// result there before cutting or rotating, since those steps read the member.
CMarkEngine::RotarySettings CMarkEngine::LoadRotarySetting()
{
    RotarySettings r;
    Stagefit::GetWorkpieceInfo(&r.diameter, &r.height);
    Stagefit::GetWorkpieceSplitInfo(&r.segmentWidth);
    r.angleRange = Stagefit::GetRotateSplitAngleRange();
    r.finishedHome = Stagefit::IsRotateMarkFinishedHome();
    r.splitType = Stagefit::GetRotateSplitType();
    Stagefit::GetRotateCorrectInfo(&r.correctAngle, &r.compensation);
    r.delay = Stagefit::GetRotateDelay();
    r.ratio = Stagefit::GetRotateRatio();
    return r;
}

VX_Rect CMarkEngine::RotaryWorkArea(const RotarySettings& rotary)
{
    // The share of the full turn times the circumference: 180 degrees on a diameter of 50 give an
    // arc of about 78.54, so x runs from about -39.27 to 39.27.
    const double arc = rotary.angleRange * 0.002777777777777778 * rotary.diameter * 3.141592653589793;
    return VX_Rect(-arc / 2.0, arc / 2.0, -rotary.height / 2.0, rotary.height / 2.0);
}

// Turns a distance along the surface into degrees, the distance divided by the radius being the
// angle in radians. On a diameter of 100 an arc of 50 is about 57.3 degrees.
float CMarkEngine::RotaryDegrees(double delta, double diameter)
{
    auto a = static_cast<float>((2.0 * delta / diameter) * kDegreesPerRadian);
    if (a < 0.0f) {
        const auto n = static_cast<int>(a * -0.0027777778f);
        a += static_cast<float>(1 - n) * 360.0f;
    }
    // A step of a full turn or more is none.
    a = std::fmod(a, 360.0f);
    // More than half a turn forward goes the shorter way back: 270 becomes -90.
    if (a > 180.0f)
        a -= 360.0f;
    return a;
}

// Turns the axis so that x of the flat job comes to the middle of the field. Moves are relative to
// m_RotatePos, which the marking methods then subtract from their coordinates.
void CMarkEngine::RotateAxisCommand(double x)
{
    // The first call sends no turn: where the axis stands is taken as x, and m_RotateStart keeps
    // it for the way home.
    if (m_FirstRotation) {
        m_FirstRotation = false;
        m_RotatePos = m_RotateStart = x;
        return;
    }
    const double delta = x - m_RotatePos;
    if (std::fabs(delta) < kNoRotation)
        return;
    m_RotatePos = x;
    float a = RotaryDegrees(delta, m_Rotary.diameter);
    // The turn sent decides the direction: -200 degrees go as +160.
    const auto compensation =
        static_cast<float>((2.0 * m_Rotary.compensation / m_Rotary.diameter) * kDegreesPerRadian);
    // Play is made up only when the direction changes; 0 stands for forward and 1 for backward.
    // After a forward turn, -10 with a compensation of 0.5 goes as -10.5, and a further -10 goes
    // unchanged.
    if (m_RotateLastDirection == 1 && a > 0.0f) {
        a += compensation;
        m_RotateLastDirection = 0;
    } else if (m_RotateLastDirection == 0 && a < 0.0f) {
        a -= compensation;
        m_RotateLastDirection = 1;
    }
    Board::RotateStepMotorCommand_R(a);
    // The product is formed in 64 bits and capped: a delay of 3000000 would give 3000000000, more
    // than an int holds.
    if (m_Rotary.delay > 0)
        Board::DelayCommand(
            static_cast<int>(std::min<std::int64_t>(std::int64_t(m_Rotary.delay) * 1000, INT32_MAX)));
}

void CMarkEngine::RotateAxisTo()
{
    const double delta = m_RotateStart - m_RotatePos;
    if (std::fabs(delta) < kNoRotation)
        return;
    const int delay = m_Rotary.delay;
    // RotateAxisCommand adds the delay by itself. It is set to 0 for the way home, where no
    // marking follows the turn, and then put back for the next pass.
    m_Rotary.delay = 0;
    RotateAxisCommand(m_RotateStart);
    m_Rotary.delay = delay;
}

// Cuts the source into m_MarkingList. It needs m_Rotary loaded and SetTileSource called before it.
void CMarkEngine::SplitRotateSegments()
{
    TilingSettings tiling;
    tiling.sizeX = m_Rotary.segmentWidth;
    tiling.sizeY = m_Rotary.height;
    tiling.range = RotaryWorkArea(m_Rotary);
    tiling.splitType = m_Rotary.splitType != 0 ? 1 : 0;
    tiling.sortType = 1; // columns, in both split types
    SetTiling(tiling);
    SplitIntoTiles();
    // The cut orders object mode only; segments take their pieces in column order too.
    if (m_SplitType == 0 && !m_MarkingList.empty())
        SortMarkingList();
}

// Brings a path into the field in fixed order: shift by the axis position, stretch x about the
// object's centre, then turn about the field's origin. Another order would give another place.
void CMarkEngine::RotaryTransform(VX_PolylineList& path, double cx) const
{
    const double r = m_RotatePos;
    const bool scale = std::fabs(m_Rotary.ratio - 1.0) > kNoScale;
    const double angle = Radians(m_Rotary.correctAngle);
    const double c = std::cos(angle), s = std::sin(angle);
    for (VX_Polyline& line : path)
        for (VX_Point& p : line.Points()) {
            double x = p.x - r;
            // With the axis at 30, the centre at 32 and a ratio of 1.5, a point at 34 is shifted
            // to 4 and then stretched about 2 to 5.
            if (scale)
                x = (x - (cx - r)) * m_Rotary.ratio + (cx - r);
            const double y = p.y;
            p.x = angle != 0.0 ? x * c - y * s : x;
            p.y = angle != 0.0 ? x * s + y * c : y;
        }
}

// Points and bitmaps are picked by type before IsAtom is asked, so they cannot be taken for
// curves. An object that fits no branch is passed over.
void CMarkEngine::MarkRotateEntity(VX_Entity* e)
{
    const int type = e->GetType();
    if (type == EntityType::Point)
        MarkDotRotate(e);
    else if (type == EntityType::Bitmap)
        MarkBitmapRotate(e);
    else if (e->IsAtom())
        MarkCurveRotate(e);
    else if (e->IsAutomation())
        MarkCommandEntity(e);
    else if (e->IsContainer())
        MarkContainerRotate(e);
}

// Members go back through MarkRotateEntity, so nested containers are walked to any depth. The stop
// flag is looked at after each member.
void CMarkEngine::MarkContainerRotate(VX_Entity* e)
{
    const auto* c = dynamic_cast<const VX_ContainerEntity*>(e);
    if (!c)
        return;
    for (VX_Entity* member : c->GetEntityList()) {
        MarkRotateEntity(member);
        if (g_bStopRequest)
            return;
    }
}

void CMarkEngine::MarkDotRotate(VX_Entity* e)
{
    auto* dot = dynamic_cast<VX_Dot*>(e);
    if (!dot || !ChangePen(dot->GetLayerID()))
        return;
    if (m_RotatePerObject)
        RotateAxisCommand(dot->GetPosition().x);
    // Points are neither scaled nor turned.
    MarkDot(dot, -m_RotatePos, 0.0);
}

void CMarkEngine::MarkCurveRotate(VX_Entity* e)
{
    // The mode decides the order of fills and outline. Both parts turn to the same box centre, so
    // whichever comes second finds the axis in place and adds no turn.
    MarkInModeOrder(
        *e, [&] { return MarkFillsRotate(e); },
        [&] {
            const int pen = e->GetLayerID();
            // A pen that is refused leaves before the turn, so the axis is not moved for an
            // outline that is not marked.
            if (!ChangePen(pen))
                return;
            const VX_Point centre = BoxCentre(*e);
            if (m_RotatePerObject)
                RotateAxisCommand(centre.x);
            VX_PolylineList path;
            e->GetEntityPath(path);
            RotaryTransform(path, centre.x);
            // The offsets are zero because RotaryTransform has already put the shift into the
            // points.
            SendPenPolylines(path, 0.0, 0.0, pen, false);
        });
}

int CMarkEngine::MarkFillsRotate(VX_Entity* e)
{
    int result = 0;
    for (int i = 0; i < VX_FillCount; ++i) {
        FillData data;
        // A negative answer ends the search through the fills, 0 skips this one, and a positive
        // one marks it. The result is 1 once a fill was taken.
        const int take = FillToMark(*e, i, data);
        if (take < 0)
            break;
        if (take == 0)
            continue;
        result = 1;
        VX_PolylineList path;
        e->GetFillPath(i, path);
        // The centre is the object's, not the fill's, so that fill and outline are stretched about
        // the same point and stay in register.
        const VX_Point centre = BoxCentre(*e);
        if (m_RotatePerObject)
            RotateAxisCommand(centre.x);
        RotaryTransform(path, centre.x);
        SendPenPolylines(path, 0.0, 0.0, data.m_pen, true);
    }
    return result;
}

void CMarkEngine::MarkBitmapRotate(VX_Entity* e)
{
    const auto* dib = dynamic_cast<const VX_Dib*>(e);
    if (!dib || !ChangePen(dib->GetLayerID()))
        return;
    const VX_Point centre = BoxCentre(*e);
    if (m_RotatePerObject)
        RotateAxisCommand(centre.x);
    // A copy turns, so that a pass never moves what the next pass cuts again.
    std::unique_ptr<VX_Entity> copy = dib->Clone();
    auto* bitmap = dynamic_cast<VX_Dib*>(copy.get());
    if (!bitmap)
        return;
    // Same order as RotaryTransform. The centre for the stretch has to be shifted too, since the
    // copy has already moved by the axis position.
    bitmap->Move(-m_RotatePos, 0.0, 0.0);
    if (std::fabs(m_Rotary.ratio - 1.0) > kNoScale)
        bitmap->Scale(VX_Point(centre.x - m_RotatePos, centre.y, 0.0), m_Rotary.ratio, 1.0, 1.0);
    if (m_Rotary.correctAngle != 0.0)
        bitmap->Rotate(VX_Point(0.0, 0.0, 0.0), Radians(m_Rotary.correctAngle), 0);
    MarkBitmap(bitmap, 0.0, 0.0);
}

void CMarkEngine::MarkRotateSegment(VX_EntityList& pieces, VX_Rect segment, int tile)
{
    // A piece cut for a segment belongs to it; a whole object to the first segment holding
    // its centre.
    VX_EntityList claimed;
    // Taken pieces leave the caller's list, so no later segment marks them again. The next
    // position is fetched first, because after the splice the iterator belongs to the other list.
    for (auto it = pieces.begin(); it != pieces.end();) {
        const int own = GetPieceTile(*it);
        const VX_Point c = BoxCentre(**it);
        const bool mine = own >= 0 ? own == tile : InSegment(c.x, c.y, segment);
        const auto next = std::next(it);
        if (mine)
            claimed.splice(claimed.end(), pieces, it);
        it = next;
    }
    // An empty segment costs no turn: the axis goes straight on to the next one that has pieces.
    if (claimed.empty())
        return;
    // The middle of the segment comes to x 0 of the field: a segment from 0 to 20 turns the axis
    // to 10.
    RotateAxisCommand((segment.xmin + segment.xmax) / 2.0);
    for (VX_Entity* e : claimed) {
        MarkRotateEntity(e);
        if (g_bStopRequest)
            return;
    }
}

// Worker body: each round cuts the job anew, checks it, streams it with its rotations and lets
// EndPass decide how to go on. Each way out reports the end through NotifyMarkEnd; -1 means
// aborted, 0 finished or stopped.
int CMarkEngine::RotateMarkThread()
{
    RaiseWorkerPriority();
    Board::SetOverallMarkCounts(1);
    const VX_EntityList* const source = m_pEntityList;
    // NotifyMarkEnd comes last, since the end it reports frees the copies. The tile lists and the
    // list pointer have to be in order by then.
    const auto abort = [this, source] {
        CloseMarkDlg();
        ClearTileLists();
        m_pEntityList = source;
        Board::StopCalcData();
        Board::StopMark();
        NotifyMarkEnd();
        return -1;
    };
    // No StopMark is needed here: NotifyMarkEnd closes the board's list itself when the stop flag
    // is up.
    const auto stopped = [this, source] {
        ClearTileLists();
        m_pEntityList = source;
        NotifyMarkEnd();
        return 0;
    };
    if (!source || source->empty())
        return abort();
    PassState state;
    state.energyOn = m_EnAdjustEnergy && m_AdjustEnergy1 >= 1.0 && std::fabs(m_AdjustEnergy2) >= 0.001;
    // The rotations are relative: a repetition would start where the last one left the axis.
    state.alwaysPassByPass = true;
    m_RotatePerObject = m_Rotary.splitType != 0;
    bool firstObject = true;
    VX_Point start(0.0, 0.0, 0.0);
    for (;;) {
        if (m_PassesLeft <= 0 && !m_Continuous)
            break;
        // Variable text changes before the cut, so that the pieces carry this pass's content.
        if (!UpdateVariableText())
            return abort();
        SetTileSource(source);
        SplitRotateSegments();
        // The range check sees what the pass marks.
        m_pEntityList = &m_MarkingList;
        if (m_MarkingList.empty() || CheckMarkRange())
            return abort();
        BeginPass(state);
        if (!m_RotatePerObject) {
            // MarkRotateSegment empties the list it is given, so it works on a copy of the list
            // and m_MarkingList keeps its entries.
            VX_EntityList work = m_MarkingList;
            const std::vector<CTileLayout::Tile>& tiles = GetTileLayout().Tiles();
            for (std::size_t t = 0; t < tiles.size() && !g_bStopRequest; ++t)
                MarkRotateSegment(work, tiles[t].box, static_cast<int>(t));
        } else {
            if (firstObject) {
                firstObject = false;
                VX_Entity* first = m_MarkingList.front();
                VX_Point head;
                // The object will be turned until its centre lies at x 0, so the head counts from
                // there: head 42 and centre 40 give a start at x 2. The start is found once and
                // kept for later passes.
                if (m_HomeType == 1 && first->GetEntityHead(head))
                    start = VX_Point(head.x - BoxCentre(*first).x, head.y, 0.0);
                Board::Goto_XY(start.x, start.y);
            }
            for (VX_Entity* e : m_MarkingList) {
                MarkRotateEntity(e);
                if (g_bStopRequest)
                    break;
            }
        }
        if (g_bStopRequest)
            return stopped();
        // The beam goes to the start before the axis turns home, and both belong to the stream
        // that EndCommand closes.
        Board::JumpCommand(start.x, start.y);
        if (m_Rotary.finishedHome)
            RotateAxisTo();
        Board::EndCommand();
        ClearTileLists();
        m_pEntityList = source;
        const PassNext next = EndPass(state, true);
        if (next == PassNext::Failed)
            return abort();
        if (next == PassNext::Stopped)
            return stopped();
        if (next == PassNext::Wait)
            break;
    }
    WaitRunEnd(state);
    NotifyMarkEnd();
    return 0;
}

// Takes the first piece as it will lie after the turn, centred on x 0: a box from 30 to 50 becomes
// -10 to 10, with y unchanged. Without a piece it returns 0 and leaves the box untouched.
int CMarkEngine::GetRotatePreviewBox(VX_Rect* box) const
{
    if (m_MarkingList.empty() || !m_MarkingList.front())
        return 0;
    m_MarkingList.front()->GetBox(*box);
    box->MoveVX_Rect(-(box->xmin + box->xmax) / 2.0, 0.0);
    return 1;
}

int CMarkEngine::SendRotatePreview()
{
    VX_Rect box;
    // With no piece the data stream is still closed and the finished flag raised, so that nothing
    // waits for data that will not come.
    if (!GetRotatePreviewBox(&box)) {
        Board::ZeroCounter();
        Board::WriteDataEnd();
        g_bMarkFinished = 1;
        return 1;
    }
    // The R axis does not move during a preview.
    return SendFramePreview(box);
}

int CMarkEngine::StartRotatePreview(int restart)
{
    const auto fail = [this, restart] { return RefuseTilePreview(restart); };
    m_Previewing = 1;
    if (!CheckLaserStatus())
        return fail();
    double fieldX = 110.0, fieldY = 110.0;
    Lenscal::ReadSystemPara(&fieldX, &fieldY, nullptr, nullptr, nullptr);
    m_Rotary = LoadRotarySetting();
    // One segment has to fit into the field without moving anything but the axis; a size equal to
    // the field still passes.
    if (m_Rotary.segmentWidth > fieldX || m_Rotary.height > fieldY) {
        Message(MarkMessage::SplitSizeTooLarge);
        return fail();
    }
    ReadPanelSettings();
    const VX_EntityList* list = SourceList(false);
    if (!list || list->empty()) {
        Message(MarkMessage::NoMarkObject);
        return fail();
    }
    StopContourWorker();
    // A stop left from an earlier run would end the cut after its first object.
    g_bStopRequest = 0;
    SetMarkCtrlFlag(0);
    const VX_EntityList* const before = m_pEntityList;
    SetTileSource(list);
    SplitRotateSegments();
    m_pEntityList = before;
    VX_Rect box;
    box.InitVX_Rect();
    GetRotatePreviewBox(&box);
    if (!PreparePointerPreview())
        return fail();
    // The frame sent is what a restart compares: an edited job gets its new frame.
    if (restart && SameRect(box, m_LastPreviewBox)) {
        ClearTileLists();
        return 1;
    }
    if (restart)
        Board::StopPreview();
    m_ContourPreviewRunning = 0;
    BeginPointerPreview(box);
    SendRotatePreview();
    // Cleared only now, because SendRotatePreview reads the first piece from m_MarkingList once
    // more.
    ClearTileLists();
    return 1;
}
