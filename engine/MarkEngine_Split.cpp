// Split marking's preview and run: the pointer frame of the first table position, and the
// worker that cuts the job afresh every pass and sends table moves and marking data of all
// tiles as one data stream per pass.
#include "MarkEngine.h"
#include "WorkerSupport.h"

#include <Axisdrv.h>
#include <BoardApi.h>
#include <Stagefit.h>

#include <cmath>

namespace {
/// A travel this little beyond the motor's workspace still fits.
constexpr double kTravelTolerance = 0.00001;

// Both boxes must be valid, so an empty box matches nothing, not even another empty one, and a
// preview without a valid earlier frame is sent anew. The comparison is exact on purpose: an
// unchanged job gives the same doubles again.
bool SameBox(const VX_Rect& a, const VX_Rect& b)
{
    return a.IsValidVX_Rect() && b.IsValidVX_Rect() && a.xmin == b.xmin && a.xmax == b.xmax &&
           a.ymin == b.ymin && a.ymax == b.ymax;
}
} // namespace

// Loads the table data from the driver settings, then refuses the job with a message if a fitted
// axis cannot do what they ask. On a refusal m_Table, m_SplitType and m_SortType already hold the
// new values, so a caller has to give up the start on false.
bool CMarkEngine::ReadSplitSettings()
{
    TableSettings t;
    Stagefit::GetWorkspaceSize(&t.travelX, &t.travelY);
    Stagefit::GetOriginPos(&t.originX, &t.originY);
    Stagefit::GetXCorrectPara(&t.xCorrect[0], &t.xCorrect[1], &t.xCorrect[2]);
    Stagefit::GetYCorrectPara(&t.yCorrect[0], &t.yCorrect[1], &t.yCorrect[2]);
    t.motorX = Stagefit::IsMotorXEnable();
    t.motorY = Stagefit::IsMotorYEnable();
    // The three values are scale, reversal play and lean. An axis without a motor gets the neutral
    // set, so neither the geometry nor the moves are corrected for it.
    if (!t.motorX)
        t.xCorrect = {1.0, 0.0, 0.0};
    if (!t.motorY)
        t.yCorrect = {1.0, 0.0, 0.0};
    Stagefit::GetTableHomePos(&t.homeX, &t.homeY);
    t.finishedHome = Stagefit::IsFinishedHome();
    SetTable(t);
    m_SplitType = Stagefit::GetSplitType();
    m_SortType = Stagefit::GetSortType();
    // The board stops a motor at its limit while the engine would count the whole move.
    const struct
    {
        const char* name;
        int axis;
        int fitted;
        double travel, home;
    } axes[] = {{"X", 0, m_Table.motorX, m_Table.travelX, m_Table.homeX},
                {"Y", 1, m_Table.motorY, m_Table.travelY, m_Table.homeY}};
    for (const auto& a : axes) {
        if (!a.fitted)
            continue;
        float workSpace = 0.0f;
        Axisdrv::GetMotorWorkSpace(a.axis, &workSpace);
        // The board reports its limit as a float, so the comparison leaves room for rounding: with
        // a limit of 300, a travel of 300.000005 passes and 300.001 is refused.
        if (a.travel > workSpace + kTravelTolerance) {
            Message(MarkMessage::TableTravelTooLong,
                    {QString::fromLatin1(a.name), QString::number(a.travel), QString::number(workSpace)});
            return false;
        }
        // MoveTableHome sends its move without clamping it to the travel, so a home position
        // outside 0 to travel has to be caught here.
        if (a.home < -kTravelTolerance || a.home > a.travel + kTravelTolerance) {
            Message(MarkMessage::TableHomeOutside,
                    {QString::fromLatin1(a.name), QString::number(a.home), QString::number(a.travel)});
            return false;
        }
    }
    return true;
}

// Undoes a preview start that failed and returns 0, so the caller can return its result directly.
// The board's preview is stopped only on a restart; a first start has none of its own running yet.
int CMarkEngine::RefuseTilePreview(int restart)
{
    m_Previewing = 0;
    ClearTileLists();
    if (restart) {
        Board::StopPreview();
        if (MarkReporter* reporter = m_Reporter)
            reporter->ShowToolPrompt();
    }
    return 0;
}

// Returns 1 when a frame is running and 0 when the start was refused. The checks come before the
// board is touched, and the cut is needed just long enough to find the first table position.
int CMarkEngine::StartSplitPreview(int restart)
{
    const auto fail = [this, restart] { return RefuseTilePreview(restart); };
    m_Previewing = 1;
    if (!CheckLaserStatus() || !CheckWorkspace() || !ReadSplitSettings())
        return fail();
    ReadPanelSettings();
    VX_Rect box;
    if (!TakePreviewBox(m_MarkRange, box))
        return fail();
    // As the normal preview: an unchanged job keeps its running frame, and nothing is cut.
    if (restart && SameBox(box, m_LastPreviewBox))
        return 1;
    if (restart)
        Board::StopPreview();
    if (!PreparePointerPreview())
        return fail();
    // The cut gives up as soon as this flag is set, so one left over from an earlier stop would
    // end it after the first object.
    g_bStopRequest = 0;
    SetTileSource(SourceList(false));
    SplitIntoTiles();
    BeginPointerPreview(box);
    SendSplitPreview(this);
    ClearTileLists();
    return 1;
}

// Finds the frame of the first table position in scanner coordinates, with the table centre at 0.
// In object mode a box from 10 to 30 becomes -10 to 10. In grid mode the tile's centre counts, so
// objects from 20 to 40 in a tile from 0 to 100 give -30 to -10. Returns 0 when there is nothing
// to show.
int CMarkEngine::GetTileBoxes(CMarkEngine* engine, VX_Rect* frame)
{
    const VX_EntityList& list = engine->m_MarkingList;
    if (list.empty() || !list.front())
        return 0;
    if (engine->m_SplitType != 0) {
        list.front()->GetBox(*frame);
        const VX_Point c = frame->Center();
        frame->MoveVX_Rect(-c.x, -c.y);
        return 1;
    }
    // The first tile that claims anything, as the run claims it.
    VX_EntityList left = list;
    const std::vector<CTileLayout::Tile>& tiles = engine->m_TileLayout.Tiles();
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const VX_Rect& tile = tiles[t].box;
        VX_EntityList claimed;
        for (auto it = left.begin(); it != left.end();) {
            // A cut piece knows its tile by index. Dots have none (-1) and go by their box centre.
            // This must stay the same rule as in MarkTile, or the frame would show another tile
            // than the run starts with.
            const int own = engine->GetPieceTile(*it);
            VX_Rect b;
            (*it)->GetBox(b);
            const VX_Point c = b.Center();
            const bool take =
                own >= 0 ? own == int(t) : PointInRect(c.x, c.y, tile.xmin, tile.ymin, tile.xmax, tile.ymax);
            if (take)
                claimed.splice(claimed.end(), left, it++);
            else
                ++it;
        }
        if (claimed.empty())
            continue;
        GetListBox(claimed, frame);
        const VX_Point c = tile.Center();
        frame->MoveVX_Rect(-c.x, -c.y);
        return 1;
    }
    return 0;
}

int CMarkEngine::SendSplitPreview(CMarkEngine* engine)
{
    VX_Rect frame;
    if (!engine || !GetTileBoxes(engine, &frame)) {
        // The board gets an empty preview.
        Board::ZeroCounter();
        Board::WriteDataEnd();
        g_bMarkFinished = 1;
        return 1;
    }
    // The table is not moved by the preview.
    return engine->SendFramePreview(frame);
}

// Sends one pass up to its end command. False means a stop was requested, and the closing jump,
// the move home and the end command are then left out.
bool CMarkEngine::MarkSplitPass(bool& firstObject, VX_Point& endJump)
{
    if (m_SplitType == 0) {
        // MarkTile takes what it marks out of this copy, so a dot on the edge between two tiles is
        // marked once, while m_MarkingList stays whole.
        VX_EntityList left = m_MarkingList;
        for (std::size_t t = 0; t < m_TileLayout.Tiles().size(); ++t) {
            MarkTile(left, int(t));
            if (g_bStopRequest)
                return false;
        }
    } else {
        for (VX_Entity* e : m_MarkingList) {
            // The flag and the jump belong to the caller, so this happens for the first object of
            // the run and later passes reuse the same endJump.
            if (firstObject) {
                firstObject = false;
                VX_Point head;
                if (m_HomeType == 1 && e->GetEntityHead(head)) {
                    VX_Rect box;
                    e->GetBox(box);
                    // The table will stand under the box centre, so the start point is taken
                    // relative to it: a head at (12, 5) with the centre at (10, 5) gives a jump to
                    // (2, 0).
                    endJump = head - box.Center();
                }
                Board::Goto_XY(endJump.x, endJump.y);
            }
            MarkSplitEntity(e);
            if (g_bStopRequest)
                return false;
        }
    }
    Board::JumpCommand(endJump.x, endJump.y);
    if (m_Table.finishedHome)
        MoveTableHome();
    Board::EndCommand();
    return true;
}

int CMarkEngine::SplitMarkThread()
{
    RaiseWorkerPriority();
    Board::SetOverallMarkCounts(1);
    const auto abort = [this] {
        ClearTileLists();
        return AbortRun();
    };
    const auto stopped = [this] {
        ClearTileLists();
        NotifyMarkEnd();
        return 0;
    };
    if (!m_pEntityList || m_pEntityList->empty())
        return abort();
    // Energy adjustment counts as on from a first value of 1 and a second value of at least 0.001
    // in size, either sign. It goes out with the first pass; later passes send zeros.
    const int energyOn = m_EnAdjustEnergy && m_AdjustEnergy1 >= 1.0 && std::fabs(m_AdjustEnergy2) >= 0.001;
    bool energySent = false;
    bool firstObject = true;
    VX_Point endJump(0.0, 0.0, 0.0);
    // Always pass by pass: a repetition by the board would replay the relative table moves
    // from wherever the last one left the table.
    for (;;) {
        if (m_PassesLeft <= 0 && !m_Continuous)
            break;
        // The range is checked on the job's objects: the grid cut drops what lies beyond it.
        if (!UpdateVariableText() || CheckMarkRange())
            return abort();
        SplitIntoTiles();
        if (g_bStopRequest)
            return stopped();
        if (m_MarkingList.empty())
            return abort();
        PostProgress(1);
        Board::ZeroCounter();
        if (energyOn && !energySent)
            Board::AdjustEnergy(1, m_AdjustEnergy1, m_AdjustEnergy2);
        else
            Board::AdjustEnergy(0, 0.0, 0.0);
        if (!MarkSplitPass(firstObject, endJump))
            return stopped();
        // A pass counts once its data is complete. With 2 passes left, the first leaves 1 and
        // prepares another list, the second leaves 0 and ends the loop.
        if (!m_Continuous && m_PassesLeft > 0)
            --m_PassesLeft;
        // The cut appends to the marking list, so without this the next pass would mark the pieces
        // of this one again.
        ClearTileLists();
        Board::WriteDataEnd();
        energySent = true;
        if (m_PassesLeft <= 0 && !m_Continuous)
            break;
        if (!CheckVariableContents())
            return abort();
        if (!NextPassList()) {
            NotifyMarkEnd();
            return 0;
        }
    }
    // All data is out by now, but the board may still be marking. The end is reported when it has
    // finished or a stop is requested.
    while (!g_bStopRequest && !Board::IsMarkEnd())
        std::this_thread::sleep_for(m_FinalPoll);
    NotifyMarkEnd();
    return 0;
}

void CMarkEngine::ReportRefusedCommands()
{
    if (m_SplitRun && m_RefusedCommands > 0)
        Message(MarkMessage::CommandsRefused, {QString::number(m_RefusedCommands.load())});
}
