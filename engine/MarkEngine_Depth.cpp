// Depth marking: the job engraved in layers, the Z axis stepping between them (or the objects
// moving in z), each layer the previous one's contours offset. The worker marks copies only;
// the settings and the Z speeds are read on the user-interface thread when the run starts.
#include "MarkEngine.h"
#include "WorkerSupport.h"

#include <AppDirectory.h>
#include <Axisdrv.h>
#include <BoardApi.h>
#include <IniProfile.h>
#include <Stagefit.h>
#include <VX_Bezier.h>
#include <VX_BezierSegment.h>
#include <VX_PathOperations.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace {
/// Offsets and Z moves this small are none.
constexpr double kNoDistance = 0.00001;
/// A Z move gets at least this long before it counts as hung.
constexpr double kMinZMoveSeconds = 2.0;
/// Below this many objects a layer is offset on the worker alone.
constexpr std::size_t kObjectsPerThread = 64;
constexpr unsigned kMaxOffsetThreads = 8;

VX_PolylineList ClosedPaths(const VX_PolylineList& paths, bool closed)
{
    VX_PolylineList out;
    for (const VX_Polyline& line : paths)
        if (!line.IsEmpty() && line.IsClosed() == closed)
            out.push_back(line);
    return out;
}

/// A straight-segment path of the polylines, closed or open as they are.
std::unique_ptr<VX_Bezier> StraightPath(const VX_PolylineList& paths, const VX_Entity& penOf)
{
    auto path = std::make_unique<VX_Bezier>();
    for (const VX_Polyline& line : paths) {
        std::vector<VX_Point> points = line.Points();
        const bool closed = line.IsClosed();
        if (closed)
            points.pop_back();
        std::vector<VX_BezierNode> nodes(points.begin(), points.end());
        path->AddSegmentToBezier(std::make_unique<VX_BezierSegment>(nodes, closed));
    }
    path->SetLayer(penOf.GetLayerID(), penOf.GetColor());
    return path;
}

/// The object's next layer: its offset contour with its pen, mark mode and fills (hatched
/// anew), at its own z; null when the offset leaves nothing.
std::unique_ptr<VX_Entity> OffsetObject(const VX_Entity& e, double distance)
{
    // A bitmap's outline is only its frame: it is engraved again as it is.
    if (e.GetType() == EntityType::Bitmap)
        return e.Clone();
    VX_PolylineList paths;
    e.GetEntityPath(paths);
    const VX_PolylineList closed = ClosedPaths(paths, true);
    // Dots, open lines and commands have no area to offset; dropping them would leave them one
    // layer deep.
    if (closed.empty())
        return e.Clone();
    const VX_PolylineList open = ClosedPaths(paths, false);
    std::unique_ptr<VX_Bezier> result;
    const int side = distance > 0.0 ? 1 : 0;
    if (open.empty()) {
        DoOffset(&e, result, 1, side, std::fabs(distance));
    } else {
        const std::unique_ptr<VX_Bezier> area = StraightPath(closed, e);
        DoOffset(area.get(), result, 1, side, std::fabs(distance));
    }
    if (!result)
        return nullptr;
    if (!open.empty()) {
        for (const VX_Polyline& line : open)
            result->AddSegmentToBezier(std::make_unique<VX_BezierSegment>(
                std::vector<VX_BezierNode>(line.Points().begin(), line.Points().end()), false));
    }
    result->SetLayer(e.GetLayerID(), e.GetColor());
    result->SetMarkMode(e.GetMarkMode());
    bool filled = false;
    for (int i = 0; i < VX_FillCount; ++i) {
        FillData data;
        if (e.GetFillProperty(i, data)) {
            result->SetFillProperty(i, data);
            filled = true;
        }
    }
    // The offset lies at z 0; the layer keeps the height its objects were moved to.
    VX_Rect box;
    e.GetBox(box);
    if (box.IsValidVX_Rect() && box.zmin != 0.0)
        result->Move(0.0, 0.0, box.zmin);
    result->DeepCalcBordor();
    if (filled)
        result->ReFill();
    return result;
}
} // namespace

namespace {
/// The end a Z move's fault gives the run; none for a move made, stopped or lost with the board.
std::optional<CMarkEngine::RunEnd> ZFault(CMarkEngine::ZMove move)
{
    switch (move) {
    case CMarkEngine::ZMove::AtHome:
        return CMarkEngine::RunEnd::ZAxisAtHome;
    case CMarkEngine::ZMove::AtLimit:
        return CMarkEngine::RunEnd::ZAxisAtLimit;
    case CMarkEngine::ZMove::TimedOut:
        return CMarkEngine::RunEnd::ZAxisTimedOut;
    case CMarkEngine::ZMove::Done:
    case CMarkEngine::ZMove::Stopped:
    case CMarkEngine::ZMove::Failed:
        break;
    }
    return std::nullopt;
}
} // namespace

void CloneEntityList(const VX_EntityList& source, OwnedEntityList& destination)
{
    for (const VX_Entity* e : source)
        if (e)
            if (std::unique_ptr<VX_Entity> copy = e->Clone())
                destination.Append(std::move(copy));
}

void CMarkEngine::BuildDepthOffsets(const VX_EntityList& source, OwnedEntityList& destination,
                                    double distance)
{
    std::vector<const VX_Entity*> objects;
    for (const VX_Entity* e : source) {
        if (!e)
            break;
        objects.push_back(e);
    }
    std::vector<std::unique_ptr<VX_Entity>> results(objects.size());
    const auto offsetRange = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < objects.size(); i += step) {
            // An object whose offset cannot be held drops out, as one whose offset is empty.
            try {
                results[i] = std::fabs(distance) > kNoDistance ? OffsetObject(*objects[i], distance)
                                                               : objects[i]->Clone();
            } catch (const std::bad_alloc&) {
                results[i].reset();
            }
        }
    };
    // Each object is offset on its own, so a large layer is shared out among threads; the
    // objects are the worker's copies, read by one thread each.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<std::size_t>(
        std::min<std::size_t>({hardware, kMaxOffsetThreads, objects.size() / kObjectsPerThread + 1}));
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(offsetRange, t, threads);
    } catch (const std::system_error&) {
        // Without helpers the worker takes their share too.
    }
    const std::size_t step = helpers.size() + 1;
    offsetRange(0, step);
    for (std::thread& helper : helpers)
        helper.join();
    for (std::unique_ptr<VX_Entity>& r : results)
        if (r)
            destination.Append(std::move(r));
}

CMarkEngine::DepthSettings CMarkEngine::LoadDepthSetting()
{
    DepthSettings s;
    Stagefit::GetDepthMarkSetting(&s.zStep, &s.layerCount, &s.passFactor, &s.zMode, &s.layerOffset);
    s.finishedHome = Stagefit::IsDepthMarkFinishedHome();
    return s;
}

CMarkEngine::ZMotorSpeeds CMarkEngine::LoadMotorSetting()
{
    const QString ini = QString::fromStdString(GetAppIniFile());
    const QString section = QStringLiteral("Motor");
    ZMotorSpeeds m;
    m.startSpeed = GetIniIntWriteBack(section, QStringLiteral("StartSpeed"), m.startSpeed, ini);
    m.speed = GetIniIntWriteBack(section, QStringLiteral("Speed"), m.speed, ini);
    m.speedUpTime = GetIniIntWriteBack(section, QStringLiteral("SpeedUpTime"), m.speedUpTime, ini);
    if (m.speedUpTime < 1) {
        m.speedUpTime = 1;
        WritePrivateProfileString(section, QStringLiteral("SpeedUpTime"), QStringLiteral("1"), ini);
    }
    return m;
}

CMarkEngine::ZMove CMarkEngine::MoveZAxisStep(int zMode, double d, bool hearStop)
{
    if (zMode != 0) {
        if (m_pEntityList)
            for (VX_Entity* e : *m_pEntityList)
                e->Move(0.0, 0.0, d);
        return ZMove::Done;
    }
    int direction = 0;
    Axisdrv::GetMotorDirection(2, &direction);
    return MoveZAxis(direction == 0 ? -d : d, hearStop);
}

CMarkEngine::ZMove CMarkEngine::MoveZAxis(double d, bool hearStop)
{
    std::uint8_t home[4] = {}, limit[4] = {}, running[4] = {};
    if (!Board::GetStepMotorHomeStatus(&home[0], &home[1], &home[2], &home[3]) ||
        !Board::GetStepMotorLimitStatus(&limit[0], &limit[1], &limit[2], &limit[3]))
        return ZMove::Failed;
    if (std::fabs(d) <= kNoDistance)
        return ZMove::Done;
    if (d < 0.0 && home[2])
        return ZMove::AtHome;
    if (d > 0.0 && limit[2])
        return ZMove::AtLimit;
    if (!Board::StartStepMotor_Z(static_cast<float>(d), m_ZMotor.speed, m_ZMotor.startSpeed,
                                 m_ZMotor.speedUpTime))
        return ZMove::Failed;
    // Its distance at the running speed and its speed-up, at least 2 s; counted in polls so
    // that a late poll never shortens it.
    CAxisMotor motor;
    Axisdrv::GetMotorParameters(2, &motor);
    const double unitsPerSecond = m_ZMotor.speed > 0 ? m_ZMotor.speed / motor.pulsesPerUnit : 0.0;
    double seconds =
        unitsPerSecond > 0.0 ? std::fabs(d) / unitsPerSecond + m_ZMotor.speedUpTime / 1000.0 : 0.0;
    seconds = std::max(seconds, kMinZMoveSeconds);
    const double polls = std::ceil(seconds / 0.010);
    std::this_thread::sleep_for(m_ZPoll);
    for (double n = 0;; ++n) {
        if (!Board::GetStepMotorStatus(&running[0], &running[1], &running[2], &running[3]) ||
            !Board::GetStepMotorHomeStatus(&home[0], &home[1], &home[2], &home[3]) ||
            !Board::GetStepMotorLimitStatus(&limit[0], &limit[1], &limit[2], &limit[3]))
            return ZMove::Failed;
        // Leaving home (or the limit) the axis is still there at the first poll.
        if (!running[2] || (d < 0.0 && home[2]) || (d > 0.0 && limit[2]))
            return ZMove::Done;
        if (hearStop && g_bStopRequest) {
            Board::StopStepMotor_Z();
            return ZMove::Stopped;
        }
        if (n >= polls) {
            Board::StopStepMotor_Z();
            return ZMove::TimedOut;
        }
        std::this_thread::sleep_for(m_ZPoll);
    }
}

CMarkEngine::PassNext CMarkEngine::MarkDepthLayer(PassState& state)
{
    for (;;) {
        if (m_PassesLeft <= 0 && !m_Continuous)
            return PassNext::Wait;
        if (CheckMarkRange())
            return PassNext::Failed;
        BeginPass(state);
        if (!MarkPass(*m_pEntityList, false))
            return PassNext::Stopped;
        // The job's contents are not refreshed between the passes of a depth run.
        const PassNext next = EndPass(state, false);
        if (next != PassNext::Again)
            return next;
    }
}

int CMarkEngine::DepthMarkThread()
{
    RaiseWorkerPriority();
    if (!m_pEntityList) {
        CloseMarkDlg();
        NotifyMarkEnd();
        return -1;
    }
    const DepthSettings depth = m_Depth;
    PassState state;
    state.energyOn = m_EnAdjustEnergy && m_AdjustEnergy1 >= 1.0 && std::fabs(m_AdjustEnergy2) >= 0.001;
    // Z goes back to where it was, not by the counted steps: a refused or cut step is no
    // displacement.
    float startZ = 0.0f;
    const bool zKnown = depth.zMode != 0 || Board::GetStepMotorPosition(2, &startZ);
    const VX_EntityList* const runList = m_pEntityList;
    OwnedEntityList layer;
    CloneEntityList(*runList, layer);
    m_pEntityList = &layer.list;
    // The count at the run's start: every layer marks all its passes.
    const int passesPerLayer = depth.passFactor * m_OverallCount;

    int result = 0;
    bool normalEnd = false;
    for (int i = 0; i < depth.layerCount; ++i) {
        if (!Board::ReadyMark()) {
            result = 0;
            break;
        }
        Board::StartReadDataThread();
        Board::SetOverallMarkCounts(1);
        m_PassesLeft = passesPerLayer;
        if (m_LayerObserver)
            m_LayerObserver(i, layer.list);
        PassNext next = MarkDepthLayer(state);
        if (next == PassNext::Wait && !WaitRunEnd(state))
            next = PassNext::Stopped;
        if (next == PassNext::Failed) {
            CloseMarkDlg();
            Board::StopCalcData();
            Board::StopMark();
            result = -1;
            break;
        }
        if (next == PassNext::Stopped)
            break;
        if (i == depth.layerCount - 1) {
            normalEnd = true;
            break;
        }
        if (std::fabs(depth.layerOffset) > kNoDistance) {
            OwnedEntityList offset;
            BuildDepthOffsets(layer.list, offset, depth.layerOffset);
            layer = std::move(offset);
            m_pEntityList = &layer.list;
        }
        const ZMove move = MoveZAxisStep(depth.zMode, -depth.zStep, true);
        if (const std::optional<RunEnd> why = ZFault(move))
            SetRunEnd(*why);
        if (move != ZMove::Done)
            break;
    }
    if (depth.layerCount < 1)
        normalEnd = WaitBoardEnd(m_FinalPoll);
    // A stopped list ends before Z moves: the board must not go on marking meanwhile.
    if (g_bStopRequest)
        Board::StopMark();
    m_pEntityList = runList;
    layer.Clear();
    // Back before the end is told, so that no run starts while Z still moves; a stopped or
    // failed run always goes back.
    if (depth.zMode == 0 && zKnown && (!normalEnd || depth.finishedHome)) {
        float z = startZ;
        if (Board::GetStepMotorPosition(2, &z)) {
            const ZMove back = MoveZAxis(double(startZ) - double(z), normalEnd);
            if (const std::optional<RunEnd> why = ZFault(back))
                SetRunEnd(*why);
        }
    }
    NotifyMarkEnd();
    return result;
}
