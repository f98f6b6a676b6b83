#include "VX_LayerManager.h"

#include "VX_Archive.h"

#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

// File form (text lines, numbers in the shortest form that reads back exactly):
//
//   job-file section                  ".par" file
//   PARAMETERS                        PEN
//   version:1                         version:1
//   pens:256                          count:1
//   currentpen:0                      ...every field but the colour
//   pen:0                             ENDPEN
//   count:1
//   ...every field, one "key:value" line each
//   ENDPEN
//   pen:1 ... ENDPEN (all 256 pens, in order)
//   ENDPARAMETERS
//
// Readers skip "key:value" lines whose key they do not know, so later versions can add fields
// without breaking older readers; a format change that older readers cannot skip raises the
// version, which they refuse. Every known field must be present once and within its range.

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();
/// Lower limit of values that must be above zero (speeds).
constexpr double kAboveZero = std::numeric_limits<double>::denorm_min();

constexpr std::string_view kSectionEnd = "ENDPARAMETERS";
constexpr std::string_view kPenHeader = "PEN";
constexpr std::string_view kPenEnd = "ENDPEN";

struct PenRecord
{
    MarkParameters params;
    MarkParameterProperty props;
};

/// One stored field: its key, where it lives, and the values a reader accepts (inclusive).
template <class Record, class Value> struct Field
{
    std::string_view key;
    Value Record::*member;
    double min;
    double max;
};

// The limits refuse what no writer of this program produces and no marking can use (negative
// times, zero speeds, flags other than 0/1); the narrower limits of the pen dialogs depend on
// the laser and the display unit and stay with the dialogs.
constexpr Field<MarkParameters, int> kParamInts[] = {
    {"count", &MarkParameters::m_markCount, 1, 100000},
    {"bitmap", &MarkParameters::m_bitmapFlag, 0, 1},
    {"dpi", &MarkParameters::m_dpi, 0, 2000},
};
constexpr Field<MarkParameters, double> kParamDoubles[] = {
    {"markspeed", &MarkParameters::m_markSpeed, kAboveZero, kUnbounded},
    {"jumpspeed", &MarkParameters::m_jumpSpeed, kAboveZero, kUnbounded},
    {"jumpdelay", &MarkParameters::m_jumpDelay, 0, kUnbounded},
    {"laserondelay", &MarkParameters::m_laserOnDelay, -kUnbounded, kUnbounded},
    {"cornerdelay", &MarkParameters::m_cornerDelay, 0, kUnbounded},
    {"laseroffdelay", &MarkParameters::m_laserOffDelay, 0, kUnbounded},
    {"cornersuppression", &MarkParameters::m_cornerSuppressionTime, 0, kUnbounded},
    {"frequency", &MarkParameters::m_frequency, 0, kUnbounded},
    {"currentorenergy", &MarkParameters::m_currentOrEnergy, 0, kUnbounded},
    {"firstpulsesuppression", &MarkParameters::m_firstPulseSuppressionWidth, 0, kUnbounded},
    {"pulsewidthorduty", &MarkParameters::m_pulseWidthOrDuty, 0, kUnbounded},
    {"firstpulsewidth", &MarkParameters::m_firstPulseWidth, 0, kUnbounded},
    {"suppressionstep", &MarkParameters::m_suppressionIncrementStep, 0, kUnbounded},
};
constexpr Field<MarkParameterProperty, int> kPropInts[] = {
    {"on", &MarkParameterProperty::m_onOff, 0, 1},
    {"usedefault", &MarkParameterProperty::m_useDefault, 0, 1},
    {"wobble", &MarkParameterProperty::m_wobbleEnable, 0, 1},
};
constexpr Field<MarkParameterProperty, double> kPropDoubles[] = {
    {"wobblefrequency", &MarkParameterProperty::m_wobbleFrequency, 0, kUnbounded},
    {"wobbleamplitude", &MarkParameterProperty::m_wobbleAmplitude, 0, kUnbounded},
};
constexpr std::string_view kColorKey = "color";

constexpr std::size_t kFieldCount =
    std::size(kParamInts) + std::size(kParamDoubles) + std::size(kPropInts) + std::size(kPropDoubles);

// --- writing ---

void AppendLine(std::string& out, std::string_view key, std::string_view value)
{
    out.append(key);
    out.push_back(':');
    out.append(value);
    out.push_back('\n');
}

void AppendValue(std::string& out, int v)
{
    out.append(std::to_string(v));
}
void AppendValue(std::string& out, double v)
{
    VX_Archive::AppendDouble(out, v);
}

template <class Record, class Value, std::size_t N>
void AppendFields(std::string& out, const Record& rec, const Field<Record, Value> (&fields)[N])
{
    for (const auto& f : fields) {
        out.append(f.key);
        out.push_back(':');
        AppendValue(out, rec.*f.member);
        out.push_back('\n');
    }
}

std::string FormatColor(QRgb c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s = "#";
    for (int shift = 28; shift >= 0; shift -= 4)
        s.push_back(kHex[(c >> shift) & 0xF]);
    return s;
}

/// Every field of one pen, then "ENDPEN".
void AppendPenBody(std::string& out, const MarkParameters& params, const MarkParameterProperty& props,
                   bool withColor)
{
    AppendFields(out, params, kParamInts);
    AppendFields(out, params, kParamDoubles);
    if (withColor)
        AppendLine(out, kColorKey, FormatColor(props.m_color));
    AppendFields(out, props, kPropInts);
    AppendFields(out, props, kPropDoubles);
    out.append(kPenEnd);
    out.push_back('\n');
}

// --- reading ---

/// Reads lines of one file form and words its errors with the form's name and the line number.
class LineReader
{
public:
    LineReader(VX_Archive& ar, std::string_view what) : m_ar(ar), m_what(what) {}

    [[noreturn]] void Fail(std::string_view problem) const
    {
        throw VX_FormatError(std::string(m_what) + ", line " + std::to_string(m_ar.LineNumber()) + ": " +
                             std::string(problem));
    }
    std::string_view Next()
    {
        std::string_view line;
        if (!m_ar.ReadString(line))
            throw VX_FormatError(std::string(m_what) + ": the file ends too early");
        return line;
    }
    /// Splits "key:value" at the first ':'; false for a line without one.
    static bool Split(std::string_view line, std::string_view& key, std::string_view& value)
    {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return false;
        key = line.substr(0, colon);
        value = line.substr(colon + 1);
        return true;
    }
    int Int(std::string_view key, std::string_view value, double min, double max) const
    {
        int v = 0;
        if (!VX_Archive::ParseInt(value, v))
            Fail("\"" + std::string(key) + "\" is not a whole number");
        if (v < min || v > max)
            Fail("\"" + std::string(key) + "\" is out of range");
        return v;
    }
    double Double(std::string_view key, std::string_view value, double min, double max) const
    {
        double v = 0;
        if (!VX_Archive::ParseDouble(value, v) || !std::isfinite(v))
            Fail("\"" + std::string(key) + "\" is not a number");
        if (v < min || v > max)
            Fail("\"" + std::string(key) + "\" is out of range");
        return v;
    }
    /// The "version:N" line that opens each form.
    void Version()
    {
        std::string_view key, value;
        if (!Split(Next(), key, value) || key != "version")
            Fail("the format version is missing");
        int v = 0;
        if (!VX_Archive::ParseInt(value, v) || v < 1)
            Fail("the format version is not valid");
        if (v > VX_LayerManager::FormatVersion)
            Fail("written by a newer version of the program (format " + std::to_string(v) + ")");
    }

private:
    VX_Archive& m_ar;
    std::string_view m_what;
};

/// Reads the fields of one pen up to "ENDPEN" into rec. Unknown keys are skipped; every known
/// field must come exactly once. Without withColor the colour is not part of the form.
class PenBodyReader
{
public:
    PenBodyReader(LineReader& in, bool withColor) : m_in(in), m_withColor(withColor) {}

    void Read(PenRecord& rec)
    {
        for (;;) {
            const std::string_view line = m_in.Next();
            if (line == kPenEnd)
                break;
            std::string_view key, value;
            if (!LineReader::Split(line, key, value))
                m_in.Fail("\"key:value\" expected");
            // A key that no table knows belongs to a later version and is skipped.
            m_slot = 0;
            Take(rec.params, kParamInts, key, value) || Take(rec.params, kParamDoubles, key, value) ||
                Take(rec.props, kPropInts, key, value) || Take(rec.props, kPropDoubles, key, value) ||
                TakeColor(rec.props, key, value);
        }
        if (!m_seen.all() || (m_withColor && !m_colorSeen))
            m_in.Fail("a pen lacks some of its fields");
    }

private:
    template <class Record, class Value, std::size_t N>
    bool Take(Record& rec, const Field<Record, Value> (&fields)[N], std::string_view key,
              std::string_view value)
    {
        for (const auto& f : fields) {
            const std::size_t slot = m_slot++;
            if (f.key != key)
                continue;
            MarkSeen(slot, key);
            if constexpr (std::is_same_v<Value, int>)
                rec.*f.member = m_in.Int(key, value, f.min, f.max);
            else
                rec.*f.member = m_in.Double(key, value, f.min, f.max);
            return true;
        }
        return false;
    }
    bool TakeColor(MarkParameterProperty& props, std::string_view key, std::string_view value)
    {
        if (!m_withColor || key != kColorKey)
            return false;
        if (m_colorSeen)
            m_in.Fail("\"color\" appears twice");
        m_colorSeen = true;
        std::uint32_t c = 0;
        const char* end = value.data() + value.size();
        if (value.size() != 9 || value.front() != '#' ||
            std::from_chars(value.data() + 1, end, c, 16).ptr != end)
            m_in.Fail("\"color\" is not a colour (#AARRGGBB)");
        props.m_color = c;
        return true;
    }
    void MarkSeen(std::size_t slot, std::string_view key)
    {
        if (m_seen.test(slot))
            m_in.Fail("\"" + std::string(key) + "\" appears twice");
        m_seen.set(slot);
    }

    LineReader& m_in;
    bool m_withColor;
    std::bitset<kFieldCount> m_seen;
    std::size_t m_slot = 0;
    bool m_colorSeen = false;
};

} // namespace

VX_LayerManager::VX_LayerManager()
{
    for (int pen = 0; pen < PenCount; ++pen)
        m_props[pen].m_color = DefaultLayerColor(pen);
}

bool VX_LayerManager::SetCurrentLayer(int pen)
{
    if (pen < 0 || pen >= PenCount)
        return false;
    m_currentLayer = pen;
    return true;
}

QRgb VX_LayerManager::GetLayerColor(int pen) const
{
    if (pen < 0 || pen >= PenCount)
        return qRgb(0, 0, 0);
    return m_props[pen].m_color;
}

QRgb VX_LayerManager::DefaultLayerColor(int pen)
{
    // Sixteen colours that stand apart on the white work area, repeated over the pens.
    static constexpr QRgb kPalette[16] = {
        qRgb(0, 0, 0),     qRgb(0, 0, 255),   qRgb(255, 0, 0),   qRgb(0, 160, 0),
        qRgb(255, 0, 255), qRgb(0, 160, 160), qRgb(255, 128, 0), qRgb(128, 0, 192),
        qRgb(128, 64, 0),  qRgb(0, 0, 128),   qRgb(128, 0, 0),   qRgb(128, 128, 0),
        qRgb(0, 128, 128), qRgb(255, 0, 128), qRgb(64, 96, 192), qRgb(128, 128, 128),
    };
    if (pen < 0 || pen >= PenCount)
        return qRgb(0, 0, 0);
    return kPalette[pen % 16];
}

void VX_LayerManager::SaveLayerDataToFile(VX_Archive& ar) const
{
    std::string out;
    out.reserve(PenCount * 512);
    out.append("PARAMETERS\n");
    AppendLine(out, "version", std::to_string(FormatVersion));
    AppendLine(out, "pens", std::to_string(PenCount));
    AppendLine(out, "currentpen", std::to_string(m_currentLayer));
    for (int pen = 0; pen < PenCount; ++pen) {
        AppendLine(out, "pen", std::to_string(pen));
        AppendPenBody(out, m_params[pen], m_props[pen], true);
    }
    out.append(kSectionEnd);
    out.push_back('\n');
    ar.Append(out);
}

void VX_LayerManager::ReadLayerDataFromFile(VX_Archive& ar)
{
    LineReader in(ar, "pen table");
    in.Version();

    std::array<PenRecord, PenCount> pens;
    int penCount = -1; // not yet read
    int pensRead = 0;
    int current = -1;
    for (;;) {
        const std::string_view line = in.Next();
        if (line == kSectionEnd)
            break;
        std::string_view key, value;
        if (!LineReader::Split(line, key, value))
            in.Fail("\"key:value\" expected");
        if (key == "pens") {
            if (penCount >= 0)
                in.Fail("\"pens\" appears twice");
            penCount = in.Int(key, value, 0, std::numeric_limits<int>::max());
            if (penCount != PenCount)
                in.Fail(std::to_string(penCount) + " pens instead of " + std::to_string(PenCount));
        } else if (key == "currentpen") {
            if (current >= 0)
                in.Fail("\"currentpen\" appears twice");
            current = in.Int(key, value, 0, PenCount - 1);
        } else if (key == "pen") {
            if (penCount < 0)
                in.Fail("a pen comes before the pen count");
            if (pensRead >= penCount)
                in.Fail("more pens than the pen count");
            if (in.Int(key, value, 0, PenCount - 1) != pensRead)
                in.Fail("pen " + std::to_string(pensRead) + " expected");
            PenBodyReader(in, true).Read(pens[pensRead]);
            ++pensRead;
        }
        // other keys belong to a later version and are skipped
    }
    if (penCount < 0 || pensRead != penCount)
        in.Fail("the pen table is incomplete");
    if (current < 0)
        in.Fail("the current pen is missing");

    for (int pen = 0; pen < PenCount; ++pen) {
        m_params[pen] = pens[pen].params;
        m_props[pen] = pens[pen].props;
    }
    m_currentLayer = current;
}

bool VX_LayerManager::SaveSingleLayer(VX_Archive& ar, int pen) const
{
    if (pen == -1)
        pen = m_currentLayer;
    if (pen < 0 || pen >= PenCount)
        return false;
    std::string out;
    out.append(kPenHeader);
    out.push_back('\n');
    AppendLine(out, "version", std::to_string(FormatVersion));
    AppendPenBody(out, m_params[pen], m_props[pen], false);
    ar.Append(out);
    return true;
}

bool VX_LayerManager::ReadSingleLayer(VX_Archive& ar, int pen)
{
    if (pen == -1)
        pen = m_currentLayer;
    if (pen < 0 || pen >= PenCount)
        return false;
    LineReader in(ar, "pen parameter file");
    if (in.Next() != kPenHeader)
        in.Fail("not a pen parameter file");
    in.Version();
    PenRecord rec{m_params[pen], m_props[pen]};
    PenBodyReader(in, false).Read(rec);
    m_params[pen] = rec.params;
    m_props[pen] = rec.props;
    return true;
}
