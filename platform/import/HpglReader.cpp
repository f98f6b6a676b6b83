// HPGL: pen moves, arcs, circles and rectangles; labels, line types and device escapes are
// skipped. One curve per pen-down run; SP n selects pen n - 1.
#include "Readers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

namespace Import {

std::string AtOffset(std::size_t offset)
{
    return "at byte " + std::to_string(offset);
}
std::string AtLine(std::size_t line)
{
    return "line " + std::to_string(line);
}

namespace {

// Walks the bytes once with a shared cursor, m_i: Run reads a two-letter mnemonic, and Command
// takes its parameters and changes plotter state or emits shapes. Pen-down moves and arcs gather
// in m_run, which Flush turns into one curve; circles and rectangles go straight to m_shapes after
// a Flush, so shapes keep drawing order. The parser holds only a view and a reference, so the
// bytes and the budget must outlive it.
class HpglParser
{
public:
    HpglParser(std::string_view b, ImportBudget& budget) : m_b(b), m_budget(budget) {}

    ImShapeList Run()
    {
        while (m_i < m_b.size()) {
            m_budget.Tick(m_i, m_b.size());
            const unsigned char c = static_cast<unsigned char>(m_b[m_i]);
            // ESC is tested before the letter check, because an escape may stand wherever a
            // command could and would otherwise be rejected as an unexpected byte.
            if (c == 0x1b) {
                SkipEscape();
                continue;
            }
            if (IsSeparator(c) || c == ';' || c == 0 || c == 0x03) {
                ++m_i;
                continue;
            }
            if (!IsLetter(c))
                throw ImportFailure(ImportFault::HpglUnexpectedByte, {.m_offset = m_i, .m_number = c});
            if (m_i + 1 >= m_b.size() || !IsLetter(static_cast<unsigned char>(m_b[m_i + 1])))
                throw ImportFailure(ImportFault::HpglCommandLetters, {.m_offset = m_i});
            const char a = Upper(m_b[m_i]);
            const char b = Upper(m_b[m_i + 1]);
            const std::size_t at = m_i;
            m_i += 2;
            Command(a, b, at);
        }
        // Input may end with the pen still down, so the last open run has to be emitted here.
        Flush();
        // m_shapes is a member, so without the explicit move it would be copied. The parser is
        // spent afterwards.
        return std::move(m_shapes);
    }

private:
    static bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool IsSeparator(unsigned char c)
    {
        return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t';
    }
    static char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

    void SkipEscape()
    {
        // Device-control sequences: ESC . x ... ':' or ESC % ... letter; bounded.
        std::size_t end = std::min(m_b.size(), m_i + 256);
        std::size_t j = m_i + 1;
        if (j < end && m_b[j] == '.') {
            // ESC . X, with parameters up to ':' when digits follow.
            j += 2;
            // For ESC.M250;10: the digit after M starts the scan, which ends just past the colon.
            // Without a digit only the three bytes ESC, dot and letter are skipped.
            if (j < end && m_b[j] >= '0' && m_b[j] <= '9') {
                while (j < end && m_b[j] != ':')
                    ++j;
                ++j;
            }
            m_i = std::min(j, m_b.size());
            return;
        }
        // For ESC%-12345X the scan stops at X, and parsing resumes on the byte after it.
        while (j < end && !IsLetter(static_cast<unsigned char>(m_b[j])))
            ++j;
        m_i = j + 1;
    }

    std::size_t LineOf(std::size_t offset) const
    {
        return 1 + static_cast<std::size_t>(
                       std::count(m_b.begin(), m_b.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    }
    /// The parameter at i as written, for messages.
    std::string Word(std::size_t i) const
    {
        std::size_t e = i;
        while (e < m_b.size() && e - i < 24 && !IsSeparator(static_cast<unsigned char>(m_b[e])) &&
               m_b[e] != ';')
            ++e;
        return std::string(m_b.substr(i, e - i));
    }
    /// "nan" or "inf" (any case, signed) where a parameter stands: a letter would otherwise
    /// start the next command and the coordinate be read as missing.
    bool NotFiniteWord(std::size_t i) const
    {
        if (i < m_b.size() && (m_b[i] == '-' || m_b[i] == '+'))
            ++i;
        if (i + 3 > m_b.size())
            return false;
        const std::string w{Upper(m_b[i]), Upper(m_b[i + 1]), Upper(m_b[i + 2])};
        if (w != "NAN" && w != "INF")
            return false;
        // The word counts only if no further letter follows. In PUINFT1 the letters INF run on
        // into T, so they are read as IN followed by FT, not as infinity.
        std::size_t e = i + 3;
        if (w == "INF" && m_b.substr(e, 5).size() == 5) {
            std::string rest;
            for (char ch : m_b.substr(e, 5))
                rest += Upper(ch);
            if (rest == "INITY")
                e += 5;
        }
        return e >= m_b.size() || !IsLetter(static_cast<unsigned char>(m_b[e]));
    }

    /// The numbers after a command, up to ';' or the next letter.
    std::vector<double> Params()
    {
        std::vector<double> v;
        while (m_i < m_b.size()) {
            const unsigned char c = static_cast<unsigned char>(m_b[m_i]);
            if (IsSeparator(c)) {
                ++m_i;
                continue;
            }
            if (c == ';') {
                ++m_i;
                break;
            }
            // Must come before the letter test below, which would end the list, and before
            // from_chars, which itself accepts nan and inf.
            if (NotFiniteWord(m_i))
                throw ImportFailure(ImportFault::NotFinite, {.m_line = LineOf(m_i), .m_text = Word(m_i)});
            // The letter or ESC is left unread for Run, so PU0,0PD10,10 works without a semicolon.
            if (IsLetter(c) || c == 0x1b)
                break;
            std::size_t j = m_i;
            // from_chars takes a leading minus but not a plus, so the plus is stepped over by
            // hand.
            if (m_b[j] == '+')
                ++j;
            double value = 0;
            auto [p, ec] = std::from_chars(m_b.data() + j, m_b.data() + m_b.size(), value);
            // A value such as 1e999 is reported as not finite, separately from text that is no
            // number at all.
            if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(value)))
                throw ImportFailure(ImportFault::NotFinite, {.m_line = LineOf(m_i), .m_text = Word(m_i)});
            if (ec != std::errc())
                throw ImportFailure(ImportFault::HpglNotANumber, {.m_offset = m_i});
            m_i = static_cast<std::size_t>(p - m_b.data());
            v.push_back(value);
            if (v.size() > 1'000'000)
                throw ImportFailure(ImportFault::HpglTooManyParameters, {.m_offset = m_i});
            m_budget.Tick(m_i, m_b.size());
        }
        return v;
    }

    // Maps user units to plotter units once SC is active. m_ip is ordered x1, y1, x2, y2 but m_sc
    // is xmin, xmax, ymin, ymax. With the default m_ip and SC0,100,0,75, the point (50, 75)
    // becomes (5000, 7500). A zero span divides by 1 instead of 0.
    VX_Point User(double x, double y) const
    {
        if (!m_scaled)
            return {x, y};
        const double dx = m_sc[1] - m_sc[0], dy = m_sc[3] - m_sc[2];
        return {m_ip[0] + (x - m_sc[0]) * (m_ip[2] - m_ip[0]) / (dx == 0 ? 1 : dx),
                m_ip[1] + (y - m_sc[2]) * (m_ip[3] - m_ip[1]) / (dy == 0 ? 1 : dy)};
    }
    // Scales by the x axis alone, so a circle stays a circle even when x and y scales differ. The
    // absolute value keeps the radius positive on a mirrored axis.
    double UserLength(double r) const
    {
        if (!m_scaled)
            return r;
        const double dx = m_sc[1] - m_sc[0];
        return r * std::abs((m_ip[2] - m_ip[0]) / (dx == 0 ? 1 : dx));
    }
    // Subtracting the mapped origin removes the offset and leaves only the scale. With the default
    // m_ip and an x range of 100 to 200, 0 maps to -10000 and 10 to -9000, so a step of 10 moves
    // 1000 units.
    VX_Point Relative(double dx, double dy) const
    {
        const VX_Point o = User(0, 0), d = User(dx, dy);
        return m_pos + (d - o);
    }

    // Ends the current run. Fewer than two nodes draw nothing and are dropped; m_run is then
    // reset, since it may have been moved from.
    void Flush()
    {
        if (m_run.m_nodes.size() >= 2) {
            m_budget.AddShape();
            m_shapes.push_back(CurveShape(std::move(m_run), m_pen));
        }
        m_run = ImSegment();
    }

    // The first node is added only when something is drawn, so a bare PD leaves no shape. It uses
    // m_pos, so callers must update m_pos afterwards.
    void StartRun()
    {
        if (m_run.m_nodes.empty())
            m_run.m_nodes.push_back(StraightNode(m_pos));
    }

    void MoveTo(const VX_Point& p)
    {
        if (m_down) {
            StartRun();
            m_run.m_nodes.push_back(StraightNode(p));
            m_budget.AddPoints(1);
        } else {
            Flush();
        }
        m_pos = p;
    }

    void Moves(const std::vector<double>& v, bool relative)
    {
        // An odd trailing value is ignored: five numbers give two moves. MoveTo updates m_pos each
        // time, so relative pairs build on one another.
        for (std::size_t k = 0; k + 1 < v.size(); k += 2)
            MoveTo(relative ? Relative(v[k], v[k + 1]) : User(v[k], v[k + 1]));
    }

    // Sweeps from m_pos around the centre; the sign of degrees gives the direction. From (100, 0)
    // about (0, 0), 90 degrees ends at (0, 100). The end position is updated even with the pen up,
    // because later moves start there.
    void Arc(const VX_Point& centre, double degrees)
    {
        const double r = std::hypot(m_pos.x - centre.x, m_pos.y - centre.y);
        const double a =
            std::atan2(m_pos.y - centre.y, m_pos.x - centre.x) + degrees * std::numbers::pi / 180;
        const VX_Point end(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
        if (m_down && r > 0 && degrees != 0) {
            StartRun();
            AppendArc(m_run, centre, degrees * std::numbers::pi / 180);
            m_budget.AddPoints(8);
        } else if (!m_down) {
            Flush();
        }
        m_pos = end;
    }

    // Draws the outline whatever the pen state and leaves m_pos at the starting corner. EA, RA, ER
    // and RR all end here, so filled and edged forms look the same.
    void Rectangle(const VX_Point& corner)
    {
        Flush();
        ImSegment s;
        for (const VX_Point& p : {m_pos, VX_Point(corner.x, m_pos.y), corner, VX_Point(m_pos.x, corner.y)})
            s.m_nodes.push_back(StraightNode(p));
        s.m_closed = true;
        m_budget.AddShape();
        m_budget.AddPoints(4);
        m_shapes.push_back(CurveShape(std::move(s), m_pen));
    }

    void SkipLabel()
    {
        // Label text may hold letters and semicolons, so only the terminator ends it. If there is
        // none, the rest of the input is consumed and Run's loop stops.
        while (m_i < m_b.size() && m_b[m_i] != m_labelEnd)
            ++m_i;
        ++m_i;
    }

    void Command(char a, char b, std::size_t at)
    {
        const std::string name{a, b};
        // LB and DT are handled before Params because their operands are raw characters, not
        // numbers.
        if (name == "LB") {
            SkipLabel();
            return;
        }
        if (name == "DT") {
            if (m_i < m_b.size())
                m_labelEnd = m_b[m_i++];
            if (m_i < m_b.size() && m_b[m_i] == ';')
                ++m_i;
            return;
        }
        // Parameters are consumed even for commands that are ignored, so Run next sees a command
        // and not a stray digit.
        const std::vector<double> v = Params();
        auto need = [&](std::size_t n) {
            if (v.size() < n)
                throw ImportFailure(ImportFault::HpglTooFewParameters,
                                    {.m_offset = at, .m_number = static_cast<long long>(n), .m_text = name});
        };
        if (name == "IN" || name == "DF") {
            Flush();
            m_absolute = true;
            // DF keeps the pen state and the m_ip points; IN lifts the pen and restores the
            // default points.
            m_down = name == "IN" ? false : m_down;
            m_scaled = false;
            m_labelEnd = 0x03;
            if (name == "IN")
                m_ip = {0, 0, 10000, 7500};
        } else if (name == "SP") {
            Flush();
            const double n = v.empty() ? 0 : v[0];
            // SP3 gives pen 2, while SP0, SP1 and a bare SP all give 0. Clamping before the cast
            // keeps huge values within int range.
            m_pen = static_cast<int>(std::clamp(n - 1, 0.0, 255.0));
        } else if (name == "PU" || name == "PD") {
            const bool down = name == "PD";
            // Repeating PD does not break the run, so PD0,0;PD10,10 stays one curve. m_down is set
            // before Moves because MoveTo reads it.
            if (down != m_down)
                Flush();
            m_down = down;
            Moves(v, !m_absolute);
        } else if (name == "PA" || name == "PR") {
            m_absolute = name == "PA";
            Moves(v, !m_absolute);
        } else if (name == "CI") {
            need(1);
            Flush();
            // Drawn whatever the pen state, around m_pos, which does not move. The sign of the
            // radius is ignored and a zero radius draws nothing.
            const double r = UserLength(std::abs(v[0]));
            if (r > 0) {
                ImShape e;
                e.m_kind = KindEllipse;
                e.m_pen = m_pen;
                e.m_ellipse.m_kind = 0;
                e.m_ellipse.m_a = e.m_ellipse.m_b = r;
                e.m_ellipse.m_centre = m_pos;
                m_budget.AddShape();
                m_shapes.push_back(e);
            }
        } else if (name == "AA" || name == "AR") {
            need(3);
            const VX_Point c = name == "AA" ? User(v[0], v[1]) : Relative(v[0], v[1]);
            Arc(c, v[2]);
        } else if (name == "EA" || name == "RA") {
            need(2);
            Rectangle(User(v[0], v[1]));
        } else if (name == "ER" || name == "RR") {
            need(2);
            Rectangle(Relative(v[0], v[1]));
        } else if (name == "IP") {
            // One to three values leave the points unchanged; none restores the defaults. The
            // points affect output only while SC scaling is on.
            if (v.size() >= 4)
                m_ip = {v[0], v[1], v[2], v[3]};
            else if (v.empty())
                m_ip = {0, 0, 10000, 7500};
        } else if (name == "SC") {
            if (v.size() >= 4) {
                m_sc = {v[0], v[1], v[2], v[3]};
                m_scaled = true;
            } else {
                // SC with fewer than four values switches scaling off, and coordinates are then
                // taken as plotter units.
                m_scaled = false;
            }
        }
        // Every other command (LT, VS, PG ...) changes nothing we draw.
    }

    std::string_view m_b;
    ImportBudget& m_budget;
    std::size_t m_i = 0;
    ImShapeList m_shapes;
    ImSegment m_run;
    VX_Point m_pos;
    bool m_down = false;
    bool m_absolute = true;
    int m_pen = 0;
    bool m_scaled = false;
    std::array<double, 4> m_ip{0, 0, 10000, 7500};
    std::array<double, 4> m_sc{0, 1, 0, 1};
    char m_labelEnd = 0x03;
};

} // namespace

ImShapeList ReadHpgl(std::string_view bytes, ImportBudget& budget)
{
    return HpglParser(bytes, budget).Run();
}

} // namespace Import
