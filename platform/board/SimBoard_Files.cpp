// The simulated board: its settings file, the record file, the picture and the control file.
#include "FileWrite.h"
#include "IniStore.h"
#include "LogFile.h"
#include "SimBoard.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {
// Connects the simulated board to the disk in both directions. Settings come from an ini file, and
// the cleaned values are written back. Record lines gather in m_recordPending and reach the file
// in blocks through FlushRecord, which also reports failed appends; a picture is built whole in
// memory from one list record and then written. In the other direction, a polling loop picks up
// bytes appended to the control file and passes complete lines to ExecuteControlLine, which calls
// the board's public methods. The record helpers take no lock themselves: their callers hold
// m_mutex, while the polling loop uses m_watchMutex for its quit flag.
constexpr const char* kSection = "SimBoard";
constexpr const char* kDefaultSerial = "SIM0000001";

// An empty folder yields the bare name, so the path is then relative to the current directory. A
// slash is added only when the folder lacks one.
std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text made only of whitespace ends here, so the search from the back below always finds a
    // character.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}
} // namespace

// Unprintable bytes are dropped before counting to ten, so "AB", a tab and "C" give "ABC". The
// trim only decides whether anything but spaces is left; spaces around a real serial are kept in
// the result.
std::string CSimBoard::SanitizeSerial(const std::string& serial)
{
    std::string out;
    for (char c : serial)
        if (c >= 0x20 && c <= 0x7E && out.size() < 10)
            out.push_back(c);
    return Trimmed(out).empty() ? std::string(kDefaultSerial) : out;
}

CSimBoard::Settings CSimBoard::LoadSettings(const std::string& programFolder)
{
    Settings s;
    s.programFolder = programFolder;
    CIniStore ini(JoinPath(programFolder, "SimBoard.ini"));
    s.present = ini.ReadInt(kSection, "Present", 1) != 0;
    s.serial = SanitizeSerial(ini.ReadString(kSection, "Serial", kDefaultSerial));
    // Replaces a serial in the file that had to be shortened or cleaned, so that file and board
    // agree.
    ini.Write(kSection, "Serial", s.serial);
    s.firmware = ini.ReadString(kSection, "Firmware", "SIM 1.0");
    // The lower bound is 0 because 0 is a valid scale: run as fast as possible.
    s.timeScale = ini.ReadDouble(kSection, "TimeScale", 1.0, 0.0, std::numeric_limits<double>::max());
    s.recordFile = ini.ReadString(kSection, "RecordFile", "");
    s.svgFile = ini.ReadString(kSection, "SvgFile", "");
    // A failed save is only logged; the values already read are still returned and used.
    if (!ini.Save())
        g_LogFile.WriteLine(ini.Path() + ": " + ini.SaveError());
    return s;
}

std::string CSimBoard::ResolvePath(const std::string& path) const
{
    // Empty stays empty because callers use it for "no file"; absolute paths pass unchanged.
    if (path.empty() || path.front() == '/' || m_settings.programFolder.empty())
        return path;
    return JoinPath(m_settings.programFolder, path);
}

// ---------------------------------------------------------------------------------------------
// Record file

void CSimBoard::WriteLine(const std::string& line)
{
    // Without an open file nothing would empty the buffer, so nothing may be added to it.
    if (!m_recordFile.IsOpen())
        return;
    m_recordPending.append(line).push_back('\n');
    // Appending in blocks of about 64 KiB spares a file write per line. Shorter remains wait in
    // memory until someone flushes.
    if (m_recordPending.size() >= 65536)
        FlushRecord();
}

void CSimBoard::FlushRecord()
{
    if (m_recordPending.empty())
        return;
    const bool ok = m_recordFile.Append(m_recordPending);
    // Reports only the change from working to failing. m_recordFailed is reset by the next
    // successful append, after which a new failure is reported again.
    if (!ok && !m_recordFailed) {
        g_LogFile.WriteLine("Record file " + m_settings.recordFile + ": " + m_recordFile.Error());
        if (m_recordFailureHandler)
            m_recordFailureHandler(ResolvePath(m_settings.recordFile), m_recordFile.Error());
    }
    m_recordFailed = !ok;
    // Cleared after a failure too, so a disk that stays full cannot make the buffer grow without
    // end. Those lines are not tried again.
    m_recordPending.clear();
}

void CSimBoard::SetRecordFailureHandler(RecordFailureHandler handler)
{
    Lock lock(m_mutex);
    m_recordFailureHandler = std::move(handler);
    // Opening may have failed before a handler existed, so that failure is delivered here. The
    // lock is held and is not recursive: a handler that calls back into a locking board method
    // would deadlock.
    if (m_recordFailureHandler && !m_settings.recordFile.empty() && !m_recordFile.IsOpen())
        m_recordFailureHandler(ResolvePath(m_settings.recordFile), m_recordFile.Error());
}

void CSimBoard::WriteLineNow(const std::string& line)
{
    WriteLine(line);
    FlushRecord();
}

void CSimBoard::WriteCommandLine(const Command& c)
{
    if (!m_recordFile.IsOpen())
        return;
    if (c.kind == BoardCommandKind::Vector) {
        // The longest and most common line goes straight into the pending record.
        m_recordPending += "VECTOR ";
        m_recordPending += std::to_string(c.x.size());
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            m_recordPending.push_back(' ');
            AppendNum(m_recordPending, c.x[i]);
            m_recordPending.push_back(' ');
            AppendNum(m_recordPending, c.y[i]);
        }
        m_recordPending.push_back('\n');
        if (m_recordPending.size() >= 65536)
            FlushRecord();
        return;
    }
    std::string line;
    switch (c.kind) {
    case BoardCommandKind::Jump:
        line = "JUMP " + Num(c.x[0]) + " " + Num(c.y[0]);
        break;
    case BoardCommandKind::Vector:
        line = "VECTOR " + std::to_string(c.x.size());
        for (std::size_t i = 0; i < c.x.size(); ++i)
            line += " " + Num(c.x[i]) + " " + Num(c.y[i]);
        break;
    case BoardCommandKind::Point:
        line = "POINT " + Num(c.x[0]) + " " + Num(c.y[0]);
        break;
    case BoardCommandKind::Bitmap:
        line = "BITMAP " + std::to_string(c.x.size());
        // Records only the number of dots, not their positions or powers.
        break;
    case BoardCommandKind::Pen:
        line = "PEN " + std::to_string(c.value);
        break;
    case BoardCommandKind::Delay:
        // Dividing by 1000.0 keeps the fraction: a value of 1500 becomes 1.5.
        line = "DELAY " + Num(c.value / 1000.0);
        break;
    case BoardCommandKind::Input:
        line = "INPUT " + std::to_string(c.value);
        break;
    case BoardCommandKind::Output:
        line = "OUTPUT " + std::to_string(c.value);
        break;
    case BoardCommandKind::AxisR:
        line = "AXIS R " + Num(c.amount[0]);
        break;
    case BoardCommandKind::AxisXY:
        // One command makes two record lines; WriteLine adds only the last line break.
        line = "AXIS X " + Num(c.amount[0]) + "\nAXIS Y " + Num(c.amount[1]);
        break;
    case BoardCommandKind::AxisZ:
        line = "AXIS Z " + Num(c.amount[0]);
        break;
    }
    WriteLine(line);
}

// ---------------------------------------------------------------------------------------------
// Picture of a list: the marked paths of its first repetition in field coordinates.

void CSimBoard::WriteSvg(const BoardListRecord& list) const
{
    if (m_settings.svgFile.empty())
        return;
    const double fx = m_downloads.fieldX;
    const double fy = m_downloads.fieldY;
    const char* colour = list.preview ? "red" : "black";
    std::ostringstream out;
    // The view box puts the origin in the middle of the field: 100 by 80 gives "-50 -40 100 80".
    // SVG's y axis points down, so the group is flipped to show field coordinates with y upwards.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(fx) << "mm\" height=\"" << Num(fy)
        << "mm\" viewBox=\"" << Num(-fx / 2) << " " << Num(-fy / 2) << " " << Num(fx) << " " << Num(fy)
        << "\">\n"
        << "<rect x=\"" << Num(-fx / 2) << "\" y=\"" << Num(-fy / 2) << "\" width=\"" << Num(fx)
        << "\" height=\"" << Num(fy) << "\" fill=\"white\" stroke=\"#c0c0c0\" stroke-width=\"0.2\"/>\n"
        << "<g transform=\"scale(1,-1)\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"0.1\">\n";
    for (const BoardCommandRecord& c : list.commands) {
        if (c.repetition != 1)
            continue;
        switch (c.kind) {
        case BoardCommandKind::Vector:
        // A bitmap is drawn as a line through all its dots, whatever their power.
        case BoardCommandKind::Bitmap:
            out << "<polyline points=\"";
            for (std::size_t i = 0; i < c.x.size(); ++i)
                out << (i ? " " : "") << Num(c.x[i]) << "," << Num(c.y[i]);
            out << "\"/>\n";
            break;
        case BoardCommandKind::Point:
            out << "<circle cx=\"" << Num(c.x[0]) << "\" cy=\"" << Num(c.y[0]) << "\" r=\"0.1\" fill=\""
                << colour << "\"/>\n";
            break;
        default:
            break;
        }
    }
    out << "</g>\n</svg>\n";
    std::string error;
    if (!WriteFileAtomic(ResolvePath(m_settings.svgFile), out.str(), &error))
        g_LogFile.WriteLine("Picture file " + m_settings.svgFile + ": " + error);
}

// ---------------------------------------------------------------------------------------------
// Outside control: lines appended to "SimBoard.ctl" are carried out once, polled every 10 ms.

bool CSimBoard::ExecuteControlLine(const std::string& rawLine)
{
    std::istringstream in(Trimmed(rawLine));
    std::string word;
    in >> word;
    // Starts outside the accepted values. A word whose numbers are missing or out of range falls
    // through to false without touching the board: "input 3 1" switches input 3 on, "input 9 1" is
    // refused.
    int a = -1;
    int b = -1;
    if (word == "start")
        PressStart();
    else if (word == "stop")
        PressStop();
    else if (word == "plug")
        Plug();
    else if (word == "unplug")
        Unplug();
    else if (word == "laser-fault" && (in >> a) && (a == 0 || a == 1))
        SetLaserFault(a == 1);
    else if (word == "scanner-fault" && (in >> a) && (a == 0 || a == 1))
        SetScannerFault(a == 1);
    else if (word == "input" && (in >> a >> b) && a >= 1 && a <= 8 && (b == 0 || b == 1))
        SetInput(a, b == 1);
    else
        return false;
    return true;
}

std::uintmax_t CSimBoard::ControlFileSize() const
{
    std::error_code ec;
    const std::uintmax_t size =
        std::filesystem::file_size(JoinPath(m_settings.programFolder, "SimBoard.ctl"), ec);
    // A missing file counts as empty, so one created later is read from its beginning.
    return ec ? 0 : size;
}

void CSimBoard::WatchControlFile(std::uintmax_t offset)
{
    namespace fs = std::filesystem;
    const fs::path path = JoinPath(m_settings.programFolder, "SimBoard.ctl");
    std::error_code ec;
    std::string pending;
    std::unique_lock<std::mutex> lock(m_watchMutex);
    while (!m_watchQuit) {
        // An early wake-up does no harm: it only polls sooner, and the quit flag is checked right
        // after.
        m_watchCv.wait_for(lock, std::chrono::milliseconds(10));
        if (m_watchQuit)
            break;
        // File access and commands run unlocked, so setting m_watchQuit never has to wait for
        // them. Plugging also runs device handlers on this thread.
        lock.unlock();
        std::vector<std::string> lines;
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec) {
            // The file is gone; a new one must be read from its start, without half a line left
            // from the old one.
            offset = 0;
            pending.clear();
        } else {
            if (size < offset) {
                offset = 0; // the file was replaced or cut
                pending.clear();
            }
            if (size > offset) {
                std::ifstream file(path, std::ios::binary);
                file.seekg(static_cast<std::streamoff>(offset));
                std::string chunk(static_cast<std::size_t>(size - offset), '\0');
                file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                // The read may deliver fewer bytes than the size promised. The offset moves only
                // by what arrived, so the rest comes with the next poll.
                chunk.resize(static_cast<std::size_t>(file.gcount()));
                offset += chunk.size();
                pending += chunk;
                std::size_t nl;
                // Only finished lines are taken. "sta" in one poll and "rt" with a line break in
                // the next still make one "start".
                while ((nl = pending.find('\n')) != std::string::npos) {
                    lines.push_back(pending.substr(0, nl));
                    pending.erase(0, nl + 1);
                }
                if (pending.size() > 4096)
                    pending.clear(); // no line is that long: not ours
            }
        }
        // Runs in file order after reading is done; unknown lines are skipped, since the result is
        // not used.
        for (const std::string& line : lines)
            ExecuteControlLine(line);
        lock.lock();
    }
}
