#pragma once
// The marking engine: one instance inside the application object, reached through
// GetMarkEngine. It holds the Run menu's entry points (Mark, TogglePreview), the checks made
// before a run or a pointer preview, the start and the end of a run, and the normal-mode data
// walk with its workers (MarkEngine_Normal.cpp) and previews (MarkEngine_Preview.cpp). Each
// other mode has its file: the cut into tiles (MarkEngine_Tiling.cpp) and split marking
// (MarkEngine_Split*.cpp), rotary marking (MarkEngine_Rotary.cpp), depth marking
// (MarkEngine_Depth.cpp).
//
// A run or preview works on a job snapshot (MarkJob.h) that the user interface builds, and
// reports through one reporter (MarkReporter.h); the engine names no window.
//
// Threads: every public member is for the user-interface thread unless it says otherwise.
// A run or contour preview has one std::thread worker. Workers never read the document's
// objects: they walk copies taken on the user-interface thread at the start of the run or
// preview and after every content refresh. They reach the user interface only through the
// reporter's worker calls, and for the content refresh through a queued request that the
// worker waits for and abandons on a stop, so the user-interface thread never waits for a
// worker that needs it.

#include "MarkJob.h"
#include "MarkReporter.h"
#include "TileLayout.h"

#include <VX_Entity.h>
#include <VX_Point.h>
#include <VX_Rect.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class BoardConnection;
class VX_Dib;
class VX_Dot;
struct MarkParameterProperty;
struct MarkParameters;
struct tagPowerGray;

/// Run state shared between the user-interface thread, the workers and the listen thread.
extern std::atomic<int> g_bStopRequest;       ///< a stop was asked for
extern std::atomic<int> g_bMarkFinished;      ///< the run's worker has ended
extern std::atomic<int> g_bListenEnabled;     ///< the listen thread reads the external inputs
extern std::atomic<int> g_bAppExiting;        ///< set by the application's exit; ends the listen thread
extern std::atomic<int> g_bListenThreadEnded; ///< 0 while the listen thread runs

/// Panel timer ids (the worker's end names the one to stop).
inline constexpr int ID_TIMER_MARKTIME = 1;
inline constexpr int ID_TIMER_DEPTHTIME = 2;
/// Above this many bytes of list data a pass is never repeated by the board.
inline constexpr std::uint64_t kMaxRepeatedData = 33554432;

/// Objects a run owns, with the list view the walks take (depth layers).
struct OwnedEntityList
{
    std::vector<std::unique_ptr<VX_Entity>> owned;
    VX_EntityList list;
    void Append(std::unique_ptr<VX_Entity> e)
    {
        list.push_back(e.get());
        owned.push_back(std::move(e));
    }
    void Clear()
    {
        list.clear();
        owned.clear();
    }
};

/// Appends a clone of every object of source to destination, in order.
void CloneEntityList(const VX_EntityList& source, OwnedEntityList& destination);

/// One bitmap dot: position and grey value (0 white .. 255 full energy).
struct BitmapDot
{
    double x = 0.0, y = 0.0;
    int gray = 0;
};

class CMarkEngine
{
public:
    /// The board connection sends the settings before a run or preview.
    explicit CMarkEngine(BoardConnection& board);
    virtual ~CMarkEngine();
    CMarkEngine(const CMarkEngine&) = delete;
    CMarkEngine& operator=(const CMarkEngine&) = delete;

    /// Null: no messages, and the end of a run is queued to the engine's own EndMark.
    void SetReporter(MarkReporter* reporter) { m_Reporter = reporter; }
    MarkReporter* GetReporter() const { return m_Reporter; }

    // --- Run menu: without a job the reporter takes one from the active document ---
    /// 1 when a run was started (or the safety-marking dialog was shown and closed), else 0.
    int Mark();
    int Mark(const MarkJob& job);
    void TogglePreview();
    void TogglePreview(const MarkJob& job);
    /// Normal-mode preview set-up of the job taken last; restart: a running preview is
    /// replaced (or kept when its box did not change).
    int StartPreview(int restart);
    void RestartPreview();
    void RestartPreview(const MarkJob& job);
    void StopPreview();
    void StopPreviewRun(int wait);
    /// The main frame's ResetMarkEngineBounds: the next restart always re-sends.
    void ResetPreviewBounds() { m_LastPreviewBox.InitVX_Rect(); }

    // --- run control ---
    int StartMarkSafe();
    int StartMark();
    void EndMark();
    /// How a run ended. The operator is told of every end that was not his own doing.
    enum class RunEnd : int
    {
        Finished,         ///< its passes are done
        Stopped,          ///< Stop, Esc or the external stop
        BoardLost,        ///< the board was unplugged or closed
        LaserFault,       ///< the listen thread saw a laser fault
        ScannerFault,     ///< the listen thread saw a scanner fault
        StatusUnreadable, ///< the listen thread could not read the status
        ZAxisAtHome,      ///< a depth step toward home found Z there
        ZAxisAtLimit,     ///< a depth step toward the limit found Z there
        ZAxisTimedOut,    ///< a Z move did not end in its time
    };
    /// The end of the run that ends or ended last.
    RunEnd GetRunEnd() const { return m_RunEnd.load(); }
    /// The stop of a run (the mark dialog's Stop, Esc, the listen thread): flags and
    /// StopCalcData at once; while the worker marks, a bounded wait for its end and StopMark.
    /// The first stop of a run names its end. Nothing while idle. Any thread.
    void StopRun(RunEnd cause = RunEnd::Stopped);
    /// The board was closed (unplug, exit): a preview is over and its worker has ended; a run
    /// ends through its queued end. Makes no board call. User-interface thread.
    void OnBoardDisconnected();
    /// Worker side: reports the end. Any thread.
    int NotifyMarkEnd();
    /// Worker side: a check stopped the run; the dialog's Cancel is posted. Any thread.
    int CloseMarkDlg();

    // --- checks ---
    int CheckLaserStatus();
    int CheckLaserStatusQuiet();
    /// The status as the quiet check reads it. Any thread.
    enum class LaserState
    {
        Ready,
        LaserFault,
        ScannerFault,
        Unreadable,
    };
    LaserState ReadLaserState();
    int CheckWorkspace();
    /// Before every pass (worker thread): 0 go on, 1 stop.
    int CheckMarkRange();
    /// Every object's array box lies in the mark range (within the border tolerance).
    bool InsideMarkRange(const VX_EntityList& list) const;
    /// Before every pass (worker thread): 1 go on, 0 stop.
    int UpdateVariableText();
    /// After a pass (worker thread) and at the end of a run (user-interface thread): the
    /// counters advance once for every pass that reached the board.
    int CheckVariableContents();

    // --- settings ---
    void LoadMarkSetting();
    void LoadIOSetting();
    /// "3D_SETTTING" of the program's ini: offsets (count clamped to 0..kMaxZOffsets), height, ratios.
    struct ZSettings
    {
        std::vector<double> offsets;
        double height = 100.0;
        double xRatio = 0.0, yRatio = 0.0;
    };
    static ZSettings Load3DSetting();
    static constexpr int kMaxZOffsets = 256;
    /// "EndPulseWidth" as used: 0 stays 0 (no pulse), others are clamped into 1..10000 ms.
    static int ClampEndPulseWidth(int width, bool* clamped = nullptr);

    /// 1, or 0 when memory ran out (the capacity then stays 0). Buffers never shrink.
    int GrowPointBuffers(int count, int withPower);

    // --- the data walk (worker threads; MarkEngine_Normal.cpp) ---
    /// One pass over the list (the run's copies; a preview sends no commands and starts at the
    /// first object's head); false when stopped.
    bool MarkPass(const VX_EntityList& list, bool preview);
    void MarkEntity(VX_Entity* e, bool withCommands);
    void MarkContainer(VX_Entity* container, bool withCommands);
    void MarkCurveCopies(VX_Entity* e);
    void MarkDotCopies(VX_Entity* e);
    void MarkBitmapCopies(VX_Entity* e);
    void MarkCurve(VX_Entity* e, double dx, double dy);
    /// The outline of MarkCurve (a 2-D code in dot mode marks its modules as dots first).
    void MarkCurveOutline(VX_Entity* e, double dx, double dy);
    int MarkCurvePasses(VX_Entity* e, double dx, double dy);
    void MarkBarcodeDots(const VX_Point& p, double dx, double dy, int dotTime);
    void MarkDot(VX_Dot* dot, double dx, double dy);
    void MarkBitmap(VX_Dib* bitmap, double dx, double dy);
    void SendBitmapLine(const std::vector<BitmapDot>& points, const tagPowerGray& table, bool reverse,
                        double dx, double dy, bool shift);
    void MarkCommandEntity(VX_Entity* e);
    int ChangePen(int pen);
    int NormalMarkThread();
    /// A split or rotary preview that cannot start: its pieces dropped and, when it replaced a
    /// running preview, that one stopped. 0.
    int RefuseTilePreview(int restart);
    /// Split preview (MarkEngine_Split.cpp): the frame of what the first table position marks.
    int StartSplitPreview(int restart);
    /// The frame of the first tile (or object) that marks anything, relative to the field centre.
    static int GetTileBoxes(CMarkEngine* engine, VX_Rect* frame);
    static int SendSplitPreview(CMarkEngine* engine);
    /// The split run's worker: pass by pass, the table moved inside each pass's stream.
    int SplitMarkThread();
    int SendFramePreview(const VX_Rect& box);
    int ContourPreviewThread();

    /// Pass by pass (true) or one pass repeated by the board.
    static bool ChoosePassByPass(int contentsVary, std::uint64_t produced, int energyOn, bool firstPass);
    /// Copies (c, r) of an array in marking order; empty for an unknown align type.
    static std::vector<std::pair<int, int>> ArrayOrder(int alignType, int columns, int rows);
    /// Grey value to power level by the table's levels (laser types 1 and 2).
    static int GrayToLevel(int gray, const tagPowerGray& table);

    // --- depth marking (MarkEngine_Depth.cpp) ---
    /// The depth settings of a run, taken on the user-interface thread at its start.
    struct DepthSettings
    {
        double zStep = 0.1;
        int layerCount = 10;
        int passFactor = 1;
        int zMode = 0; ///< 0 the Z axis moves, else the layer's objects move in z
        double layerOffset = 0.1;
        int finishedHome = 0;
    };
    static DepthSettings LoadDepthSetting();
    /// Section "Motor" of the program's ini, read and written back (a speed-up time below 1 as 1).
    struct ZMotorSpeeds
    {
        int startSpeed = 8000;
        int speed = 14000;
        int speedUpTime = 500;
    };
    static ZMotorSpeeds LoadMotorSetting();
    /// The worker of a depth run.
    int DepthMarkThread();
    /// Appends to destination the contour of every source object offset by distance (inward
    /// above 0, outward below); outline-less objects, open paths and bitmaps stay as they are.
    static void BuildDepthOffsets(const VX_EntityList& source, OwnedEntityList& destination, double distance);
    enum class ZMove
    {
        Done,     ///< made, or too small to make
        AtHome,   ///< refused: toward home while at home
        AtLimit,  ///< refused: toward the limit while at the limit
        TimedOut, ///< stopped after its time
        Stopped,  ///< the stop request ended it
        Failed,   ///< the board did not answer
    };
    /// One Z step between layers (worker thread): the axis by d (Z mode 0, in the motor's
    /// direction) or the objects of the entity list by (0, 0, d).
    ZMove MoveZAxisStep(int zMode, double d, bool hearStop);
    /// Moves the Z axis by d board millimetres and waits for it (worker thread).
    ZMove MoveZAxis(double d, bool hearStop);
    /// Called by the depth worker with each layer's objects before they are marked (tests).
    void SetLayerObserver(std::function<void(int layer, const VX_EntityList&)> observer)
    {
        m_LayerObserver = std::move(observer);
    }

    // --- rotary marking (MarkEngine_Rotary.cpp) ---
    /// The rotary settings of a run or preview (Stagefit), read on the user-interface thread.
    struct RotarySettings
    {
        double diameter = 110.0; ///< of the work piece, mm
        double height = 110.0;   ///< of the marked zone along the axis, mm
        double segmentWidth = 1.0;
        int angleRange = 360;      ///< degrees of the circumference the job may cover
        int finishedHome = 0;      ///< the axis turns back to its start at the end of every pass
        int splitType = 0;         ///< 0 segment mode, else object mode
        double correctAngle = 0.0; ///< degrees, applied in radians to every curve and bitmap
        double compensation = 0.0; ///< mm of arc added to a rotation that reverses
        int delay = 0;             ///< ms after each rotation
        double ratio = 1.0;        ///< X scale of every object about its own centre
    };
    static RotarySettings LoadRotarySetting();
    /// x from -L/2 to L/2 (L the arc of the angle range), y from -h/2 to h/2.
    static VX_Rect RotaryWorkArea(const RotarySettings& rotary);
    void SetRotarySettings(const RotarySettings& rotary) { m_Rotary = rotary; }
    /// The next rotation request of a run only records where the axis stands.
    void BeginRotaryRun() { m_FirstRotation = true; }
    /// Adds the rotation that brings job x (mm of arc) under the scanner, and the rotary delay.
    void RotateAxisCommand(double x);
    /// Adds the rotation back to where the run's first request found the axis (no delay).
    void RotateAxisTo();
    /// The arc position the commands sent so far leave under the scanner.
    double GetRotatePosition() const { return m_RotatePos; }
    /// The degrees sent for a step of delta mm of arc on diameter d, in (-180, 180], before compensation.
    static float RotaryDegrees(double delta, double diameter);
    /// Cuts the tile source into the marking list (segments of the work area, or whole objects
    /// that fit one), ordered in columns.
    void SplitRotateSegments();
    /// Claims the pieces of one segment from the list, rotates once, marks them.
    void MarkRotateSegment(VX_EntityList& pieces, VX_Rect segment, int tile);
    void MarkRotateEntity(VX_Entity* e);
    void MarkContainerRotate(VX_Entity* e);
    void MarkDotRotate(VX_Entity* e);
    void MarkCurveRotate(VX_Entity* e);
    int MarkFillsRotate(VX_Entity* e);
    void MarkBitmapRotate(VX_Entity* e);
    int StartRotatePreview(int restart);
    /// The first piece's box centred on X = 0; 0 when there is none.
    int GetRotatePreviewBox(VX_Rect* box) const;
    int SendRotatePreview();
    int RotateMarkThread();

    // --- split marking: the cut into tiles (MarkEngine_Tiling.cpp) ---
    /// What the cut reads: tile (or segment) size, the range the tiles cover in grid mode,
    /// split type (0 grid, 1 object) and sort type (0 rows first).
    struct TilingSettings
    {
        double sizeX = 110.0, sizeY = 110.0;
        VX_Rect range;
        int splitType = 0;
        int sortType = 0;
    };
    void SetTiling(const TilingSettings& tiling);
    TilingSettings GetTiling() const;
    /// The objects the next cut reads (the run's copies; the preview's job objects). Never changed.
    void SetTileSource(const VX_EntityList* list) { m_pEntityList = list; }
    /// Cuts the source into the marking list; object mode then orders it. Grid mode lays the
    /// range's tiles first (GetTileLayout). Stops after the current object on a stop request.
    void SplitIntoTiles();
    void SplitDotCopies(VX_Entity* e);
    void SplitCurveCopies(VX_Entity* e);
    void SplitCurveIntoTiles(VX_Entity* e);
    void SplitContainer(VX_Entity* e);
    void SplitBitmapIntoTiles(VX_Entity* e);
    /// Orders by box centre (X or Y); among equal centres an object that came after a larger
    /// one goes before them, one that did not after them. 1, or 0 for a list holding no object.
    static int SortByBoxCentre(VX_EntityList& list, int byX, int descending);
    static void GetListBox(const VX_EntityList& list, VX_Rect* box);
    /// Deletes what the cut created.
    void DeleteSplitShapes();
    /// DeleteSplitShapes, then empties the marking list (the job's own objects are untouched).
    void ClearTileLists();
    const VX_EntityList& GetMarkingList() const { return m_MarkingList; }
    std::size_t GetOwnedCount() const { return m_OwnedList.size(); }
    /// The grid of the last grid-mode cut.
    const CTileLayout& GetTileLayout() const { return m_TileLayout; }
    /// The tile (index in GetTileLayout().Tiles()) a grid piece was cut for, or -1 for an
    /// object that is claimed by its box centre.
    int GetPieceTile(const VX_Entity* e) const;

    // --- split marking: the table and the walks (MarkEngine_SplitWalk.cpp) ---
    /// The XY table as a split run or preview uses it. An axis not fitted has no travel.
    struct TableSettings
    {
        double travelX = 110.0, travelY = 110.0;
        double originX = 0.0, originY = 0.0;
        std::array<double, 3> xCorrect{1.0, 0.0, 0.0}; ///< scale, reversal compensation, lean
        std::array<double, 3> yCorrect{1.0, 0.0, 0.0};
        int motorX = 1, motorY = 1;
        double homeX = 0.0, homeY = 0.0;
        int finishedHome = 0;
    };
    void SetTable(const TableSettings& table);
    const TableSettings& GetTable() const { return m_Table; }
    /// Where the commands sent so far leave the table (0 to the travel), and the axes' last
    /// directions (1 negative); they persist from run to run.
    void SetTablePosition(const VX_Point& t) { m_TablePos = t; }
    const VX_Point& GetTablePosition() const { return m_TablePos; }
    void SetLastDirections(int x, int y)
    {
        m_LastDirX = x;
        m_LastDirY = y;
    }
    /// Relative table move inside the data stream: clamped to the travel, with reversal
    /// compensation.
    void MoveTableXY(double dx, double dy);
    /// The field centre to job position (x, y).
    void MoveTableTo(double x, double y);
    /// The job position of the field centre.
    void GetTablePos(double* x, double* y) const;
    void MoveTableHome();
    /// Commands of the split walk that the board refused since the run started.
    int GetRefusedCommands() const { return m_RefusedCommands; }

    // Object mode: the table goes under each object.
    void MarkSplitEntity(VX_Entity* e);
    void MarkContainerSplit(VX_Entity* e);
    void MarkDotSplit(VX_Entity* e);
    void MarkCurveSplit(VX_Entity* e);
    void MarkPieceSplit(VX_Entity* e);
    int MarkFillsSplit(VX_Entity* e);
    void MarkBitmapSplit(VX_Entity* e);
    // Per tile (or segment): the table stands with the field centre at job position G.
    void MarkTransformedEntity(VX_Entity* e, double* gx, double* gy);
    void MarkContainerTransformed(VX_Entity* e, double* gx, double* gy);
    void MarkDotTransformed(VX_Entity* e, double* gx, double* gy);
    void MarkCurveTransformed(VX_Entity* e, double* gx, double* gy);
    void MarkPieceTransformed(VX_Entity* e, double* gx, double* gy);
    int MarkFillsTransformed(VX_Entity* e, double* gx, double* gy);
    void MarkBitmapTransformed(VX_Entity* e, double* gx, double* gy);
    /// Claims from the list the objects of tile `index` of the layout (grid pieces by their
    /// tile, others by box centre), moves the table under the tile once and marks them.
    void MarkTile(VX_EntityList& list, int index);
    static int PointInRect(double x, double y, double xmin, double ymin, double xmax, double ymax);

    // --- seams for tests ---
    /// Sleeps while the worker waits for the board (1 ms after a pass, 50 ms in the final
    /// wait); tests on a virtual clock make them short.
    void SetPollIntervals(std::chrono::microseconds afterPass, std::chrono::microseconds finalWait);
    /// How long a stop waits for the worker before it closes the run anyway.
    void SetStopWait(std::chrono::milliseconds wait) { m_StopWait = wait; }
    /// The poll of a Z move's wait (10 ms); its time-out is counted in polls.
    void SetZPollInterval(std::chrono::microseconds poll) { m_ZPoll = poll; }

    /// The state of a run, one atomic value so that a stop can never slip between two flags.
    enum class RunState : int
    {
        Idle,       ///< no run
        Marking,    ///< the worker marks (a stop waits for it)
        Refreshing, ///< the worker waits for the content refresh (a stop is only noted)
        Stopping,   ///< a stop arrived; the run ends at the worker's next check
    };
    RunState GetRunState() const { return m_RunState.load(); }
    /// Worker side: Marking (true) or Refreshing (false); a noted stop is kept. Any thread.
    void SetRunning(bool running);
    /// Marks the run as stopping; returns the state it had (Idle: no run to stop). Any thread.
    RunState RequestRunStop();
    bool IsStopPending() const { return m_RunState.load() == RunState::Stopping; }

    bool IsMarking() const { return m_RunState.load() != RunState::Idle; }
    bool IsPreviewing() const { return m_Previewing != 0; }
    int GetNudgePermission() const { return m_NudgePermission; }
    /// Contents varied during the run (variable text, turning fills).
    bool ContentsVary() const { return m_ContentsVary != 0; }
    const VX_Rect& GetMarkRange() const { return m_MarkRange; }
    std::uint64_t GetTotalMarkTime() const { return m_TotalMarkTime; }
    std::uint64_t GetLastMarkTime() const { return m_LastMarkTime; }
    /// The end of a run timed by the board: the run took last ms.
    void AddMarkTimes(std::uint64_t last)
    {
        m_LastMarkTime = last;
        m_TotalMarkTime += last;
    }
    /// A depth run's wall-clock time goes on by delta ms.
    void AddDepthTime(std::uint64_t delta)
    {
        m_LastMarkTime += delta;
        m_TotalMarkTime += delta;
    }
    /// Log kind n (from 1) of the log settings (EngineLog.h); absent counts as off.
    static bool LogKindOn(int kind);
    /// Output line 1-4 on or off through the board's locked read-modify-write (0: none). Any thread.
    void SetOutputBit(int signal, bool on);

    int m_EnOptimizeBitmap = 1;
    int m_EnJustifyFull = 1;
    int m_DotNum = 5;
    std::atomic<int> m_ReadySignal{
        0}; ///< output line 1-4 of the Ready signal, 0 none; the listen thread reads it
    int m_BusySignal = 0;
    int m_EndSignal = 0;
    int m_EndPulseWidth = 10; ///< ms

private:
    int Mark(const MarkJob* job);
    void TogglePreview(const MarkJob* job);
    void RestartPreview(const MarkJob* job);
    /// Keeps the job, or takes one through the reporter; false when there is none.
    bool TakeJob(const MarkJob* job);
    /// Idle to Marking; false when a run is already going.
    bool BeginRun();
    /// 1 when laser and scanner are ready; the fault's message when asked.
    int LaserStatus(bool withMessages);
    /// The job's run settings into the members.
    void ReadPanelSettings();
    /// Shows the message through the reporter, on this thread; 0 without a reporter.
    int Message(MarkMessage message, const QStringList& args = {});
    /// Copies the list on the user-interface thread; the worker walks the copies.
    void TakeCopies(const VX_EntityList& source);
    void FreeCopies();
    /// Selection or document order (or the 3-D preview copies in 3-D mode for a run).
    const VX_EntityList* SourceList(bool forRun) const;
    void FetchPens();
    /// Ends and joins the contour worker, if any.
    void StopContourWorker();
    void JoinWorker();
    /// Ran on the user-interface thread for a waiting worker; false when stopped meanwhile.
    bool RunOnUiThread(const std::function<void()>& work);
    /// Fill turns the worker made on its copies, applied to the document's objects.
    void ApplyFillTurns();
    /// One mark of an auto-rotating fill: its angle turns by its rotation angle every marks
    /// per step marks (hatched anew).
    static void TurnFill(VX_Entity& e, int index);
    void ResetRunState();
    /// At a run's start: contents constant so far, no pass to advance for.
    void BeginRunContents();
    /// Before a run sends anything: a bar code whose value cannot be encoded, or a bitmap whose
    /// grid at its pen's resolution is too large, refuses the run with a message naming it.
    bool CheckMarkableObjects(const VX_EntityList& list);
    bool WaitBoardEnd(std::chrono::microseconds poll);
    /// The pass loop of a worker after a pass was built: the board gets its data pass by pass
    /// or once, repeated; counts in the final wait.
    struct PassState
    {
        int energyOn = 0;
        bool energySent = false;
        bool firstPass = true;
        bool counted = false;
        bool alwaysPassByPass = false; ///< relative axis moves: no board repetition
        int total = 0;                 ///< repetitions the board was asked for in counted mode; 0 endless
        std::uint8_t count = 0;
    };
    enum class PassNext
    {
        Again,   ///< build the next pass
        Wait,    ///< the data are complete: wait for the board
        Stopped, ///< a stop came
        Failed,  ///< a check failed
    };
    /// The start of a pass: progress, counter, energy adjustment.
    void BeginPass(const PassState& state);
    PassNext EndPass(PassState& state, bool checkContents);
    /// Waits for the end of the board's list, posting counts; false when stopped.
    bool WaitRunEnd(PassState& state);
    /// Depth: the layer's passes; the result as EndPass, Wait once the layer is marked.
    PassNext MarkDepthLayer(PassState& state);
    int m_RunTimerId = ID_TIMER_MARKTIME; ///< the panel timer of the running run
    /// Pass by pass: the board's end of the pass, its time, and the next list opened; false
    /// when stopped or the board has gone.
    bool NextPassList();
    /// A check stopped the run: the dialog's stop, the pass's list closed, the end. -1.
    int AbortRun();
    /// Fill i of e: 1 to mark (its pen is set), 0 to skip, -1 on a stop request.
    int FillToMark(const VX_Entity& e, int i, FillData& data);
    /// The polylines, `passes` times, wobbled in the first pass when asked; a fill's pass ends at a
    /// refused vector. False when stopped.
    bool SendPolylines(VX_PolylineList& path, double dx, double dy, int pen, bool fill, int passes,
                       bool wobble);
    /// SendPolylines with the pen's own pass count and wobble.
    bool SendPenPolylines(VX_PolylineList& path, double dx, double dy, int pen, bool fill);
    /// An object's fills and outline in the order of its mark mode: 0 the outline only when no
    /// fill was marked, 1 the fills then the outline, 2 the outline then the fills (they have
    /// pens of their own). `fills` gives 1 when it marked any; a stop ends the object.
    template <class Fills, class Outline>
    void MarkInModeOrder(const VX_Entity& e, Fills&& fills, Outline&& outline)
    {
        const int mode = e.GetMarkMode();
        if (mode == 0 || mode == 1) {
            const int filled = fills();
            if (g_bStopRequest || (mode == 0 && filled))
                return;
        }
        outline();
        if (mode == 2 && !g_bStopRequest)
            fills();
    }
    void PostProgress(unsigned marks);

    BoardConnection& m_Board;
    std::atomic<MarkReporter*> m_Reporter{nullptr};
    /// The job of the last Mark or preview request; a run and its content refreshes use it.
    MarkJob m_Job;
    bool m_HaveJob = false;
    VX_Point m_WorkPoint;
    std::atomic<RunState> m_RunState{RunState::Idle};
    std::atomic<RunEnd> m_RunEnd{RunEnd::Finished};
    /// Names the end of the running run unless an earlier cause already did.
    void SetRunEnd(RunEnd cause);
    std::atomic<int> m_Previewing{0};
    VX_Rect m_LastPreviewBox;
    int m_NudgePermission = 1;
    int m_HomeType = 0;
    std::atomic<int> m_PassesLeft{0};
    int m_OverallCount = 1;
    int m_Continuous = 0;
    int m_SelectedOnly = 0;
    int m_RealPathPreview = 0;
    int m_ContourPreviewRunning = 0; ///< the preview that runs is the contour one
    const VX_EntityList* m_pEntityList = nullptr;
    int m_LastPen = 0;
    std::vector<double> m_X, m_Y, m_Z;
    std::vector<int> m_Power;
    int m_PointCapacity = 0;
    int m_PowerCapacity = 0;
    std::uint64_t m_TotalMarkTime = 0;
    std::uint64_t m_LastMarkTime = 0;
    std::vector<MarkParameterProperty> m_PenProps;
    std::vector<MarkParameters> m_PenParams;
    std::atomic<int> m_ContentsVary{0};
    int m_ContentCheckDone = 0;
    VX_Rect m_MarkRange;
    int m_LaserType = 0;
    int m_EnAdjustEnergy = 1;
    double m_AdjustEnergy1 = 1500.0;
    double m_AdjustEnergy2 = 0.1;
    double m_SplitSizeX = 110.0, m_SplitSizeY = 110.0;
    double m_HalfSplitX = 55.0, m_HalfSplitY = 55.0;
    double m_WorkspaceX = 110.0, m_WorkspaceY = 110.0;
    double m_OriginX = 0.0, m_OriginY = 0.0;
    double m_LightOffsetX = 0.0, m_LightOffsetY = 0.0;

    // Split marking: settings of the run or preview, and the cut's lists.
    int m_SplitType = 0;
    int m_SortType = 0;
    CTileLayout m_TileLayout;
    std::vector<std::unique_ptr<VX_Entity>> m_OwnedList;
    VX_EntityList m_MarkingList;
    std::unordered_map<const VX_Entity*, int> m_PieceTile;
    TableSettings m_Table;
    VX_Point m_TablePos;
    int m_LastDirX = 1, m_LastDirY = 1;
    std::atomic<int> m_RefusedCommands{0};
    /// Appends an object the cut created to both lists; grid pieces remember their tile.
    void AddPiece(std::unique_ptr<VX_Entity> piece, int tile);
    void SortMarkingList();
    /// Object mode: the grid of a copy's own box (the copy at `offset`); grid mode: none.
    CTileLayout OwnLayout(const VX_Rect& box, const VX_Point& offset) const;
    /// The box of the objects a preview shows (selection or all); 61499 without objects, 61500
    /// when one lies beyond the range. False also for an empty box.
    bool TakePreviewBox(const VX_Rect& range, VX_Rect& box);
    /// Pens, settings and the correction with the pointer's calibration downloaded; false (and
    /// 61501) without the correction file.
    bool PreparePointerPreview();
    /// The board readied for a pointer preview of box.
    void BeginPointerPreview(const VX_Rect& box);
    /// Split settings into the engine; refuses (with its message) a travel its motor cannot
    /// make or a table home outside the travel.
    bool ReadSplitSettings();
    /// One split pass: tiles or objects, the end jump and the table home. False when stopped.
    bool MarkSplitPass(bool& firstObject, VX_Point& endJump);
    /// The split run's one split-specific end message.
    void ReportRefusedCommands();
    bool m_SplitRun = false; ///< the run that goes or went last is a split run
    /// Scale and lean of the table axes, about base (job coordinates).
    void CorrectXY(VX_PolylineList& list, const VX_Point& base) const;
    void CorrectXY(VX_Entity& bitmap, const VX_Point& base) const;
    /// Fills and outline of a curve or piece by mark mode. Object mode (moveTable) sends the
    /// table under the object's box centre; otherwise G stands.
    void MarkShape(VX_Entity* e, const VX_PolylineList& outline, bool moveTable, double gx, double gy);
    int MarkShapeFills(VX_Entity* e, bool moveTable, double gx, double gy);
    void MarkBitmapAt(VX_Entity* e, bool moveTable, double gx, double gy);
    /// Compensation, fitted axes and the command of a relative table move.
    void SendTableMove(double dx, double dy);
    /// Object mode: the table under the point, then G.
    void TableUnder(const VX_Point& p, double& gx, double& gy);
    /// The cut's dispatch by kind.
    void SplitEntity(VX_Entity* e);

    // Copies the workers walk, and the way back to the document's objects.
    std::vector<std::unique_ptr<VX_Entity>> m_Copies;
    VX_EntityList m_CopyList;
    std::unordered_map<const VX_Entity*, VX_Entity*> m_CopyToOriginal;
    std::mutex m_TurnMutex;
    std::vector<std::pair<const VX_Entity*, int>> m_FillTurns; ///< guarded by m_TurnMutex

    std::thread m_Worker;
    std::thread m_ContourWorker;
    std::chrono::microseconds m_PassPoll{1000};
    std::chrono::microseconds m_FinalPoll{50000};
    std::chrono::milliseconds m_StopWait{2000};
    std::chrono::microseconds m_ZPoll{10000};
    DepthSettings m_Depth;
    ZMotorSpeeds m_ZMotor;
    std::function<void(int, const VX_EntityList&)> m_LayerObserver;
    /// Rotary marking: the settings, the R axis as the commands leave it, the walk's mode.
    RotarySettings m_Rotary;
    bool m_FirstRotation = false;
    double m_RotatePos = 0.0;
    double m_RotateStart = 0.0;
    int m_RotateLastDirection = 0; ///< 1 after a negative rotation; kept from run to run
    bool m_RotatePerObject = false;
    /// The path in the scanner's frame with the axis at R: the ratio along X about the object's
    /// centre cx, the angle correction about the origin.
    void RotaryTransform(VX_PolylineList& path, double cx) const;
};
