// The ZGF stroke-font format (docs/zgf.md): a line-oriented text file of integer strokes.

#include "GlyphsInternal.h"

#include <charconv>
#include <string_view>

namespace Glyphs {

namespace {

// Converts stroke faces to ZGF text and back. Reading goes line by line: each line is split into
// words on spaces and tabs, and the state reached so far decides what may come next, with the
// magic line first and strokes only between GLYPH and END. The first bad line ends the reading
// with no face and a message carrying its number. Writing emits the same keywords in an order the
// reader accepts, with coordinates rounded to whole numbers. The split words are views into the
// caller's bytes and hold only as long as those do.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number: "-5" passes, while "12a", "+5" and an empty word fail. In base
// 16 "41" gives 65, and a "0x" prefix is refused.
bool ParseInt(std::string_view word, long& value, int base = 10)
{
    if (word.empty() || word.size() > 12)
        return false;
    // from_chars stops at the first character it cannot use and reports overflow through ec, so
    // both the error code and the end position have to be checked.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    return ec == std::errc() && end == word.data() + word.size();
}

} // namespace

std::optional<StrokeFace> ReadZgf(const QByteArray& data, const QString& fileName, QString* error)
{
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read at the moment of
    // failure; for the checks after the loop that is the last line.
    auto fail = [&](const QString& what) -> std::optional<StrokeFace> {
        if (error)
            *error = QStringLiteral("%1: line %2: %3").arg(fileName).arg(lineNo).arg(what);
        return std::nullopt;
    };
    StrokeFace face;
    bool sawMagic = false, sawHeight = false;
    // Set only between GLYPH and END, and thereby the reader's record of being inside a glyph. No
    // glyph is added while it is set.
    StrokeGlyph* glyph = nullptr;
    int glyphPoints = 0;
    std::string_view text(data.constData(), static_cast<size_t>(data.size()));
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        // For a last line without a newline this lands one past the size, which ends the loop.
        pos = eol + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::vector<std::string_view> w = SplitWords(line);
        // Blank and comment lines are dropped before the magic test, so they may stand above it.
        // Words are never empty, which makes front() valid here.
        if (w.empty() || w[0].front() == '#')
            continue;
        if (!sawMagic) {
            if (w.size() != 2 || w[0] != "ZGF")
                return fail(QStringLiteral("not a ZGF file"));
            if (w[1] != "1")
                return fail(QStringLiteral("unknown ZGF version"));
            sawMagic = true;
            continue;
        }
        long v = 0;
        if (w[0] == "NAME") {
            // The name comes from the raw line, not from the words, so inner spaces survive: "NAME
            // Two Words" gives "Two Words".
            size_t at = line.find("NAME") + 4;
            face.name =
                QString::fromUtf8(line.substr(at).data(), static_cast<qsizetype>(line.size() - at)).trimmed();
        } else if (w[0] == "HEIGHT") {
            if (glyph || w.size() != 2 || !ParseInt(w[1], v) || v <= 0 || v > MaxZgfCoordinate)
                return fail(QStringLiteral("bad HEIGHT"));
            face.height = static_cast<double>(v);
            sawHeight = true;
        } else if (w[0] == "GLYPH") {
            if (glyph)
                return fail(QStringLiteral("GLYPH before END"));
            long code = 0;
            if (w.size() != 3 || !ParseInt(w[1], code, 16) || code < 0 || code > 0x10FFFF)
                return fail(QStringLiteral("bad code point"));
            if (!ParseInt(w[2], v) || v < 0 || v > MaxZgfCoordinate)
                return fail(QStringLiteral("bad advance"));
            if (static_cast<int>(face.glyphs.size()) >= MaxZgfGlyphs)
                return fail(QStringLiteral("more than %1 glyphs").arg(MaxZgfGlyphs));
            auto [it, inserted] = face.glyphs.try_emplace(static_cast<char32_t>(code));
            if (!inserted)
                return fail(QStringLiteral("glyph %1 given twice").arg(code, 0, 16));
            glyph = &it->second;
            glyph->advance = static_cast<double>(v);
            glyphPoints = 0;
        } else if (w[0] == "S") {
            if (!glyph)
                return fail(QStringLiteral("stroke outside a glyph"));
            // Counts coordinates, not points: "S 0 0 10 0" has n = 4 and makes two points, while
            // "S 0 0 10" has n = 3 and is refused. The even count also keeps w[i + 1] in range
            // below.
            size_t n = w.size() - 1;
            if (n < 4 || n % 2 != 0)
                return fail(QStringLiteral("a stroke needs at least two x y pairs"));
            // The total runs over all strokes of the glyph and is checked before memory is
            // reserved for this one.
            glyphPoints += static_cast<int>(n / 2);
            if (glyphPoints > MaxZgfPoints)
                return fail(QStringLiteral("more than %1 points in a glyph").arg(MaxZgfPoints));
            Path stroke;
            stroke.nodes.reserve(n / 2);
            for (size_t i = 1; i < w.size(); i += 2) {
                long x = 0, y = 0;
                if (!ParseInt(w[i], x) || !ParseInt(w[i + 1], y) || std::abs(x) > MaxZgfCoordinate ||
                    std::abs(y) > MaxZgfCoordinate)
                    return fail(QStringLiteral("bad coordinate"));
                stroke.nodes.emplace_back(VX_Point(static_cast<double>(x), static_cast<double>(y)));
            }
            glyph->strokes.push_back(std::move(stroke));
        } else if (w[0] == "END") {
            if (!glyph || w.size() != 1)
                return fail(QStringLiteral("END outside a glyph"));
            glyph = nullptr;
        } else {
            return fail(QStringLiteral("unknown line"));
        }
    }
    if (!sawMagic)
        return fail(QStringLiteral("not a ZGF file"));
    if (glyph)
        return fail(QStringLiteral("the file ends inside a glyph"));
    if (!sawHeight)
        return fail(QStringLiteral("no HEIGHT"));
    return face;
}

QByteArray WriteZgf(const StrokeFace& face)
{
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    auto num = [](double v) { return QByteArray::number(static_cast<qint64>(std::llround(v))); };
    QByteArray out = "ZGF 1\nNAME " + face.name.toUtf8() + "\nHEIGHT " + num(face.height) + "\n";
    for (const auto& [code, glyph] : face.glyphs) {
        out += "GLYPH " + QByteArray::number(static_cast<uint>(code), 16) + ' ' + num(glyph.advance) + '\n';
        for (const Path& stroke : glyph.strokes) {
            // The reader refuses a stroke of fewer than two points, so writing one would make the
            // whole file unreadable.
            if (stroke.nodes.size() < 2)
                continue;
            out += 'S';
            for (const VX_BezierNode& n : stroke.nodes)
                out += ' ' + num(n.m_anchor.x) + ' ' + num(n.m_anchor.y);
            out += '\n';
        }
        out += "END\n";
    }
    return out;
}

} // namespace Glyphs
