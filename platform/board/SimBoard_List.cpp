// The simulated board: lists, list commands and the executor that runs them on the clock.
#include "SimBoard.h"

#include <algorithm>
#include <cmath>

namespace {
// OpenList drops the oldest record once this many are held, so a 201st list pushes out the first.
constexpr std::size_t kMaxLists = 200;
constexpr int kKeptRepetitions = 3; ///< commands of later repetitions are neither kept nor written
constexpr double kFieldTolerance = 0.00001;
constexpr int kStepsPerPump = 20000;                ///< threads give the lock up after this many steps
constexpr std::size_t kMaxCommandRecords = 1000000; ///< per list, so a huge job cannot exhaust memory

// Board time is in whole nanoseconds; rounding keeps a product that falls just under a whole
// number from losing one.
std::int64_t Seconds(double s)
{
    return static_cast<std::int64_t>(std::llround(s * 1e9));
}
std::int64_t Micros(double us)
{
    return static_cast<std::int64_t>(std::llround(us * 1e3));
}
// Lower bound for divisors and delays taken from downloaded parameters. A NaN fails the comparison
// and so gives min as well.
double AtLeast(double v, double min)
{
    return v > min ? v : min;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Opening, closing and ending lists

BoardListRecord& CSimBoard::CurrentListRecord()
{
    // Needs a record pushed by OpenList; the callers here run while a list is open, when the
    // newest record belongs to that list.
    return m_lists.back();
}

// Shared body of ReadyMark and ReadyPreview; the caller holds m_mutex. The opened list collects
// commands and runs only after both WriteDataEnd and StartReadDataThread.
bool CSimBoard::OpenList(bool preview, const char* name)
{
    if (!Usable())
        return Fail(name, "", "not connected");
    if (m_list.open)
        EndList(true, Now()); // a new list replaces the one still open
    // Must follow EndList, which still needs the old state for the counter and times it saves.
    m_list = ListState{};
    m_list.open = true;
    m_list.preview = preview;
    m_list.pen = m_downloads.firstPen;
    if (m_lists.size() >= kMaxLists)
        m_lists.pop_front();
    BoardListRecord record;
    record.preview = preview;
    record.openNs = Now();
    m_lists.push_back(std::move(record));
    WriteLine(preview ? "LIST PREVIEW" : "LIST MARK");
    WriteLine("PEN " + std::to_string(m_list.pen));
    RecordCall(name, "", "1");
    return true;
}

// Closes the open list, whether it finished, was stopped or is being replaced; the caller holds
// m_mutex. With no list open it does nothing. Through the at argument Pump passes the board time
// at which the last repetition ended, which may be earlier than now.
void CSimBoard::EndList(bool stopped, std::int64_t at)
{
    if (!m_list.open)
        return;
    BoardListRecord& record = CurrentListRecord();
    record.ended = true;
    record.stopped = stopped;
    record.endNs = at;
    // Whole milliseconds, rounded down: a start at 2,000,000 ns and an end at 5,900,000 ns give 3.
    // A negative start time gives 0.
    m_lastMarkTimeMs = m_list.startNs >= 0 ? static_cast<unsigned>((at - m_list.startNs) / 1000000) : 0;
    // Kept outside m_list because the reset below wipes the counter, while GetMarkCounts still has
    // to answer for the finished list.
    m_lastCounter = m_list.counter;
    WriteLine(stopped ? "END STOPPED" : "END");
    FlushRecord();
    WriteSvg(record);
    // Drops the queued commands too, so references into them are dead from here on; Pump therefore
    // returns straight after calling EndList.
    m_list = ListState{};
    // Wakes the executor, which may be sleeping until the end of a command that no longer exists.
    m_cv.notify_all();
}

// Called by both StartReadDataThread and WriteDataEnd, so they may come in either order and the
// second one starts the list. The running test keeps a repeated StartReadDataThread from resetting
// the start times.
void CSimBoard::StartIfReady()
{
    if (!m_list.open || m_list.running || !m_list.dataEnd || !m_list.threadStarted)
        return;
    // One clock reading serves all the start times, so the first command and the first repetition
    // begin exactly where the list does.
    const std::int64_t now = Now();
    m_list.running = true;
    m_list.startNs = now;
    m_list.commandStart = now;
    m_list.repetitionStart = now;
    CurrentListRecord().startNs = now;
}

bool CSimBoard::ReadyMark()
{
    Lock lock(m_mutex);
    return OpenList(false, "ReadyMark");
}

bool CSimBoard::ReadyPreview()
{
    Lock lock(m_mutex);
    return OpenList(true, "ReadyPreview");
}

bool CSimBoard::StartReadDataThread()
{
    Lock lock(m_mutex);
    if (!Usable())
        return Fail("StartReadDataThread", "", "not connected");
    if (!m_list.open)
        return Fail("StartReadDataThread", "", "no list open");
    m_list.threadStarted = true;
    // The executor is created on first use and kept for later lists, hence the joinable test. A
    // virtual clock gets no thread, since it has no real time to wait for.
    if (m_clock.GetMode() != CSimClock::Mode::Virtual && !m_executor.joinable())
        m_executor = std::thread([this] { ExecutorLoop(); });
    RecordCall("StartReadDataThread", "", "1");
    StartIfReady();
    Notify();
    return true;
}

bool CSimBoard::WriteDataEnd()
{
    Lock lock(m_mutex);
    if (!Usable())
        return Fail("WriteDataEnd", "", "not connected");
    if (!m_list.open || m_list.dataEnd)
        return Fail("WriteDataEnd", "", "no list open");
    // After StopCalcData the data end is not set, so the list does not start and stays open until
    // it is stopped or replaced. The caller still gets true.
    if (m_list.discard) {
        RecordCall("WriteDataEnd", "", "discarded");
        return true;
    }
    m_list.dataEnd = true;
    RecordCall("WriteDataEnd", "", "1");
    StartIfReady();
    Notify();
    return true;
}

bool CSimBoard::ZeroCounter()
{
    Lock lock(m_mutex);
    if (!Usable())
        return Fail("ZeroCounter", "", "not connected");
    // Both copies are cleared because GetMarkCounts reads one while a list is open and the other
    // after it has ended.
    m_list.counter = 0;
    m_lastCounter = 0;
    RecordCall("ZeroCounter", "", "1");
    return true;
}

// The total belongs to m_list, so it starts over when a list is opened or ended.
std::uint64_t CSimBoard::GetProducedData()
{
    Lock lock(m_mutex);
    if (!Usable()) {
        Fail("GetProducedData", "", "not connected");
        return 0;
    }
    RecordCall("GetProducedData", "", std::to_string(m_list.produced));
    return m_list.produced;
}

// An unusable board also counts as finished, so a polling worker does not wait on a lost
// connection. A list that is open but not yet started counts as unfinished.
bool CSimBoard::IsMarkEnd()
{
    Lock lock(m_mutex);
    // Polled every few ms by the workers: not recorded.
    return !Usable() || !m_list.open;
}

// Splits the low 16 bits of the counter: a count of 300 gives 44 in first and 1 in second, and
// 65536 reads as zero again. Either pointer may be null.
bool CSimBoard::GetMarkCounts(std::uint8_t* first, std::uint8_t* second)
{
    Lock lock(m_mutex);
    if (!Usable())
        return Fail("GetMarkCounts", "", "not connected");
    const unsigned counter = m_list.open ? m_list.counter : m_lastCounter;
    if (first)
        *first = static_cast<std::uint8_t>(counter & 0xFFu);
    if (second)
        *second = static_cast<std::uint8_t>((counter >> 8) & 0xFFu);
    return true;
}

// Follows the clock while the list runs and is zero while it is open but not started; afterwards
// it gives the value EndList stored.
unsigned CSimBoard::GetMarkTime()
{
    Lock lock(m_mutex);
    if (!Usable())
        return 0;
    if (m_list.open)
        return m_list.running ? static_cast<unsigned>((Now() - m_list.startNs) / 1000000) : 0;
    return m_lastMarkTimeMs;
}

bool CSimBoard::StopCalcData()
{
    Lock lock(m_mutex);
    if (!Usable())
        return Fail("StopCalcData", "", "not connected");
    // Commands already queued stay; later ones are accepted by QueueCommand but not stored. A list
    // whose data end was already given goes on running.
    if (m_list.open)
        m_list.discard = true;
    RecordCall("StopCalcData", "", "1");
    return true;
}

// Takes the lock itself, unlike OpenList. It stops whichever list is open, mark or preview, and
// returns true even when there is none.
bool CSimBoard::StopList(const char* name)
{
    Lock lock(m_mutex);
    if (!Usable())
        return Fail(name, "", "not connected");
    m_laserOn = false;
    EndList(true, Now());
    RecordCall(name, "", "1");
    return true;
}

bool CSimBoard::StopMark()
{
    return StopList("StopMark");
}

bool CSimBoard::StopPreview()
{
    return StopList("StopPreview");
}

// ---------------------------------------------------------------------------------------------
// List commands

int CSimBoard::RefuseCommand(const char* name, std::string args, const char* why)
{
    // A refusal gives -1 and leaves the list as it was; -2 is what QueueCommand returns when no
    // list takes data.
    RecordCall(name, std::move(args), std::string("refused: ") + why);
    return -1;
}

bool CSimBoard::CheckPoint(double x, double y) const
{
    // The field is centred on the origin: with fieldX at 100, x may run from -50.00001 to
    // 50.00001. The tolerance lets through points computed onto the edge with a rounding error.
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= m_downloads.fieldX / 2 + kFieldTolerance &&
           std::fabs(y) <= m_downloads.fieldY / 2 + kFieldTolerance;
}

// Last step of the list commands; the caller holds m_mutex and has checked the arguments. A return
// of 0 means stored or discarded. The points argument only sets the size added to produced: 5
// points add 16 + 16 * 5 = 96.
int CSimBoard::QueueCommand(const char* name, std::string args, Command command, std::size_t points)
{
    if (!Usable())
        return RefuseCommand(name, std::move(args), "not connected");
    // Refusing commands after the data end also keeps the command vector from growing while Pump
    // holds a reference into it.
    if (!m_list.open || m_list.dataEnd) {
        RecordCall(name, std::move(args), "refused: no list open");
        return -2;
    }
    // Returning 0 lets a caller that is still sending its data finish without seeing an error.
    if (m_list.discard) {
        RecordCall(name, std::move(args), "discarded");
        return 0;
    }
    // Data as a board would hold it: a command word and two coordinates per point.
    m_list.produced += 16 + 16 * static_cast<std::uint64_t>(points);
    m_list.commands.push_back(std::move(command));
    RecordCall(name, std::move(args), "0");
    return 0;
}

namespace {
std::string PointArgs(int count, const double* x, const double* y, void (*append)(std::string&, double))
{
    std::string args = std::to_string(count);
    // The call text is built before the arguments are checked, so null arrays have to be handled
    // here.
    if (x == nullptr || y == nullptr)
        return args + " null";
    const int shown = std::min(count, 8);
    args.reserve(args.size() + 4 + static_cast<std::size_t>(shown) * 20);
    for (int i = 0; i < shown; ++i) {
        args.push_back(' ');
        append(args, x[i]);
        args.push_back(' ');
        append(args, y[i]);
    }
    // Twelve points are recorded as the count 12, the first eight pairs and the dots.
    if (count > shown)
        args += " ...";
    return args;
}
} // namespace

int CSimBoard::Goto_XY(double x, double y)
{
    Lock lock(m_mutex);
    std::string args = Num(x) + " " + Num(y);
    // Checked here as well as in QueueCommand because the branch for a closed list does not get
    // that far.
    if (!Usable())
        return RefuseCommand("Goto_XY", args, "not connected");
    if (!CheckPoint(x, y))
        return RefuseCommand("Goto_XY", args, "outside the field");
    // With no list open the position changes at once and takes no board time; the next jump is
    // measured from it.
    if (!m_list.open) {
        // Parking the scanner outside a list (laser-on).
        m_scanX = x;
        m_scanY = y;
        RecordCall("Goto_XY", args, "0");
        WriteLineNow("GOTO " + args);
        return 0;
    }
    Command c;
    c.kind = BoardCommandKind::Jump;
    c.x = {x};
    c.y = {y};
    return QueueCommand("Goto_XY", args, std::move(c), 1);
}

int CSimBoard::JumpCommand(double x, double y)
{
    Lock lock(m_mutex);
    std::string args = Num(x) + " " + Num(y);
    // The position is tested before the connection, so a point outside the field is refused as
    // such even when the board is not connected.
    if (!CheckPoint(x, y))
        return RefuseCommand("JumpCommand", args, "outside the field");
    Command c;
    c.kind = BoardCommandKind::Jump;
    c.x = {x};
    c.y = {y};
    return QueueCommand("JumpCommand", args, std::move(c), 1);
}

int CSimBoard::MarkCommand_Vector(int count, const double* x, const double* y)
{
    Lock lock(m_mutex);
    std::string args = PointArgs(count, x, y, &CSimBoard::AppendNum);
    // CommandDuration relies on at least two points when it takes the inner corners as size minus
    // 2.
    if (count < 2 || x == nullptr || y == nullptr)
        return RefuseCommand("MarkCommand_Vector", args, "fewer than 2 points");
    for (int i = 0; i < count; ++i)
        if (!CheckPoint(x[i], y[i]))
            return RefuseCommand("MarkCommand_Vector", args,
                                 std::isfinite(x[i]) && std::isfinite(y[i]) ? "outside the field"
                                                                            : "not a number");
    Command c;
    c.kind = BoardCommandKind::Vector;
    // The points are copied, so the caller's arrays may go once the call returns.
    c.x.assign(x, x + count);
    c.y.assign(y, y + count);
    return QueueCommand("MarkCommand_Vector", args, std::move(c), static_cast<std::size_t>(count));
}

// The unit of time depends on mode: microseconds when mode is 1, otherwise a number of laser
// pulses.
int CSimBoard::MarkCommand_Point(double x, double y, int mode, int time)
{
    Lock lock(m_mutex);
    std::string args = Num(x) + " " + Num(y) + " " + std::to_string(mode) + " " + std::to_string(time);
    if (!CheckPoint(x, y))
        return RefuseCommand("MarkCommand_Point", args, "outside the field");
    if (time < 0)
        return RefuseCommand("MarkCommand_Point", args, "bad argument");
    Command c;
    c.kind = BoardCommandKind::Point;
    c.x = {x};
    c.y = {y};
    c.mode = mode;
    c.value = time;
    return QueueCommand("MarkCommand_Point", args, std::move(c), 1);
}

int CSimBoard::MarkCommand_Bitmap(int count, const double* x, const double* y, const int* power)
{
    Lock lock(m_mutex);
    std::string args = PointArgs(count, x, y, &CSimBoard::AppendNum);
    if (count < 1 || x == nullptr || y == nullptr || power == nullptr)
        return RefuseCommand("MarkCommand_Bitmap", args, "no points");
    for (int i = 0; i < count; ++i) {
        if (!CheckPoint(x[i], y[i]))
            return RefuseCommand("MarkCommand_Bitmap", args, "outside the field");
        if (power[i] < 0 || power[i] > 255)
            return RefuseCommand("MarkCommand_Bitmap", args, "power outside 0-255");
    }
    Command c;
    c.kind = BoardCommandKind::Bitmap;
    c.x.assign(x, x + count);
    c.y.assign(y, y + count);
    // A power of zero marks a point the scanner only passes over; CommandDuration adds no pulse
    // for it.
    c.power.assign(power, power + count);
    return QueueCommand("MarkCommand_Bitmap", args, std::move(c), static_cast<std::size_t>(count));
}

int CSimBoard::ChangePensCommand(std::uint8_t pen)
{
    Lock lock(m_mutex);
    Command c;
    c.kind = BoardCommandKind::Pen;
    c.value = pen;
    return QueueCommand("ChangePensCommand", std::to_string(pen), std::move(c), 0);
}

// Only recorded: it queues nothing and does not end the list, which is WriteDataEnd's part.
int CSimBoard::EndCommand()
{
    Lock lock(m_mutex);
    if (!Usable())
        return RefuseCommand("EndCommand", "", "not connected");
    RecordCall("EndCommand", "", "0");
    return 0;
}

int CSimBoard::DelayCommand(int microseconds)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(microseconds);
    if (microseconds < 0)
        return RefuseCommand("DelayCommand", args, "bad argument");
    Command c;
    c.kind = BoardCommandKind::Delay;
    c.value = microseconds;
    return QueueCommand("DelayCommand", args, std::move(c), 0);
}

int CSimBoard::InputCommand(int mask)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(mask);
    // Zero passes this test and gives a command that waits for nothing.
    if (mask < 0 || mask > 0xFF)
        return RefuseCommand("InputCommand", args, "bad argument");
    Command c;
    c.kind = BoardCommandKind::Input;
    c.value = mask;
    return QueueCommand("InputCommand", args, std::move(c), 0);
}

// Mode 0 writes mask as the new output byte; mode 1 raises the mask's bits for pulseMicroseconds
// and then clears them. The reserved value is recorded but has no effect.
int CSimBoard::OutputCommand(int mask, int mode, int reserved, int pulseMicroseconds)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(mask) + " " + std::to_string(mode) + " " + std::to_string(reserved) +
                       " " + std::to_string(pulseMicroseconds);
    if (mask < 0 || mask > 0xFF || (mode != 0 && mode != 1) || pulseMicroseconds < 0)
        return RefuseCommand("OutputCommand", args, "bad argument");
    Command c;
    c.kind = BoardCommandKind::Output;
    c.value = mask;
    c.mode = mode;
    c.amount[0] = pulseMicroseconds;
    return QueueCommand("OutputCommand", args, std::move(c), 0);
}

int CSimBoard::RotateStepMotorCommand_R(float degrees)
{
    Lock lock(m_mutex);
    std::string args = Num(degrees);
    if (!std::isfinite(degrees))
        return RefuseCommand("RotateStepMotorCommand_R", args, "not a number");
    Command c;
    c.kind = BoardCommandKind::AxisR;
    c.amount[0] = degrees;
    return QueueCommand("RotateStepMotorCommand_R", args, std::move(c), 1);
}

int CSimBoard::MoveStepMotorCommand_XY(double x0, double y0, double x1, double y1)
{
    Lock lock(m_mutex);
    std::string args = Num(x0) + " " + Num(y0) + " " + Num(x1) + " " + Num(y1);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return RefuseCommand("MoveStepMotorCommand_XY", args, "not a number");
    Command c;
    c.kind = BoardCommandKind::AxisXY;
    // Only the difference is kept: a move from 10 to 25 is stored as 15 and starts from wherever
    // the axis stands when the command begins.
    c.amount[0] = x1 - x0;
    c.amount[1] = y1 - y0;
    return QueueCommand("MoveStepMotorCommand_XY", args, std::move(c), 2);
}

int CSimBoard::MoveStepMotorCommand_Z(double z0, double z1)
{
    Lock lock(m_mutex);
    std::string args = Num(z0) + " " + Num(z1);
    if (!std::isfinite(z0) || !std::isfinite(z1))
        return RefuseCommand("MoveStepMotorCommand_Z", args, "not a number");
    Command c;
    c.kind = BoardCommandKind::AxisZ;
    c.amount[0] = z1 - z0;
    return QueueCommand("MoveStepMotorCommand_Z", args, std::move(c), 1);
}

// ---------------------------------------------------------------------------------------------
// Execution

const BoardPenParameters& CSimBoard::PenValues() const
{
    // The pen is looked up when a command begins, not when it is queued, so it follows the Pen
    // commands that ran before.
    return m_downloads.pens[static_cast<std::size_t>(m_list.pen & 0xFF)].values;
}

// Starting where the scanner already stands costs nothing, not even the jump delay. A speed below
// 1 counts as 1, which keeps zero out of the division.
std::int64_t CSimBoard::JumpDuration(double x, double y) const
{
    const double d = std::hypot(x - m_scanX, y - m_scanY);
    if (d < 1e-9)
        return 0;
    const BoardPenParameters& p = PenValues();
    return Seconds(d / AtLeast(p.jumpSpeed, 1.0)) + Micros(AtLeast(p.jumpDelay, 0.0));
}

// Uses the current pen and scan position, so it has to run before CompleteCommand moves on from
// them. Axis moves and input waits give zero here and get their real end in BeginCommand or Pump.
std::int64_t CSimBoard::CommandDuration(const Command& c) const
{
    const BoardPenParameters& p = PenValues();
    // The frequency is in kilohertz: 20 gives 1 / 20000 s, which is 50 microseconds a pulse.
    const double pulse = 1.0 / (AtLeast(p.frequency, 0.001) * 1000.0); // seconds per laser pulse
    switch (c.kind) {
    case BoardCommandKind::Jump:
        return JumpDuration(c.x[0], c.y[0]);
    case BoardCommandKind::Vector: {
        // Points (0,0), (30,0) and (30,40) make a length of 70, so 0.07 s at speed 1000, plus the
        // jump to the first point, both laser delays and one corner delay.
        double length = 0.0;
        for (std::size_t i = 1; i < c.x.size(); ++i)
            length += std::hypot(c.x[i] - c.x[i - 1], c.y[i] - c.y[i - 1]);
        const double inner = static_cast<double>(c.x.size() - 2);
        return JumpDuration(c.x[0], c.y[0]) + Seconds(length / AtLeast(p.markSpeed, 1.0)) +
               Micros(AtLeast(p.laserOnDelay, 0.0) + AtLeast(p.laserOffDelay, 0.0) +
                      AtLeast(p.cornerDelay, 0.0) * inner);
    }
    case BoardCommandKind::Point:
        // At 20 kHz a value of 10 lasts 500 microseconds as pulses, but 10 microseconds with mode
        // 1.
        return JumpDuration(c.x[0], c.y[0]) + (c.mode == 1 ? Micros(c.value) : Seconds(pulse * c.value));
    case BoardCommandKind::Bitmap: {
        double length = 0.0;
        int powered = 0;
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            if (i > 0)
                length += std::hypot(c.x[i] - c.x[i - 1], c.y[i] - c.y[i - 1]);
            if (c.power[i] > 0)
                ++powered;
        }
        return JumpDuration(c.x[0], c.y[0]) + Seconds(length / AtLeast(p.markSpeed, 1.0) + pulse * powered);
    }
    case BoardCommandKind::Delay:
        return Micros(c.value);
    case BoardCommandKind::Output:
        return c.mode == 1 ? Micros(c.amount[0]) : 0;
    case BoardCommandKind::Pen:
    case BoardCommandKind::Input:
        return 0;
    case BoardCommandKind::AxisR:
    case BoardCommandKind::AxisXY:
    case BoardCommandKind::AxisZ:
        return 0; // worked out from the axes when the move begins
    }
    return 0;
}

// Runs once per command, guarded by begun in Pump. It fixes the command's end where that is known
// and makes the changes due at its start, such as axis moves and raised output bits.
void CSimBoard::BeginCommand(const Command& c)
{
    ListState& l = m_list;
    const std::int64_t start = l.commandStart;
    l.endKnown = true;
    l.commandEnd = start + CommandDuration(c);
    auto axisMove = [&](int axis, double delta) -> std::int64_t {
        // Read at the command's own start time, since Pump may come to the command later than
        // that.
        const double from = AxisAt(axis, start);
        const double speed = AtLeast(m_downloads.motors[static_cast<std::size_t>(axis)][MotorSpeed], 0.001);
        MoveAxis(axis, from + delta, speed, start);
        // The distance comes from the target MoveAxis stored, not from delta, so the duration fits
        // the move that was set.
        const double travel = std::fabs(m_axes[static_cast<std::size_t>(axis)].to - from);
        return Seconds(travel / speed);
    };
    switch (c.kind) {
    case BoardCommandKind::Input:
        // The mask's bits must be set together: mask 5 needs bits 0 and 2. Otherwise the end stays
        // unknown and Pump waits.
        l.endKnown = (m_inputs & c.value) == c.value;
        break;
    case BoardCommandKind::Output:
        // The command's line goes before the OUT lines of the change it makes.
        if (l.repetition <= kKeptRepetitions)
            WriteCommandLine(c);
        if (c.mode == 1)
            SetOutputsLocked(static_cast<std::uint8_t>(m_outputs | c.value), start);
        break;
    case BoardCommandKind::AxisR:
        l.commandEnd = start + axisMove(3, c.amount[0]);
        break;
    case BoardCommandKind::AxisXY:
        // Both axes start together and the slower one decides: 2 s in X and 3 s in Y take 3 s.
        l.commandEnd = start + std::max(axisMove(0, c.amount[0]), axisMove(1, c.amount[1]));
        break;
    case BoardCommandKind::AxisZ:
        l.commandEnd = start + axisMove(2, c.amount[0]);
        break;
    default:
        break;
    }
}

// Makes the changes due at the command's end, then records it. The pen is set first, so a Pen
// command is recorded with the pen it selects.
void CSimBoard::CompleteCommand(const Command& c)
{
    ListState& l = m_list;
    switch (c.kind) {
    case BoardCommandKind::Jump:
    case BoardCommandKind::Vector:
    case BoardCommandKind::Point:
    case BoardCommandKind::Bitmap:
        m_scanX = c.x.back();
        m_scanY = c.y.back();
        break;
    case BoardCommandKind::Pen:
        l.pen = c.value;
        break;
    case BoardCommandKind::Output:
        if (c.mode == 1)
            SetOutputsLocked(static_cast<std::uint8_t>(m_outputs & ~c.value), l.commandEnd);
        else
            SetOutputsLocked(static_cast<std::uint8_t>(c.value), l.commandEnd);
        break;
    default:
        break;
    }
    if (l.repetition > kKeptRepetitions)
        return;
    BoardListRecord& list = CurrentListRecord();
    // Past the limit only the record in memory stops growing; command lines are still written.
    if (list.commands.size() >= kMaxCommandRecords) {
        list.truncated = true;
        if (c.kind != BoardCommandKind::Output)
            WriteCommandLine(c);
        return;
    }
    BoardCommandRecord r;
    r.kind = c.kind;
    r.repetition = l.repetition;
    r.pen = l.pen;
    r.laser = !l.preview;
    r.x = c.x;
    r.y = c.y;
    r.powers = c.power;
    r.value = c.value;
    r.amount[0] = c.amount[0];
    r.amount[1] = c.amount[1];
    r.startNs = l.commandStart;
    r.endNs = l.commandEnd;
    list.commands.push_back(std::move(r));
    if (c.kind != BoardCommandKind::Output)
        WriteCommandLine(c);
}

// Runs the list as far as now allows and tells the caller what to wait for; the caller holds
// m_mutex. Progress is kept in m_list, so the next call goes on where this one stopped, even in
// the middle of a command.
CSimBoard::PumpResult CSimBoard::Pump(std::int64_t now)
{
    const bool instant = m_clock.GetMode() == CSimClock::Mode::Instant;
    const bool threaded = m_clock.GetMode() != CSimClock::Mode::Virtual;
    // An instant clock has no deadline to wait for, so both time checks below pass and the clock
    // is moved forward instead.
    const std::int64_t limit = instant ? INT64_MAX : now;
    PumpResult result;
    int steps = 0;
    while (m_list.running && !m_list.holding) {
        ListState& l = m_list;
        // A virtual clock has no step limit, so one call carries the list all the way to now.
        if (threaded && ++steps > kStepsPerPump) {
            result.wait = PumpResult::Wait::Yield;
            return result;
        }
        if (l.cursor >= l.commands.size()) {
            // A repetition ends where its last command ended.
            const std::int64_t t = l.commandStart;
            ++l.counter;
            CurrentListRecord().repetitions = l.repetition;
            WriteLine("REPEAT " + std::to_string(l.repetition));
            const int overall = m_downloads.overallCounts;
            // With overallCounts at 3 the list ends after its third repetition; zero repeats it
            // until it is stopped.
            if (overall != 0 && l.repetition >= overall) {
                EndList(false, t);
                return result;
            }
            if (overall == 0 && t == l.repetitionStart) {
                // A holding list stays open, so IsMarkEnd remains false until a stop or a new list
                // ends it.
                l.holding = true; // repeating a list that takes no time would never end
                return result;
            }
            ++l.repetition;
            l.cursor = 0;
            l.repetitionStart = t;
            l.pen = m_downloads.firstPen; // every repetition starts with the list's first pen
            if (instant && overall == 0 && l.repetition > kKeptRepetitions) {
                // As fast as possible, but an endless list must not spin the machine.
                l.throttleUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
                result.wait = PumpResult::Wait::RealTime;
                result.realUntil = l.throttleUntil;
                return result;
            }
            continue;
        }
        const Command& c = l.commands[l.cursor];
        if (!l.begun) {
            if (l.commandStart > limit) {
                result.wait = PumpResult::Wait::Time;
                result.until = l.commandStart;
                return result;
            }
            l.begun = true;
            BeginCommand(c);
        }
        if (!l.endKnown) {
            // The inputs may have changed since BeginCommand looked, so they are read again on
            // each call.
            if ((m_inputs & c.value) != c.value) {
                result.wait = PumpResult::Wait::Input;
                return result;
            }
            l.commandEnd = std::max(l.commandStart, instant ? m_clock.Now() : now);
            l.endKnown = true;
        }
        if (l.commandEnd > limit) {
            result.wait = PumpResult::Wait::Time;
            result.until = l.commandEnd;
            return result;
        }
        if (instant)
            m_clock.AdvanceTo(l.commandEnd);
        CompleteCommand(c);
        // The next command starts at the exact end of this one, not at now, so late wake-ups do
        // not add up: 3 ms commands end at 3, 6 and 9 ms even if Pump runs at 4, 8 and 9.
        l.commandStart = l.commandEnd;
        ++l.cursor;
        l.begun = false;
    }
    return result;
}

// Body of m_executor. Except for the yield, the lock is held from Pump up to the wait, so a change
// made under it cannot fall between the two and go unnoticed.
void CSimBoard::ExecutorLoop()
{
    Lock lock(m_mutex);
    while (!m_quit) {
        // A notification can wake the loop early; this keeps a throttled list waiting for its full
        // pause.
        if (m_list.running && !m_list.holding && m_list.throttleUntil > std::chrono::steady_clock::now()) {
            m_cv.wait_until(lock, m_list.throttleUntil);
            continue;
        }
        const PumpResult r = Pump(Now());
        FlushRecord();
        switch (r.wait) {
        case PumpResult::Wait::Yield:
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
            break;
        case PumpResult::Wait::Time:
            m_cv.wait_until(lock, m_clock.RealTimeAt(r.until));
            break;
        case PumpResult::Wait::RealTime:
            m_cv.wait_until(lock, r.realUntil);
            break;
        case PumpResult::Wait::Input:
        // There is no deadline here, so code that changes the inputs, the list or m_quit has to
        // notify m_cv.
        case PumpResult::Wait::Nothing:
            m_cv.wait(lock);
            break;
        }
    }
}
