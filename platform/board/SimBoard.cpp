// The simulated board: connection, downloads, inputs and outputs, stepper axes, the record.
// Lists and their executor are in SimBoard_List.cpp, files and outside control in SimBoard_Files.cpp.
#include "SimBoard.h"

#include "LogFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
// Once m_calls holds this many entries, RecordCall drops the oldest for each new one, so a long
// run keeps its latest calls and the record stops growing.
constexpr std::size_t kMaxCalls = 200000;
constexpr std::size_t kMaxOutputChanges = 100000;

// Values an axis has until SetStepMotorParameters replaces them. Axis 3 is R and counts in
// degrees, hence its own speed of 90 deg/s and its range of 360; the other three share the mm
// values.
std::array<float, MotorValueCount> DefaultMotor(int axis)
{
    std::array<float, MotorValueCount> m{};
    m[MotorLimitDirection] = 0.0f;
    m[MotorPulsesPerUnit] = 1000.0f;
    m[MotorStartSpeed] = 5.0f;
    m[MotorSpeedUpTime] = 100.0f;
    m[MotorSpeed] = axis == 3 ? 90.0f : 50.0f;
    m[MotorHomeSpeed] = 20.0f;
    m[MotorWorkSpace] = axis == 3 ? 360.0f : 100.0f;
    m[MotorDirection] = 0.0f;
    m[MotorBacklash] = 0.0f;
    return m;
}

// A plain function taking double can be handed by name to std::all_of. std::isfinite is
// overloaded, so its bare name would not compile there.
bool Finite(double v)
{
    return std::isfinite(v);
}
} // namespace

namespace {
// Appends a number in the short form used for call arguments: 2.5 is first written as 2.5000 and
// ends as 2.5, 100 ends as 100, and 0.00001 ends as 0.
void AppendNumber(std::string& out, double value)
{
    // Handled first so that the trimming below meets nothing but a sign, digits and a point.
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
        return;
    }
    char buf[400]; // room for the largest double in fixed notation
    // A double has at most 309 digits before the point. With sign, point and 4 decimals that makes
    // 315 characters, so the conversion cannot run out of room and only the end pointer is read.
    char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4).ptr;
    // Up to 4 decimals: trailing zeros and a bare point go, and -0 is 0.
    if (std::find(buf, end, '.') != end) {
        // The point stops this loop at the latest, so zeros of the whole part survive: 100.0000
        // shrinks to "100." and the next test removes the point.
        while (end > buf && end[-1] == '0')
            --end;
        if (end > buf && end[-1] == '.')
            --end;
    }
    // Small negative values also arrive here: -0.00001 is rounded to -0.0000 and trimmed to -0,
    // which would otherwise look different from a plain zero in the record.
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
        out.push_back('0');
        return;
    }
    out.append(buf, static_cast<std::size_t>(end - buf));
}

std::string FormatNumber(double value)
{
    std::string s;
    AppendNumber(s, value);
    return s;
}

// Separates the values with one space. Callers widen int and bool arguments to double, which holds
// each 32-bit integer exactly, so nothing is lost by sharing one list type.
std::string Join(std::initializer_list<double> values)
{
    std::string out;
    for (double v : values) {
        if (!out.empty())
            out.push_back(' ');
        out += FormatNumber(v);
    }
    return out;
}
} // namespace

std::string CSimBoard::Num(double value)
{
    return FormatNumber(value);
}

void CSimBoard::AppendNum(std::string& out, double value)
{
    AppendNumber(out, value);
}

// m_clock is chosen from m_settings, not from the moved-from parameter. Members are initialised in
// the order the class declares them, so m_settings has to stay declared before m_clock.
CSimBoard::CSimBoard(Settings settings)
    : m_settings(std::move(settings)),
      m_clock(m_settings.virtualClock ? CSimClock::VirtualClock()
                                      : CSimClock::FromTimeScale(m_settings.timeScale))
{
    m_settings.serial = SanitizeSerial(m_settings.serial);
    m_present = m_settings.present;
    // Called without the lock, which works here because the watcher thread is started only at the
    // end of the constructor.
    ResetBoardState();
    // A record file that cannot be opened is only logged; the board is still constructed and
    // usable.
    if (!m_settings.recordFile.empty())
        if (!m_recordFile.Open(ResolvePath(m_settings.recordFile)))
            g_LogFile.WriteLine("Record file " + m_settings.recordFile + ": " + m_recordFile.Error());
    // The size is taken on the constructing thread when the lambda is made, not when the new
    // thread first runs. Text added to the file in between therefore lies beyond the offset.
    if (!m_settings.programFolder.empty())
        m_watcher = std::thread([this, offset = ControlFileSize()] { WatchControlFile(offset); });
}

CSimBoard::~CSimBoard()
{
    {
        // The flags are set and the locks released before either join. Joining while holding a
        // mutex that the thread needs in order to finish would hang the destructor.
        Lock lock(m_mutex);
        if (m_list.open)
            EndList(true, Now());
        // Set under the mutex: a thread that tests the flag under it and then waits cannot slip
        // between the test and the notification and sleep on.
        m_quit = true;
    }
    m_cv.notify_all();
    {
        std::lock_guard<std::mutex> lock(m_watchMutex);
        m_watchQuit = true;
    }
    m_watchCv.notify_all();
    // Either thread may not have been started, the watcher for instance when no program folder is
    // set, and joining a thread object without a thread throws.
    if (m_executor.joinable())
        m_executor.join();
    if (m_watcher.joinable())
        m_watcher.join();
}

// Returns the board to its power-on state, for the constructor and for Unplug. Presence, input
// levels, simulated faults, axis positions and the record are not touched, so they outlive an
// unplug.
void CSimBoard::ResetBoardState()
{
    m_downloads = BoardDownloads{};
    // A fresh BoardDownloads has all motor values at zero. Without this loop the work space would
    // be 0 and MoveAxis would hold X, Y and Z at 0.
    for (int axis = 0; axis < 4; ++axis)
        m_downloads.motors[static_cast<std::size_t>(axis)] = DefaultMotor(axis);
    m_open = false;
    m_firmwareLoaded = false;
    m_laserOn = false;
    m_startLatched = false;
    m_stopLatched = false;
    // Goes through SetOutputsLocked instead of a bare assignment, so the fall to 0 also reaches
    // the output history and the record file.
    if (m_outputs != 0)
        SetOutputsLocked(0, Now());
}

// With a virtual clock the calling thread does the pending work itself through Pump; otherwise
// threads waiting on m_cv are woken. Callers hold m_mutex.
void CSimBoard::Notify()
{
    if (m_clock.GetMode() == CSimClock::Mode::Virtual)
        Pump(Now());
    else
        m_cv.notify_all();
}

// ---------------------------------------------------------------------------------------------
// Record

void CSimBoard::RecordCall(const char* name, std::string args, std::string result)
{
    // Works on m_calls without locking, so the caller must already hold m_mutex. The entry is
    // stamped with the time of recording, which is after the call has done its work.
    if (m_calls.size() >= kMaxCalls)
        m_calls.pop_front();
    m_calls.push_back(BoardCallRecord{name, std::move(args), std::move(result), Now()});
}

// Records the refusal with its reason and returns false, so that a bool method can refuse in one
// statement with return Fail(...).
bool CSimBoard::Fail(const char* name, std::string args, const char* why)
{
    RecordCall(name, std::move(args), std::string("failed: ") + why);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Connection

int CSimBoard::OpenUSB_Board(int device, int reserved)
{
    Lock lock(m_mutex);
    std::string args = Join({double(device), double(reserved)});
    if (!m_present) {
        RecordCall("OpenUSB_Board", args, "-1");
        return -1;
    }
    // Opening an open board succeeds again. Nothing is reset here: downloads made before a close
    // are still in effect after the next open, while an unplug wipes them.
    m_open = true;
    RecordCall("OpenUSB_Board", args, "0");
    return 0;
}

void CSimBoard::CloseUSB_Board()
{
    Lock lock(m_mutex);
    // The list is ended while the board still counts as open, before m_open is cleared.
    if (m_list.open)
        EndList(true, Now());
    m_laserOn = false;
    m_open = false;
    RecordCall("CloseUSB_Board", "", "");
}

int CSimBoard::ReadUSB_BoardSN(char* buffer, int size)
{
    Lock lock(m_mutex);
    if (!Usable() || buffer == nullptr || size <= 0) {
        RecordCall("ReadUSB_BoardSN", "", "0");
        return 0;
    }
    const std::string& sn = m_settings.serial;
    // A serial of 8 characters fills a buffer of 8 with no terminator, and with a buffer of 9 the
    // terminator goes to buffer[8]. Both return 8, so callers must go by the returned length.
    const int n = std::min<int>(size, static_cast<int>(sn.size()));
    std::memcpy(buffer, sn.data(), static_cast<std::size_t>(n));
    if (n < size)
        buffer[n] = '\0';
    RecordCall("ReadUSB_BoardSN", "", std::to_string(n));
    return n;
}

bool CSimBoard::LoadFPGA_FirmwareProgram(const std::string& programFolder)
{
    Lock lock(m_mutex);
    if (!Usable())
        return Fail("LoadFPGA_FirmwareProgram", programFolder, "not connected");
    // A failed load also withdraws an earlier successful one, so IsFirmwareLoaded reports the
    // outcome of the latest attempt on a connected board.
    if (m_firmwareFails) {
        m_firmwareLoaded = false;
        return Fail("LoadFPGA_FirmwareProgram", programFolder, "firmware load failed");
    }
    m_firmwareLoaded = true;
    RecordCall("LoadFPGA_FirmwareProgram", programFolder, "1");
    return true;
}

bool CSimBoard::GetFPGA_FirmwareVersion(char* buffer, int size)
{
    Lock lock(m_mutex);
    if (!Usable() || buffer == nullptr || size <= 0)
        return Fail("GetFPGA_FirmwareVersion", "", "not connected");
    const std::string& fw = m_settings.firmware;
    // size is at least 1 here, so the subtraction cannot wrap. One byte is kept for the
    // terminator: a version of 6 characters in a buffer of 4 gives 3 characters and the zero, and
    // the call still succeeds.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size) - 1, fw.size());
    std::memcpy(buffer, fw.data(), n);
    buffer[n] = '\0';
    RecordCall("GetFPGA_FirmwareVersion", "", std::string(buffer));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Downloads

#define SIM_REQUIRE_USABLE(name, args)                                                                       \
    if (!Usable())                                                                                           \
        return Fail(name, args, "not connected");

// The setters that follow keep one order: lock, write the arguments as text, refuse an unusable
// board, refuse bad values, store, record. The text comes first so that a refused call is recorded
// with its arguments, and storing comes after the checks so that a refusal leaves the old settings
// whole.
bool CSimBoard::SetSystemParameters(double fieldX, double fieldY, double value1, double value2, bool flag1,
                                    bool flag2, bool flag3, int reserved)
{
    Lock lock(m_mutex);
    std::string args =
        Join({fieldX, fieldY, value1, value2, double(flag1), double(flag2), double(flag3), double(reserved)});
    // The macro returns from the method when the board is not usable. The field sizes are then
    // tested as !(x > 0.0) because a NaN makes each comparison false; x <= 0.0 would let it
    // through.
    SIM_REQUIRE_USABLE("SetSystemParameters", args)
    if (!(fieldX > 0.0) || !(fieldY > 0.0) || !Finite(fieldX) || !Finite(fieldY) || !Finite(value1) ||
        !Finite(value2))
        return Fail("SetSystemParameters", args, "bad argument");
    BoardDownloads& d = m_downloads;
    d.fieldX = fieldX;
    d.fieldY = fieldY;
    d.systemValue1 = value1;
    d.systemValue2 = value2;
    d.systemFlags[0] = flag1;
    d.systemFlags[1] = flag2;
    d.systemFlags[2] = flag3;
    d.systemReserved = reserved;
    d.systemSet = true;
    RecordCall("SetSystemParameters", args, "1");
    return true;
}

bool CSimBoard::SetEdgeEnergy(int enable, double value)
{
    Lock lock(m_mutex);
    std::string args = Join({double(enable), value});
    SIM_REQUIRE_USABLE("SetEdgeEnergy", args)
    if (!Finite(value))
        return Fail("SetEdgeEnergy", args, "bad argument");
    m_downloads.edgeEnergyEnable = enable;
    m_downloads.edgeEnergy = value;
    RecordCall("SetEdgeEnergy", args, "1");
    return true;
}

bool CSimBoard::SetScanAngle(int enable, double angle)
{
    Lock lock(m_mutex);
    std::string args = Join({double(enable), angle});
    SIM_REQUIRE_USABLE("SetScanAngle", args)
    if (!Finite(angle))
        return Fail("SetScanAngle", args, "bad argument");
    m_downloads.scanAngleEnable = enable;
    m_downloads.scanAngle = angle;
    RecordCall("SetScanAngle", args, "1");
    return true;
}

bool CSimBoard::SetCorrectParameters_0(const std::array<double, 9>& values)
{
    Lock lock(m_mutex);
    std::string args;
    for (double v : values)
        args += (args.empty() ? "" : " ") + Num(v);
    SIM_REQUIRE_USABLE("SetCorrectParameters_0", args)
    if (!std::all_of(values.begin(), values.end(), Finite))
        return Fail("SetCorrectParameters_0", args, "bad argument");
    m_downloads.correction0 = values;
    m_downloads.correction0Set = true;
    RecordCall("SetCorrectParameters_0", args, "1");
    return true;
}

bool CSimBoard::SetCorrectParameters_1(double factor1, double factor2, double factor3,
                                       const std::string& correctionFile)
{
    Lock lock(m_mutex);
    std::string args = Join({factor1, factor2, factor3}) + " " + correctionFile;
    SIM_REQUIRE_USABLE("SetCorrectParameters_1", args)
    if (!Finite(factor1) || !Finite(factor2) || !Finite(factor3))
        return Fail("SetCorrectParameters_1", args, "bad argument");
    m_downloads.correction1[0] = factor1;
    m_downloads.correction1[1] = factor2;
    m_downloads.correction1[2] = factor3;
    // Only the name is stored. The file is neither opened nor checked here, so success says
    // nothing about its contents.
    m_downloads.correctionFile = correctionFile;
    m_downloads.correction1Set = true;
    RecordCall("SetCorrectParameters_1", args, "1");
    return true;
}

bool CSimBoard::SetStepMotorLimitDirect(int limitWord)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(limitWord);
    // Two bits for each of the four axes make one byte, hence the bound of 0xFF. Each pair holds
    // the limit direction plus 1, so direction 0 on all four axes gives 0x55.
    SIM_REQUIRE_USABLE("SetStepMotorLimitDirect", args)
    if (limitWord < 0 || limitWord > 0xFF)
        return Fail("SetStepMotorLimitDirect", args, "bad argument");
    m_downloads.motorLimitWord = limitWord;
    RecordCall("SetStepMotorLimitDirect", args, "1");
    return true;
}

bool CSimBoard::SetStepMotorParameters(int axis, const std::array<float, MotorValueCount>& values)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(axis);
    for (float v : values)
        args += " " + Num(v);
    SIM_REQUIRE_USABLE("SetStepMotorParameters", args)
    if (axis < 0 || axis > 3 ||
        !std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); }))
        return Fail("SetStepMotorParameters", args, "bad argument");
    // A move already under way keeps its target and speed, which MoveAxis copied when it began.
    // New speeds count from the next move, but the limit status compares with the new work space
    // at once.
    m_downloads.motors[static_cast<std::size_t>(axis)] = values;
    RecordCall("SetStepMotorParameters", args, "1");
    return true;
}

bool CSimBoard::SetLaserMode(int laserType, int enable, float value1, float value2)
{
    Lock lock(m_mutex);
    std::string args = Join({double(laserType), double(enable), value1, value2});
    SIM_REQUIRE_USABLE("SetLaserMode", args)
    if (laserType < 0 || laserType > 3 || !Finite(value1) || !Finite(value2))
        return Fail("SetLaserMode", args, "bad argument");
    m_downloads.laserType = laserType;
    m_downloads.preionizationEnable = enable;
    m_downloads.preionization[0] = value1;
    m_downloads.preionization[1] = value2;
    RecordCall("SetLaserMode", args, "1");
    return true;
}

bool CSimBoard::SPI_SimmerCurrent(double current)
{
    Lock lock(m_mutex);
    std::string args = Num(current);
    SIM_REQUIRE_USABLE("SPI_SimmerCurrent", args)
    if (!Finite(current))
        return Fail("SPI_SimmerCurrent", args, "bad argument");
    m_downloads.simmerCurrent = current;
    RecordCall("SPI_SimmerCurrent", args, "1");
    return true;
}

bool CSimBoard::SPI_ModeSelect(int mode)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(mode);
    SIM_REQUIRE_USABLE("SPI_ModeSelect", args)
    m_downloads.spiMode = mode;
    RecordCall("SPI_ModeSelect", args, "1");
    return true;
}

bool CSimBoard::SPI_WaveForm(int waveform)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(waveform);
    SIM_REQUIRE_USABLE("SPI_WaveForm", args)
    m_downloads.spiWaveform = waveform;
    RecordCall("SPI_WaveForm", args, "1");
    return true;
}

bool CSimBoard::SetDelayPA_MO(float delay)
{
    Lock lock(m_mutex);
    std::string args = Num(delay);
    SIM_REQUIRE_USABLE("SetDelayPA_MO", args)
    if (!std::isfinite(delay))
        return Fail("SetDelayPA_MO", args, "bad argument");
    m_downloads.paMoDelay = delay;
    RecordCall("SetDelayPA_MO", args, "1");
    return true;
}

bool CSimBoard::SetMarkParameter(int pen, int mode, int bitmapFlag, const BoardPenParameters& v)
{
    Lock lock(m_mutex);
    // One array serves both the recorded text and the finite check, in the order of the struct. A
    // field added to BoardPenParameters must be added here too, or it will be stored unchecked and
    // missing from the record.
    const float all[] = {
        v.markSpeed,     v.jumpSpeed,         v.jumpDelay,       v.cornerDelay, v.laserOnDelay,
        v.laserOffDelay, v.cornerSuppression, v.frequency,       v.current,     v.firstPulseSuppression,
        v.pulseWidth,    v.firstPulseWidth,   v.suppressionStep, v.dotSpacing};
    std::string args = std::to_string(pen) + " " + std::to_string(mode) + " " + std::to_string(bitmapFlag);
    for (float f : all)
        args += " " + Num(f);
    SIM_REQUIRE_USABLE("SetMarkParameter", args)
    if (pen < 0 || pen > 255 ||
        !std::all_of(std::begin(all), std::end(all), [](float f) { return std::isfinite(f); }))
        return Fail("SetMarkParameter", args, "bad argument");
    // Only the pending table changes here, so pens in effect keep their old values if the caller
    // stops halfway through sending a set.
    BoardPenRecord& rec = m_downloads.pendingPens[static_cast<std::size_t>(pen)];
    rec.mode = mode;
    rec.bitmapFlag = bitmapFlag;
    rec.values = v;
    rec.set = true;
    RecordCall("SetMarkParameter", args, "1");
    return true;
}

bool CSimBoard::DownloadMarkParameters()
{
    Lock lock(m_mutex);
    SIM_REQUIRE_USABLE("DownloadMarkParameters", "")
    m_downloads.pens = m_downloads.pendingPens;
    // The copy above takes all 256 slots and leaves the pending table filled. After changing only
    // pen 3, the next download still carries the earlier values of the others.
    ++m_downloads.markParameterDownloads;
    RecordCall("DownloadMarkParameters", "", "1");
    return true;
}

bool CSimBoard::SetFirstMarkParameter(int pen)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(pen);
    SIM_REQUIRE_USABLE("SetFirstMarkParameter", args)
    if (pen < 0 || pen > 255)
        return Fail("SetFirstMarkParameter", args, "bad argument");
    m_downloads.firstPen = pen;
    RecordCall("SetFirstMarkParameter", args, "1");
    return true;
}

bool CSimBoard::Set3DZParameters(const double* offsets, int count, double height)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(count) + " " + Num(height);
    // count is bounded before it is used as a pointer distance below. A null pointer passes only
    // with count 0, which stores an empty list and so clears earlier offsets.
    SIM_REQUIRE_USABLE("Set3DZParameters", args)
    if (count < 0 || count > 4096 || (count > 0 && offsets == nullptr) || !Finite(height))
        return Fail("Set3DZParameters", args, "bad argument");
    // Copied into a local vector and checked there, so one offset that is not finite refuses the
    // call and the previous offsets remain.
    std::vector<double> values(offsets, offsets + count);
    if (!std::all_of(values.begin(), values.end(), Finite))
        return Fail("Set3DZParameters", args, "bad argument");
    m_downloads.zOffsets = std::move(values);
    m_downloads.zHeight = height;
    RecordCall("Set3DZParameters", args, "1");
    return true;
}

bool CSimBoard::Set3DXYRatio(double xRatio, double yRatio)
{
    Lock lock(m_mutex);
    std::string args = Join({xRatio, yRatio});
    SIM_REQUIRE_USABLE("Set3DXYRatio", args)
    if (!Finite(xRatio) || !Finite(yRatio))
        return Fail("Set3DXYRatio", args, "bad argument");
    m_downloads.xyRatio[0] = xRatio;
    m_downloads.xyRatio[1] = yRatio;
    RecordCall("Set3DXYRatio", args, "1");
    return true;
}

bool CSimBoard::SetOverallMarkCounts(int count)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(count);
    SIM_REQUIRE_USABLE("SetOverallMarkCounts", args)
    if (count < 0)
        return Fail("SetOverallMarkCounts", args, "bad argument");
    m_downloads.overallCounts = count;
    RecordCall("SetOverallMarkCounts", args, "1");
    return true;
}

bool CSimBoard::AdjustEnergy(int enable, double value1, double value2)
{
    Lock lock(m_mutex);
    std::string args = Join({double(enable), value1, value2});
    SIM_REQUIRE_USABLE("AdjustEnergy", args)
    if (!Finite(value1) || !Finite(value2))
        return Fail("AdjustEnergy", args, "bad argument");
    m_downloads.adjustEnergyEnable = enable;
    m_downloads.adjustEnergy[0] = value1;
    m_downloads.adjustEnergy[1] = value2;
    RecordCall("AdjustEnergy", args, "1");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Inputs and outputs

void CSimBoard::SetOutputsLocked(std::uint8_t value, std::int64_t at)
{
    // Writing the level that is already there leaves no trace, so the history and the OUT lines
    // hold real changes only. Needs m_mutex held by the caller.
    if (value == m_outputs)
        return;
    m_outputs = value;
    if (m_outputHistory.size() >= kMaxOutputChanges)
        m_outputHistory.pop_front();
    m_outputHistory.push_back(BoardOutputChange{at, value});
    WriteLine("OUT " + std::to_string(value));
    // A script watching the file waits for Busy and End: they reach it at once, not with the
    // next list.
    FlushRecord();
}

bool CSimBoard::GetLaserAndScannerStatus(int* laser, int* scanner)
{
    Lock lock(m_mutex);
    if (!Usable())
        return Fail("GetLaserAndScannerStatus", "", "not connected");
    // Tested before the pointers are written, so the caller's variables keep their old contents
    // when the status cannot be read.
    if (m_statusUnreadable)
        return Fail("GetLaserAndScannerStatus", "", "status not readable");
    // The two devices count in opposite senses: a ready laser reads 2 and a faulty one 0, while a
    // ready scanner reads 0 and a faulty one 1. Either pointer may be null if only the other value
    // is wanted.
    const int l = m_laserFault ? 0 : 2;
    const int s = m_scannerFault ? 1 : 0;
    if (laser)
        *laser = l;
    if (scanner)
        *scanner = s;
    RecordCall("GetLaserAndScannerStatus", "", std::to_string(l) + " " + std::to_string(s));
    return true;
}

bool CSimBoard::GetOutputPortState(std::uint8_t* state)
{
    Lock lock(m_mutex);
    if (!Usable() || state == nullptr)
        return Fail("GetOutputPortState", "", "not connected");
    *state = m_outputs;
    RecordCall("GetOutputPortState", "", std::to_string(m_outputs));
    return true;
}

// Replaces all eight bits. Code that owns only some of them should use UpdateOutputPortBits, or it
// overwrites the bits of other threads.
bool CSimBoard::Write_IO_Port(std::uint8_t value)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(value);
    SIM_REQUIRE_USABLE("Write_IO_Port", args)
    SetOutputsLocked(value, Now());
    RecordCall("Write_IO_Port", args, "1");
    return true;
}

int CSimBoard::UpdateOutputPortBits(std::uint8_t keep, std::uint8_t set, std::uint8_t clear)
{
    Lock lock(m_mutex);
    std::string args = Join({double(keep), double(set), double(clear)});
    if (!Usable()) {
        Fail("UpdateOutputPortBits", args, "not connected");
        return -1;
    }
    // Clear is applied last and wins over set. With outputs 5, keep 0xFE, set 2 and clear 4: 5 &
    // 0xFE is 4, with 2 added 6, without 4 it is 2. The arithmetic is done in int, so the cast
    // cuts it back to one byte, and the result of 0 to 255 cannot be mistaken for the -1 of a
    // failure.
    const auto value = static_cast<std::uint8_t>(((m_outputs & keep) | set) & ~clear);
    SetOutputsLocked(value, Now());
    RecordCall("UpdateOutputPortBits", args, std::to_string(value));
    return value;
}

bool CSimBoard::GetExternalStartStopSignal(int* start, int* stop)
{
    Lock lock(m_mutex);
    if (!Usable())
        return Fail("GetExternalStartStopSignal", "", "not connected");
    // Reading does not clear the latch: a press is reported on each poll until
    // ResetStartStopSignal, which clears start and stop together.
    if (start)
        *start = m_startLatched ? 0 : 1;
    if (stop)
        *stop = m_stopLatched ? 0 : 1;
    // Polled every 10 ms by the listen thread: only signals are worth a record entry.
    if (m_startLatched || m_stopLatched)
        RecordCall("GetExternalStartStopSignal", "",
                   std::string(m_startLatched ? "start" : "") + (m_stopLatched ? " stop" : ""));
    return true;
}

bool CSimBoard::ResetStartStopSignal()
{
    Lock lock(m_mutex);
    SIM_REQUIRE_USABLE("ResetStartStopSignal", "")
    m_startLatched = false;
    m_stopLatched = false;
    RecordCall("ResetStartStopSignal", "", "1");
    return true;
}

bool CSimBoard::LaserSignalOn()
{
    Lock lock(m_mutex);
    SIM_REQUIRE_USABLE("LaserSignalOn", "")
    m_laserOn = true;
    RecordCall("LaserSignalOn", "", "1");
    WriteLineNow("LASER ON");
    return true;
}

bool CSimBoard::LaserSignalOff()
{
    Lock lock(m_mutex);
    SIM_REQUIRE_USABLE("LaserSignalOff", "")
    m_laserOn = false;
    RecordCall("LaserSignalOff", "", "1");
    WriteLineNow("LASER OFF");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Stepper axes: each axis moves from 'from' towards 'to' at 'speed' since 'since'; positions are
// worked out from the clock when asked, so immediate moves need no thread of their own.

double CSimBoard::AxisAt(int axis, std::int64_t now) const
{
    // Example: from 10 to 40 at 20 mm/s, asked 0.5 s after the start, gives 10 travelled and
    // position 20; from 1.5 s on it gives 40.
    const Axis& a = m_axes[static_cast<std::size_t>(axis)];
    const double distance = std::fabs(a.to - a.from);
    if (distance <= 0.0)
        return a.to;
    // Elapsed time is in nanoseconds, hence 1e-9. A time before the start counts as zero, which
    // leaves the axis at its starting point instead of moving it backwards.
    const double travelled = a.speed * static_cast<double>(std::max<std::int64_t>(0, now - a.since)) * 1e-9;
    // Returns the stored target itself, not a sum that could differ by rounding. The moving test
    // in AxisFlags compares for exact equality and relies on this.
    if (travelled >= distance)
        return a.to;
    return a.from + (a.to > a.from ? travelled : -travelled);
}

void CSimBoard::MoveAxis(int axis, double target, double speed, std::int64_t now)
{
    Axis& a = m_axes[static_cast<std::size_t>(axis)];
    // Must come before the other fields change, because AxisAt works from them. A move given
    // during another one thus starts where the axis is now, without a jump.
    a.from = AxisAt(axis, now);
    if (axis < 3) {
        // The lower bound of 0 is needed because std::clamp requires its limits in order, and a
        // negative work space would break that. With a travel of 100, a target of 120 becomes 100.
        // R is not clamped and may turn past 360.
        const double travel =
            std::max(0.0, double(m_downloads.motors[static_cast<std::size_t>(axis)][MotorWorkSpace]));
        target = std::clamp(target, 0.0, travel);
    }
    a.to = target;
    // With a speed of 0 the axis would not arrive and its status would report motion forever, so 1
    // is used instead.
    a.speed = speed > 0.0 ? speed : 1.0;
    a.since = now;
}

namespace {
const char* const kAxisLetters[4] = {"X", "Y", "Z", "R"};
} // namespace

bool CSimBoard::Home(int axis, int speed, const char* name)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(speed);
    SIM_REQUIRE_USABLE(name, args)
    double v = speed > 0 ? double(speed)
                         : double(m_downloads.motors[static_cast<std::size_t>(axis)][MotorHomeSpeed]);
    // Only starts the move and returns; arrival shows in the home and motion status. From 50 mm at
    // 20 mm/s the axis arrives after 2.5 s.
    MoveAxis(axis, 0.0, v, Now());
    // The home switch zeroes the counter as the axis arrives.
    m_axes[static_cast<std::size_t>(axis)].counterOffset = 0.0;
    RecordCall(name, args, "1");
    WriteLineNow(std::string("HOME ") + kAxisLetters[axis]);
    return true;
}

bool CSimBoard::StopAxis(int axis, const char* name)
{
    Lock lock(m_mutex);
    SIM_REQUIRE_USABLE(name, "")
    Axis& a = m_axes[static_cast<std::size_t>(axis)];
    const double here = AxisAt(axis, Now());
    // Equal ends make the distance zero, so AxisAt returns this point whatever the speed or time.
    // The position has to be read before the ends are overwritten.
    a.from = a.to = here;
    RecordCall(name, "", "1");
    WriteLineNow(std::string("STOP ") + kAxisLetters[axis]);
    return true;
}

bool CSimBoard::ReturnHome_X(int speed)
{
    return Home(0, speed, "ReturnHome_X");
}
bool CSimBoard::ReturnHome_Y(int speed)
{
    return Home(1, speed, "ReturnHome_Y");
}
bool CSimBoard::ReturnHome_Z(int speed)
{
    return Home(2, speed, "ReturnHome_Z");
}
bool CSimBoard::StopStepMotor_X()
{
    return StopAxis(0, "StopStepMotor_X");
}
bool CSimBoard::StopStepMotor_Y()
{
    return StopAxis(1, "StopStepMotor_Y");
}
bool CSimBoard::StopStepMotor_Z()
{
    return StopAxis(2, "StopStepMotor_Z");
}

// Shared by the three status calls: which is 0 for home, 1 for limit and 2 for moving. It checks
// nothing itself, so the caller must hold the lock and have found the board usable.
bool CSimBoard::AxisFlags(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r, int which)
{
    std::uint8_t* out[4] = {x, y, z, r};
    // One time for the four axes, so that their flags describe the same moment.
    const std::int64_t now = Now();
    std::string result;
    for (int axis = 0; axis < 4; ++axis) {
        const double pos = AxisAt(axis, now);
        const double travel = m_downloads.motors[static_cast<std::size_t>(axis)][MotorWorkSpace];
        bool flag = false;
        // Home and limit allow 1e-9 for rounding. R has no limit switch here, so its limit flag
        // stays 0 however far it turns.
        if (which == 0)
            flag = std::fabs(pos) < 1e-9;
        else if (which == 1)
            flag = axis < 3 && pos >= travel - 1e-9;
        else
            flag = pos != m_axes[static_cast<std::size_t>(axis)].to;
        if (out[axis])
            *out[axis] = flag ? 1 : 0;
        result += flag ? '1' : '0';
    }
    // The order must match the values of which. The recorded result has one digit per axis in the
    // order X, Y, Z, R: 0010 means that only Z has the flag.
    static const char* names[] = {"GetStepMotorHomeStatus", "GetStepMotorLimitStatus", "GetStepMotorStatus"};
    RecordCall(names[which], "", result);
    return true;
}

bool CSimBoard::GetStepMotorHomeStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r)
{
    Lock lock(m_mutex);
    SIM_REQUIRE_USABLE("GetStepMotorHomeStatus", "")
    return AxisFlags(x, y, z, r, 0);
}

bool CSimBoard::GetStepMotorLimitStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r)
{
    Lock lock(m_mutex);
    SIM_REQUIRE_USABLE("GetStepMotorLimitStatus", "")
    return AxisFlags(x, y, z, r, 1);
}

bool CSimBoard::GetStepMotorStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r)
{
    Lock lock(m_mutex);
    SIM_REQUIRE_USABLE("GetStepMotorStatus", "")
    return AxisFlags(x, y, z, r, 2);
}

bool CSimBoard::GetStepMotorPosition(int axis, float* position)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(axis);
    SIM_REQUIRE_USABLE("GetStepMotorPosition", args)
    if (axis < 0 || axis > 3 || position == nullptr)
        return Fail("GetStepMotorPosition", args, "bad argument");
    // The counter is the position less the offset: zeroed at 30, an axis standing at 45 reads 15.
    const double value = AxisAt(axis, Now()) - m_axes[static_cast<std::size_t>(axis)].counterOffset;
    *position = static_cast<float>(value);
    RecordCall("GetStepMotorPosition", args, Num(value));
    return true;
}

bool CSimBoard::StartStepMotor_Z(float distance, int speed, int startSpeed, int speedUpTime)
{
    Lock lock(m_mutex);
    std::string args = Join({distance, double(speed), double(startSpeed), double(speedUpTime)});
    SIM_REQUIRE_USABLE("StartStepMotor_Z", args)
    if (!std::isfinite(distance))
        return Fail("StartStepMotor_Z", args, "bad argument");
    const auto& motor = m_downloads.motors[2];
    // The speed arrives in pulses per second: 5000 at 1000 pulses per mm is 5 mm/s. The fallback
    // keeps a pulse value of 0 from causing a division by zero. A speed of 0 or less takes the
    // running speed of the axis.
    const double pulses = motor[MotorPulsesPerUnit] > 0.0f ? motor[MotorPulsesPerUnit] : 1000.0;
    const double v = speed > 0 ? speed / pulses : double(motor[MotorSpeed]);
    const std::int64_t now = Now();
    // The distance counts from the present position, not from the target of a move under way. If Z
    // has reached 5 on its way to 10, a further 10 leads to 15, not 20. The same now is used for
    // both steps so that they agree on where the axis is.
    MoveAxis(2, AxisAt(2, now) + distance, v, now);
    RecordCall("StartStepMotor_Z", args, "1");
    return true;
}

bool CSimBoard::StepMotorZeroCounter(int axis)
{
    Lock lock(m_mutex);
    std::string args = std::to_string(axis);
    SIM_REQUIRE_USABLE("StepMotorZeroCounter", args)
    if (axis < 0 || axis > 3)
        return Fail("StepMotorZeroCounter", args, "bad argument");
    // Moves only the zero of the counter. Home, limit and the clamping of moves go on using the
    // position measured from home.
    m_axes[static_cast<std::size_t>(axis)].counterOffset = AxisAt(axis, Now());
    RecordCall("StepMotorZeroCounter", args, "1");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Events and the outside world

int CSimBoard::SubscribeDeviceEvents(DeviceHandler handler)
{
    std::lock_guard<std::mutex> lock(m_handlersMutex);
    // Ids only count up, so a late Unsubscribe with an old id cannot remove a newer handler.
    const int id = m_nextHandler++;
    m_handlers.emplace(id, std::move(handler));
    return id;
}

void CSimBoard::UnsubscribeDeviceEvents(int id)
{
    std::lock_guard<std::mutex> lock(m_handlersMutex);
    m_handlers.erase(id);
}

void CSimBoard::RaiseEvent(BoardDeviceEvent event)
{
    // Handlers are copied under the lock and called after it is released, so a handler may itself
    // subscribe or unsubscribe. One removed on another thread meanwhile can still be called from
    // this copy. Empty handlers are skipped, as calling one throws.
    std::vector<DeviceHandler> handlers;
    {
        std::lock_guard<std::mutex> lock(m_handlersMutex);
        for (auto& [id, handler] : m_handlers)
            handlers.push_back(handler);
    }
    for (auto& handler : handlers)
        if (handler)
            handler(event);
}

void CSimBoard::Plug()
{
    {
        // The inner block releases the board's lock before the event is raised, so a handler can
        // call the board. Plugging in a board that is already present raises no event. The new
        // board still has to be opened.
        Lock lock(m_mutex);
        if (m_present)
            return;
        m_present = true;
        RecordCall("<plug>", "", "");
    }
    RaiseEvent(BoardDeviceEvent::Arrival);
}

void CSimBoard::Unplug()
{
    {
        Lock lock(m_mutex);
        if (!m_present)
            return;
        // Comes before the reset, so the list ends while the downloads it ran with are still
        // there.
        if (m_list.open)
            EndList(true, Now());
        m_present = false;
        ResetBoardState();
        RecordCall("<unplug>", "", "");
        // Lets whatever executes or waits on a list notice that it has ended. This needs the lock,
        // while the event below must be raised without it.
        Notify();
    }
    RaiseEvent(BoardDeviceEvent::Removal);
}

void CSimBoard::SetFirmwareLoadFails(bool fails)
{
    Lock lock(m_mutex);
    // Takes effect at the next load; firmware already loaded stays loaded.
    m_firmwareFails = fails;
}

void CSimBoard::PressStart()
{
    Lock lock(m_mutex);
    // Depends on the board being plugged in, not on its being open, so a press before
    // OpenUSB_Board is still waiting afterwards. Unplugging discards it.
    if (m_present)
        m_startLatched = true;
}

void CSimBoard::PressStop()
{
    Lock lock(m_mutex);
    if (m_present)
        m_stopLatched = true;
}

void CSimBoard::SetInput(int input, bool on)
{
    // Inputs are numbered from 1, so input 3 is bit 2 with value 4. Other numbers are ignored,
    // which also keeps the shift within the byte.
    if (input < 1 || input > 8)
        return;
    Lock lock(m_mutex);
    const auto bit = static_cast<std::uint8_t>(1u << (input - 1));
    m_inputs = static_cast<std::uint8_t>(on ? (m_inputs | bit) : (m_inputs & ~bit));
    // A list held up by InputCommand may be able to continue with the new levels.
    Notify();
}

void CSimBoard::SetLaserFault(bool fault)
{
    Lock lock(m_mutex);
    m_laserFault = fault;
}

void CSimBoard::SetScannerFault(bool fault)
{
    Lock lock(m_mutex);
    m_scannerFault = fault;
}

void CSimBoard::SetStatusUnreadable(bool unreadable)
{
    Lock lock(m_mutex);
    m_statusUnreadable = unreadable;
}

void CSimBoard::AdvanceClock(double milliseconds)
{
    Lock lock(m_mutex);
    // Does nothing on a clock that runs by itself. The negated comparison also rejects NaN, which
    // could not be converted to nanoseconds.
    if (m_clock.GetMode() != CSimClock::Mode::Virtual || !(milliseconds > 0.0))
        return;
    // 2.5 ms becomes 2500000 ns. Pump then handles what has fallen due by the new time on this
    // thread, before the call returns.
    m_clock.AdvanceTo(Now() + std::llround(milliseconds * 1e6));
    Pump(Now());
}

std::int64_t CSimBoard::NowNs() const
{
    Lock lock(m_mutex);
    return Now();
}

std::vector<BoardCallRecord> CSimBoard::Calls() const
{
    Lock lock(m_mutex);
    // A copy made under the lock, so the caller can go through it at leisure while other threads
    // add calls.
    return {m_calls.begin(), m_calls.end()};
}

std::vector<BoardListRecord> CSimBoard::Lists() const
{
    Lock lock(m_mutex);
    return {m_lists.begin(), m_lists.end()};
}

void CSimBoard::ClearRecords()
{
    Lock lock(m_mutex);
    // The open list stays: the board may still be executing it.
    while (m_lists.size() > 1 || (!m_lists.empty() && m_lists.front().ended))
        m_lists.pop_front();
    // The output history is not cleared, so OutputHistory still reaches back to before this call.
    m_calls.clear();
}

std::vector<BoardOutputChange> CSimBoard::OutputHistory() const
{
    Lock lock(m_mutex);
    return {m_outputHistory.begin(), m_outputHistory.end()};
}

BoardDownloads CSimBoard::Downloads() const
{
    Lock lock(m_mutex);
    return m_downloads;
}

std::uint8_t CSimBoard::Outputs() const
{
    Lock lock(m_mutex);
    return m_outputs;
}

bool CSimBoard::IsPresent() const
{
    Lock lock(m_mutex);
    return m_present;
}

bool CSimBoard::IsOpen() const
{
    Lock lock(m_mutex);
    return m_open && m_present;
}

bool CSimBoard::IsLaserSignalOn() const
{
    Lock lock(m_mutex);
    return m_laserOn;
}

bool CSimBoard::IsFirmwareLoaded() const
{
    Lock lock(m_mutex);
    return m_firmwareLoaded;
}

void CSimBoard::ScannerPosition(double& x, double& y) const
{
    Lock lock(m_mutex);
    // Both coordinates are read under one lock and so belong to the same moment.
    x = m_scanX;
    y = m_scanY;
}

double CSimBoard::AxisPosition(int axis) const
{
    // An unknown axis gives 0.0, the same as an axis at home. The result below is measured from
    // home and ignores the counter offset, unlike GetStepMotorPosition.
    if (axis < 0 || axis > 3)
        return 0.0;
    Lock lock(m_mutex);
    return AxisAt(axis, Now());
}
