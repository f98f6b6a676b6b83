// The normal-mode data walk of the marking engine: objects by kind, array copies, pens,
// outlines, fills, wobble, points, bitmaps and automation commands, and the workers of a
// normal run and of the contour preview. Worker threads; they read only the engine's copies.
#include "MarkEngine.h"
#include "WorkerSupport.h"

#include <BoardApi.h>
#include <MarkParameterProperty.h>
#include <MarkParameters.h>
#include <Raster.h>
#include <VX_Barcode.h>
#include <VX_ContainerEntity.h>
#include <VX_Delay.h>
#include <VX_Dib.h>
#include <VX_Dot.h>
#include <VX_Input.h>
#include <VX_Output.h>
#include <VX_RRotate.h>
#include <VX_XYRotate.h>
#include <VX_ZRotate.h>

#include <cmath>

namespace {
constexpr int kPointerPen = 255;
// Points per wobble circle, so neighbouring points lie 10 degrees apart.
constexpr double kWobbleSegments = 36.0;
constexpr int kGrowthMargin = 10;
constexpr int kDefaultDpi = 300;
/// A wobbled polyline longer than this is not sent (the buffers could not take it).
constexpr double kMaxWobblePoints = 5.0e7;

/// Circles of the wobble amplitude laid along the polyline, one per speed / frequency mm,
/// each of `segments` points. Empty when it would be too large to send.
VX_Polyline WobblePolyline(const VX_Polyline& line, double speed, double frequency, double amplitude,
                           double segments)
{
    // Without two points, a length, or a positive speed, frequency and amplitude there is nothing
    // to wobble, and the line goes back unchanged. The tests are written as "not greater than
    // zero" so that a NaN also ends here.
    const double length = line.Length();
    if (line.GetSize() < 2 || !(length > 0.0) || !(frequency > 0.0) || !(speed > 0.0) || !(amplitude > 0.0))
        return line;
    // Speed over frequency is the path covered during one circle. At speed 1000 and frequency 500
    // the pitch is 2 mm; a 10 mm line then takes 10 / 2 * 36 = 180 steps, that is 181 points.
    const double pitch = speed / frequency;
    const double steps = std::ceil(length / pitch * segments);
    // Tested while still a double: converting a huge or infinite value to an integer is undefined.
    // The negated form catches a NaN too. SendPolylines skips the empty result.
    if (!(steps <= kMaxWobblePoints))
        return {};
    const auto n = static_cast<std::size_t>(steps);
    // The rounded-up step count is spread over the whole length, so the last point falls on the
    // line's end and not short of it.
    const double advance = length / double(n);
    VX_Polyline out;
    out.Points().reserve(n + 1);
    const std::vector<VX_Point>& p = line.Points();
    std::size_t seg = 0;
    double segStart = 0.0;
    for (std::size_t k = 0; k <= n; ++k) {
        const double s = std::min(length, double(k) * advance);
        // s only grows, so the segment index never goes back and the whole line is walked once.
        // The bound on seg keeps p[seg + 1] valid, the last segment taking whatever rounding
        // leaves over.
        while (seg + 2 < p.size() && segStart + p[seg].DistanceTo(p[seg + 1]) < s) {
            segStart += p[seg].DistanceTo(p[seg + 1]);
            ++seg;
        }
        const double segLength = p[seg].DistanceTo(p[seg + 1]);
        // Duplicate neighbouring points make a segment of length zero; t = 0 avoids the division.
        // The clamp holds rounding errors inside the segment.
        const double t = segLength > 0.0 ? std::clamp((s - segStart) / segLength, 0.0, 1.0) : 0.0;
        // The remainder keeps the angle within one turn however long the line is. Point 0 has
        // angle 0 and lies one amplitude beside the line's start in x; point 9 has 90 degrees and
        // is displaced in y instead.
        const double angle = 2.0 * M_PI * double(k % static_cast<std::size_t>(segments)) / segments;
        out.AddPoint(VX_Point(p[seg].x + t * (p[seg + 1].x - p[seg].x) + amplitude * std::cos(angle),
                              p[seg].y + t * (p[seg + 1].y - p[seg].y) + amplitude * std::sin(angle),
                              p[seg].z));
    }
    return out;
}

} // namespace

// Returns 0 for a switched-off pen, which callers take as "mark nothing with it", and 1 when the
// pen may be used. A preview that is not marking accepts any pen and sends no pen command.
int CMarkEngine::ChangePen(int pen)
{
    if (m_Previewing && !IsMarking())
        return 1;
    if (!PenProperty(m_PenProps, pen).m_onOff)
        return 0;
    // The command goes out on a change of pen alone, so m_LastPen has to match what the board was
    // last told; a pen sent past this method would make the next change go missing.
    if (pen != m_LastPen)
        Board::ChangePensCommand(static_cast<std::uint8_t>(pen));
    m_LastPen = pen;
    return 1;
}

// Sends the whole list once, from the origin or from the first object's head. False means a stop
// was requested, even during the last object, and the list is then left without its closing jump
// and end command. The list must hold no null pointers.
bool CMarkEngine::MarkPass(const VX_EntityList& list, bool preview)
{
    VX_Point start(0.0, 0.0, 0.0);
    VX_Point head;
    const bool fromHead = (preview || m_HomeType == 1) && !list.empty() && list.front()->GetEntityHead(head);
    if (fromHead)
        start = head;
    Board::Goto_XY(start.x, start.y);
    Board::ZeroCounter();
    for (VX_Entity* e : list) {
        MarkEntity(e, !preview);
        if (g_bStopRequest)
            return false;
    }
    // The pass closes where it began, so a list that the board repeats starts each round from the
    // same point.
    Board::JumpCommand(start.x, start.y);
    Board::EndCommand();
    return true;
}

// Sends one object to the method for its kind. Points and bitmaps are picked by type before the
// broader questions are asked, and automation before IsAtom, so the order decides for an object
// that would answer to several. An object of no known kind is passed over silently.
void CMarkEngine::MarkEntity(VX_Entity* e, bool withCommands)
{
    const int type = e->GetType();
    if (type == EntityType::Point)
        MarkDotCopies(e);
    else if (type == EntityType::Bitmap)
        MarkBitmapCopies(e);
    else if (e->IsAutomation()) {
        // The contour preview passes false here, so its walk skips delays, outputs and axis moves.
        if (withCommands)
            MarkCommandEntity(e);
    } else if (e->IsAtom())
        MarkCurveCopies(e);
    else if (e->IsContainer())
        MarkContainer(e, withCommands);
}

// Members go back through MarkEntity, so groups within groups are walked to any depth, with the
// same choice about commands.
void CMarkEngine::MarkContainer(VX_Entity* container, bool withCommands)
{
    const auto* c = dynamic_cast<const VX_ContainerEntity*>(container);
    if (!c)
        return;
    for (VX_Entity* member : c->GetEntityList()) {
        MarkEntity(member, withCommands);
        if (g_bStopRequest)
            return;
    }
}

namespace {
// Calls mark once per array copy with that copy's offset: the pair c = 2, r = 1 with steps 10 and
// 5 gives 20 and 5. ArrayOrder sets the sequence. The stop is tested after each copy, so the first
// copy is always handed to mark, which has to test for itself.
template <class Mark> void MarkCopies(const VX_Entity& e, Mark mark)
{
    int columns = 1, rows = 1;
    double dx = 0.0, dy = 0.0;
    e.GetArrayInfo(columns, rows, dx, dy);
    for (const auto& [c, r] : CMarkEngine::ArrayOrder(e.GetAlignType(), columns, rows)) {
        mark(c * dx, r * dy);
        if (g_bStopRequest)
            return;
    }
}
} // namespace

void CMarkEngine::MarkCurveCopies(VX_Entity* e)
{
    MarkCopies(*e, [&](double dx, double dy) { MarkCurve(e, dx, dy); });
}

void CMarkEngine::MarkDotCopies(VX_Entity* e)
{
    auto* dot = dynamic_cast<VX_Dot*>(e);
    if (dot)
        MarkCopies(*e, [&](double dx, double dy) { MarkDot(dot, dx, dy); });
}

void CMarkEngine::MarkBitmapCopies(VX_Entity* e)
{
    auto* dib = dynamic_cast<VX_Dib*>(e);
    if (dib)
        MarkCopies(*e, [&](double dx, double dy) { MarkBitmap(dib, dx, dy); });
}

// Sends the path `passes` times, the whole path before it is repeated. With wobble on, the
// polylines in `path` are replaced, so callers pass a path of their own. Returns false once a stop
// is requested; refused commands are counted but do not change the result.
bool CMarkEngine::SendPolylines(VX_PolylineList& path, double dx, double dy, int pen, bool fill, int passes,
                                bool wobble)
{
    const MarkParameters& par = PenParameters(m_PenParams, pen);
    const MarkParameterProperty& prop = PenProperty(m_PenProps, pen);
    for (int pass = 1; pass <= passes; ++pass) {
        for (VX_Polyline& line : path) {
            if (g_bStopRequest)
                return false;
            // Later passes reuse the wobbled polylines.
            if (pass == 1 && wobble)
                line = WobblePolyline(line, par.m_markSpeed, prop.m_wobbleFrequency, prop.m_wobbleAmplitude,
                                      kWobbleSegments);
            // Taken after the wobble, which changes the number of points. An empty line, or one
            // the buffers cannot hold, is skipped and the rest still goes out.
            const int n = line.GetSize();
            if (n == 0 || !GrowPointBuffers(n + kGrowthMargin, 0))
                continue;
            const std::vector<VX_Point>& p = line.Points();
            for (int i = 0; i < n; ++i) {
                // The copy's offset is added in the send buffers, not in the path; otherwise a
                // second pass over the same path would be shifted twice.
                m_X[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i)].x + dx;
                m_Y[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i)].y + dy;
            }
            if (Board::MarkCommand_Vector(n, m_X.data(), m_Y.data()) < 0) {
                ++m_RefusedCommands;
                // A refused fill line gives up the rest of this pass's lines, and the next pass
                // tries again from the first. An outline carries on with its next polyline.
                if (fill)
                    break;
            }
        }
    }
    return !g_bStopRequest;
}

// MarkInModeOrder receives the fills and the outline as two calls. The fill call answers 1 when at
// least one fill was taken, otherwise 0.
void CMarkEngine::MarkCurve(VX_Entity* e, double dx, double dy)
{
    MarkInModeOrder(
        *e, [&] { return MarkCurvePasses(e, dx, dy); }, [&] { MarkCurveOutline(e, dx, dy); });
}

void CMarkEngine::MarkCurveOutline(VX_Entity* e, double dx, double dy)
{
    const int pen = e->GetLayerID();
    if (!ChangePen(pen))
        return;
    if (e->GetType() == EntityType::Barcode) {
        // A 2-D code in dot mode: its modules as dots; the path then holds only the text.
        const auto* code = static_cast<const VX_Barcode*>(e);
        VX_PolylineList dots;
        int dotTime = 1;
        if (code->IsBarcodeMarkPoint() && code->GetEntityPoints(dots, dotTime))
            for (const VX_Polyline& module : dots)
                for (const VX_Point& p : module.Points()) {
                    // This leaves one module only; the remaining modules end at the same test.
                    if (g_bStopRequest)
                        break;
                    MarkBarcodeDots(p, dx, dy, dotTime);
                }
    }
    VX_PolylineList path;
    e->GetEntityPath(path);
    SendPenPolylines(path, dx, dy, pen, false);
}

bool CMarkEngine::SendPenPolylines(VX_PolylineList& path, double dx, double dy, int pen, bool fill)
{
    return SendPolylines(path, dx, dy, pen, fill, PenParameters(m_PenParams, pen).m_markCount,
                         PenProperty(m_PenProps, pen).m_wobbleEnable != 0);
}

// Answers -1 when the run is stopping, 1 for a fill to mark and 0 for one to skip. ChangePen comes
// last in the condition, so the board's pen is not switched for a fill that is absent or has no
// fill mode.
int CMarkEngine::FillToMark(const VX_Entity& e, int i, FillData& data)
{
    const bool exists = e.GetFillProperty(i, data);
    if (g_bStopRequest)
        return -1;
    return exists && data.m_fillMode != 0 && ChangePen(data.m_pen) ? 1 : 0;
}

// Sends the object's fills, each with its own pen. Outside marking it sends none, so a preview
// shows the outline alone.
int CMarkEngine::MarkCurvePasses(VX_Entity* e, double dx, double dy)
{
    if (!IsMarking())
        return 0;
    int result = 0;
    for (int i = 0; i < VX_FillCount; ++i) {
        FillData data;
        const int take = FillToMark(*e, i, data);
        if (take < 0)
            break;
        if (take == 0)
            continue;
        result = 1;
        const int passes = PenParameters(m_PenParams, data.m_pen).m_markCount;
        const bool wobble = PenProperty(m_PenProps, data.m_pen).m_wobbleEnable != 0;
        // A fill that does not turn has the same lines in every pass, so its path is fetched once
        // and SendPolylines repeats it. A turning fill is fetched anew for each pass, as TurnFill
        // changes it in between.
        if (!data.m_autoRotate) {
            VX_PolylineList path;
            e->GetFillPath(i, path);
            SendPolylines(path, dx, dy, data.m_pen, true, passes, wobble);
            continue;
        }
        for (int pass = 1; pass <= passes && !g_bStopRequest; ++pass) {
            VX_PolylineList path;
            e->GetFillPath(i, path);
            SendPolylines(path, dx, dy, data.m_pen, true, 1, wobble && pass == 1);
            // The copy turns for the next pass; the document's object turns with it.
            TurnFill(*e, i);
            // Held to the end of this loop round only, so the lock is not kept while the next pass
            // is being sent.
            std::lock_guard lock(m_TurnMutex);
            m_FillTurns.emplace_back(e, i);
        }
        // Once the hatch has turned, the next pass differs from the list just written. EndPass
        // hands this flag to ChoosePassByPass, which decides whether the board may repeat the list
        // by itself.
        m_ContentsVary = 1;
    }
    return result;
}

// Each dot gets all its passes before the next dot is sent, unlike polylines, where the whole path
// is repeated.
void CMarkEngine::MarkBarcodeDots(const VX_Point& p, double dx, double dy, int dotTime)
{
    const int count = PenParameters(m_PenParams, m_LastPen).m_markCount;
    for (int pass = 1; pass <= count && !g_bStopRequest; ++pass)
        Board::MarkCommand_Point(p.x + dx, p.y + dy, 1, dotTime);
}

void CMarkEngine::MarkDot(VX_Dot* dot, double dx, double dy)
{
    if (!ChangePen(dot->GetLayerID()))
        return;
    // The time is unsigned 32-bit and the board takes an int: 3000000000 would turn negative in
    // the cast, so it is held at 2147483647.
    const int time = static_cast<int>(std::min<std::uint32_t>(dot->GetOnLaserTime(), INT32_MAX));
    const int count = PenParameters(m_PenParams, dot->GetLayerID()).m_markCount;
    const VX_Point& p = dot->GetPosition();
    for (int pass = 1; pass <= count && !g_bStopRequest; ++pass)
        Board::MarkCommand_Point(p.x + dx, p.y + dy, 1, time);
}

void CMarkEngine::MarkBitmap(VX_Dib* bitmap, double dx, double dy)
{
    if (!IsMarking()) {
        VX_Rect box;
        bitmap->GetBox(box);
        const double x[5] = {box.xmin, box.xmax, box.xmax, box.xmin, box.xmin};
        const double y[5] = {box.ymax, box.ymax, box.ymin, box.ymin, box.ymax};
        Board::MarkCommand_Vector(5, x, y);
        return;
    }
    if (!ChangePen(bitmap->GetLayerID()))
        return;
    const int mode = bitmap->GetDibMarkMode();
    tagPowerGray table = tagPowerGray::Default();
    bitmap->GetDibPowerGray(table);
    // The source pixels span the bitmap's own resolution; the dots follow the pen's, so the
    // bitmap marks the same area whatever size the operator gave it.
    const double sourceDpi = bitmap->GetDPI() > 0.0 ? bitmap->GetDPI() : kDefaultDpi;
    const int penDpi = PenParameters(m_PenParams, bitmap->GetLayerID()).m_dpi;
    // The pen's resolution comes first, then the bitmap's own, then 300 dpi. The placement below
    // always uses the source's: at 300 dpi one pixel is 25.4 / 300 = 0.0847 mm.
    const double dpi = penDpi > 0 ? penDpi : sourceDpi;
    if (bitmap->GetImage().isNull())
        return;
    Raster::MarkGrid grid;
    try {
        const Raster::ProcessSettings settings{bitmap->GetBrightness(), bitmap->GetContrast(),
                                               bitmap->GetShowInvert() != 0, bitmap->GetShowGray() != 0};
        grid = Raster::MakeMarkGrid(Raster::GreyFromImage(bitmap->GetImage()), settings,
                                    Raster::Placement{bitmap->GetPlacement(), 25.4 / sourceDpi}, dpi);
    } catch (const Raster::RasterError&) {
        // A picture or grid the raster functions refuse marks nothing.
        return;
    }
    // Kept in a member because SendBitmapLine reads it for shifted lines; it must be set before
    // the first line is sent.
    m_WorkPoint = Raster::WorkPoint(mode, m_DotNum, dpi);
    const std::vector<Raster::ScanStep> order =
        Raster::ScanOrder(mode, grid.image.Width(), grid.image.Height());
    std::vector<Raster::Dot> row;
    std::vector<BitmapDot> dots;
    const int passes = PenParameters(m_PenParams, bitmap->GetLayerID()).m_markCount;
    for (int pass = 1; pass <= passes; ++pass) {
        for (const Raster::ScanStep& step : order) {
            // The stop is tested once per line, so a line already begun is still sent whole.
            if (g_bStopRequest)
                return;
            if (step.byColumns)
                Raster::DibRow(grid.image, grid.placement, step.index, row);
            else
                Raster::DibLine(grid.image, grid.placement, step.index, row);
            dots.clear();
            for (const Raster::Dot& dot : row)
                dots.push_back({dot.x, dot.y, dot.gray});
            SendBitmapLine(dots, table, step.reverse, dx, dy, step.shift);
        }
    }
}

// Sends one row or column of dots in one of two ways, by laser type: single points for the dots
// above a threshold, or one bitmap command with a power level per dot. `reverse` changes the order
// of sending, not which dot gets which grey.
void CMarkEngine::SendBitmapLine(const std::vector<BitmapDot>& points, const tagPowerGray& table,
                                 bool reverse, double dx, double dy, bool shift)
{
    if (points.empty())
        return;
    const int n = static_cast<int>(points.size());
    if (!GrowPointBuffers(n + kGrowthMargin, 1))
        return;
    const auto at = [](auto& v, int i) -> auto&
    {
        return v[static_cast<std::size_t>(i)];
    };
    if (m_LaserType == 0 || m_LaserType == 3) {
        const int threshold = table.m_entries[5].m_gray;
        for (int i = 0; i < n; ++i) {
            const BitmapDot& p = points[static_cast<std::size_t>(reverse ? n - 1 - i : i)];
            at(m_X, i) = p.x + dx;
            at(m_Y, i) = p.y + dy;
            at(m_Power, i) = p.gray;
        }
        // The comparison is strict: with a threshold of 128, a grey of 128 is left out and 129 is
        // marked.
        for (int i = 0; i < n; ++i)
            if (at(m_Power, i) > threshold)
                Board::MarkCommand_Point(at(m_X, i), at(m_Y, i), 0, 1);
        return;
    }
    std::vector<int> levels(points.size());
    for (int i = 0; i < n; ++i)
        at(levels, i) = GrayToLevel(points[static_cast<std::size_t>(i)].gray, table);
    int first = 0, last = n - 1;
    // Blank dots are cut from both ends, while blanks between marked dots stay in the line. Levels
    // 0, 0, 5, 0, 7, 0 give first = 2 and last = 4, so 5, 0, 7 goes out, or 7, 0, 5 in reverse. An
    // all-blank line ends with first past last and is not sent.
    if (m_EnOptimizeBitmap) {
        while (first < n && at(levels, first) < 1)
            ++first;
        while (last >= first && at(levels, last) < 1)
            --last;
        if (first > last)
            return;
    }
    // The whole kept range goes out, its last dot included.
    const double sx = reverse && shift ? m_WorkPoint.x : 0.0;
    const double sy = reverse && shift ? m_WorkPoint.y : 0.0;
    int m = 0;
    for (int k = 0; k <= last - first; ++k) {
        const int i = reverse ? last - k : first + k;
        const BitmapDot& p = points[static_cast<std::size_t>(i)];
        at(m_X, m) = p.x + dx + sx;
        at(m_Y, m) = p.y + dy + sy;
        at(m_Power, m) = at(levels, i);
        ++m;
    }
    if (m > 0)
        Board::MarkCommand_Bitmap(m, m_X.data(), m_Y.data(), m_Power.data());
}

// Sends an automation command as often as its pen's mark count says, so a delay on a pen with
// count 2 waits twice. Nothing is sent outside marking.
void CMarkEngine::MarkCommandEntity(VX_Entity* e)
{
    if (!IsMarking())
        return;
    // A switched-off pen does not suppress commands: no ChangePen here.
    const int count = PenParameters(m_PenParams, e->GetLayerID()).m_markCount;
    for (int k = 0; k < count; ++k) {
        if (g_bStopRequest)
            return;
        switch (e->GetType()) {
        case EntityType::Delay:
            if (auto* c = dynamic_cast<VX_Delay*>(e))
                Board::DelayCommand(
                    static_cast<int>(std::clamp<std::int64_t>(c->GetData().m_delay, 0, INT32_MAX)));
            break;
        case EntityType::Input:
            if (auto* c = dynamic_cast<VX_Input*>(e))
                Board::InputCommand(static_cast<int>(c->GetData().m_inputMask));
            break;
        case EntityType::Output:
            if (auto* c = dynamic_cast<VX_Output*>(e)) {
                const OutputData& o = c->GetData();
                // The product is formed in 64 bits before it is limited: a width of 3000000 gives
                // 3000000000, which an int cannot hold, and is sent as 2147483647. A negative
                // width becomes 0.
                Board::OutputCommand(static_cast<int>(o.m_outputMask), o.m_mode, 0,
                                     static_cast<int>(std::clamp<std::int64_t>(
                                         std::int64_t(o.m_pulseWidth) * 1000, 0, INT32_MAX)));
            }
            break;
        case EntityType::RAxis:
            if (auto* c = dynamic_cast<VX_RRotate*>(e))
                Board::RotateStepMotorCommand_R(static_cast<float>(c->GetData().m_angle));
            break;
        case EntityType::XYLinkage:
            if (auto* c = dynamic_cast<VX_XYRotate*>(e)) {
                const XYRotateData& d = c->GetData();
                Board::MoveStepMotorCommand_XY(d.m_startX, d.m_startY, d.m_endX, d.m_endY);
            }
            break;
        case EntityType::ZAxis:
            if (auto* c = dynamic_cast<VX_ZRotate*>(e))
                Board::MoveStepMotorCommand_Z(c->GetData().m_startZ, c->GetData().m_endZ);
            break;
        default:
            return;
        }
    }
}

// Ends a failed run. The board is stopped before the end is told, so whoever hears of it does not
// find the list still running. The -1 is the worker's own result.
int CMarkEngine::AbortRun()
{
    CloseMarkDlg();
    Board::StopCalcData();
    Board::StopMark();
    NotifyMarkEnd();
    return -1;
}

// Opens the next list once the board has finished the present one; EndPass closes that one with
// WriteDataEnd first. The mark time is read before ReadyMark, while it still belongs to the
// finished pass.
bool CMarkEngine::NextPassList()
{
    if (!WaitBoardEnd(m_PassPoll))
        return false;
    if (MarkReporter* reporter = m_Reporter)
        reporter->OnPassTime(Board::GetMarkTime());
    // A board that takes no new list has gone: no further pass is counted.
    if (!Board::ReadyMark())
        return false;
    Board::StartReadDataThread();
    return true;
}

// The board's end is tested before the stop, so a list already finished counts as ended even when
// a stop is pending. There is no time limit: a busy board is waited for until it ends or a stop
// comes.
bool CMarkEngine::WaitBoardEnd(std::chrono::microseconds poll)
{
    while (!Board::IsMarkEnd()) {
        if (g_bStopRequest)
            return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

// Counts the pass in the progress as it begins. The energy adjustment is switched on until EndPass
// records it as sent; later passes switch it off explicitly.
void CMarkEngine::BeginPass(const PassState& state)
{
    PostProgress(1);
    Board::ZeroCounter();
    if (state.energyOn && !state.energySent)
        Board::AdjustEnergy(1, m_AdjustEnergy1, m_AdjustEnergy2);
    else
        Board::AdjustEnergy(0, 0.0, 0.0);
}

// Closes the pass and picks the way on: Wait after the last one, Again when the next pass needs a
// new list, or Wait after leaving all remaining repetitions to the board. A continuous run does
// not count down.
CMarkEngine::PassNext CMarkEngine::EndPass(PassState& state, bool checkContents)
{
    if (!m_Continuous && m_PassesLeft > 0)
        --m_PassesLeft;
    if (m_PassesLeft <= 0 && !m_Continuous) {
        Board::WriteDataEnd();
        return PassNext::Wait;
    }
    if (checkContents && !CheckVariableContents())
        return PassNext::Failed;
    // The adjusted energy is for the first pass alone, so the choice is told when this list
    // carries it: repeated by the board, the list would carry it into every pass.
    if (state.alwaysPassByPass || ChoosePassByPass(m_ContentsVary, Board::GetProducedData(),
                                                   state.energyOn && !state.energySent, state.firstPass)) {
        Board::WriteDataEnd();
        if (state.energyOn && !state.energySent)
            state.energySent = true;
        state.firstPass = false;
        return NextPassList() ? PassNext::Again : PassNext::Stopped;
    }
    if (g_bStopRequest)
        return PassNext::Stopped;
    state.counted = true;
    std::uint8_t high = 0;
    // The counter's value before the repetitions is the base from which WaitRunEnd counts.
    Board::GetMarkCounts(&state.count, &high);
    // The list just written is itself one of the repetitions. With five passes, m_PassesLeft is 4
    // after the first, and the board is told 5. Zero stands for a run without end.
    state.total = m_Continuous ? 0 : m_PassesLeft + 1;
    Board::SetOverallMarkCounts(state.total);
    Board::WriteDataEnd();
    return PassNext::Wait;
}

// Waits for the board to finish and posts the repetitions it makes by itself. Returns false on a
// stop, true at the end. Progress is posted only if EndPass left the counting to the board.
bool CMarkEngine::WaitRunEnd(PassState& state)
{
    // The first repetition was counted when its pass began; every later one is counted as
    // it begins, that is when the one before it has finished.
    int counting = 0;
    int posted = 0;
    const auto postCounts = [&] {
        std::uint8_t m = 0, high = 0;
        // A counter that cannot be read (the board went away) counts nothing.
        if (!Board::GetMarkCounts(&m, &high))
            return;
        // The board's counter has 8 bits and wraps: from 250 to 3 the difference, cut to 8 bits,
        // is 9. This holds while fewer than 256 repetitions fall between two polls.
        counting += std::uint8_t(m - state.count);
        state.count = m;
        // BeginPass has already posted the first repetition, so of 5 at most 4 are posted here. A
        // continuous run has total 0 and no such limit.
        const int due = state.total > 0 ? std::min(counting, state.total - 1) : counting;
        if (due > posted) {
            PostProgress(static_cast<unsigned>(due - posted));
            posted = due;
        }
    };
    for (;;) {
        if (g_bStopRequest)
            return false;
        if (Board::IsMarkEnd()) {
            // One last reading catches repetitions counted since the previous poll.
            if (state.counted)
                postCounts();
            return true;
        }
        std::this_thread::sleep_for(m_FinalPoll);
        if (state.counted)
            postCounts();
    }
}

// Builds passes until EndPass says that the board has all it needs, then waits for its end. Every
// way out tells the end of the run; a stop returns 0 and a failure -1.
int CMarkEngine::NormalMarkThread()
{
    RaiseWorkerPriority();
    Board::SetOverallMarkCounts(1);
    const auto abort = [this] { return AbortRun(); };
    if (!m_pEntityList)
        return abort();
    PassState state;
    state.energyOn = m_EnAdjustEnergy && m_AdjustEnergy1 >= 1.0 && std::fabs(m_AdjustEnergy2) >= 0.001;
    bool built = false;
    for (;;) {
        if (m_PassesLeft <= 0 && !m_Continuous)
            break;
        // The text is renewed before the range check, so the check sees the contents that will be
        // marked.
        if (!UpdateVariableText() || CheckMarkRange())
            return abort();
        BeginPass(state);
        built = true;
        if (!MarkPass(*m_pEntityList, false)) {
            NotifyMarkEnd();
            return 0;
        }
        const PassNext next = EndPass(state, true);
        if (next == PassNext::Failed)
            return abort();
        if (next == PassNext::Stopped) {
            NotifyMarkEnd();
            return 0;
        }
        if (next == PassNext::Wait)
            break;
    }
    if (!built) {
        // Nothing to mark: the list opened for the run is closed at once.
        Board::StopCalcData();
        Board::StopMark();
        NotifyMarkEnd();
        return 0;
    }
    WaitRunEnd(state);
    NotifyMarkEnd();
    return 0;
}

// Sends the outlines for the board to trace over and over. A list small enough is handed over once
// to be repeated; a larger one is built, waited for and reopened each round until a stop.
// g_bMarkFinished is set on every way out, and 1 is returned only when the board has taken over
// the repeating.
int CMarkEngine::ContourPreviewThread()
{
    RaiseWorkerPriority();
    if (!m_pEntityList) {
        g_bMarkFinished = 1;
        return 0;
    }
    Board::SetOverallMarkCounts(1);
    Board::ZeroCounter();
    for (;;) {
        if (!MarkPass(*m_pEntityList, true)) {
            g_bMarkFinished = 1;
            return 0;
        }
        if (Board::GetProducedData() <= kMaxRepeatedData)
            break;
        Board::WriteDataEnd();
        if (!WaitBoardEnd(m_PassPoll)) {
            g_bMarkFinished = 1;
            return 0;
        }
        Board::ReadyPreview();
        Board::StartReadDataThread();
    }
    // Zero means repeating without end, as for a continuous run in EndPass; it is set before the
    // list is closed.
    Board::SetOverallMarkCounts(0);
    Board::WriteDataEnd();
    g_bMarkFinished = 1;
    return 1;
}
