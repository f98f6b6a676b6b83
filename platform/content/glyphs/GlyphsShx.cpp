// Our reader of SHX fonts: shapes 1.0/1.1, unifont 1.0 and bigfont 1.0. Every shape is run
// once at load, so a damaged shape is found before any text uses the face.

#include "GlyphsInternal.h"

#include <iconv.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>

namespace Glyphs {

namespace {

// The kind picks the table layout Parse reads, how many operand bytes command 7 takes in Execute
// and Skip, and whether a shape number is a character code as it stands or a GBK code to convert.
enum class ShxType
{
    Shapes,
    Unifont,
    Bigfont
};

// Size of m_stack. A shape and the subshapes it runs share that stack, so the limit counts their
// pushes together.
constexpr int MaxPushDepth = 4;
// The shape given to Run is at depth 0, so ten levels may nest below it. This also ends a shape
// that calls itself, directly or through others.
constexpr int MaxSubshapeDepth = 10;
/// How far a shape may reach, in font heights: the factor codes could grow it without end, and
/// flattening such strokes at the text's tolerance would never finish.
constexpr double MaxExtentHeights = 1000.0;

/// A shape's definition bytes (after its name) and where they start in the file.
struct RawShape
{
    // Points into the file's byte array and owns nothing, so that array must stay alive and
    // unmodified while shapes are run.
    const unsigned char* bytes = nullptr;
    int size = 0;
    // Kept so that errors met while running the shape can name a position in the file rather than
    // in the shape.
    qint64 offset = 0;
};

// Thrown from any depth of parsing or running; ReadShx catches it and turns it into the error
// text.
struct ShxError
{
    // Byte position in the file, counted from its start.
    qint64 offset;
    QString what;
};

/// Bounds-checked little-endian reads of the file.
class Reader
{
public:
    explicit Reader(const QByteArray& data)
        : m_data(reinterpret_cast<const unsigned char*>(data.constData())), m_size(data.size())
    {
    }
    qint64 Pos() const { return m_pos; }
    qint64 Left() const { return m_size - m_pos; }
    qint64 Size() const { return m_size; }
    // Neither this nor Seek checks the position: callers first prove the range with Need or by
    // comparing with Size().
    const unsigned char* At(qint64 pos) const { return m_data + pos; }
    void Seek(qint64 pos) { m_pos = pos; }
    void Need(qint64 n) const
    {
        // Comparing with what is left, instead of adding n to the position, cannot overflow.
        if (n < 0 || n > Left())
            throw ShxError{m_pos, QStringLiteral("the file ends early")};
    }
    unsigned U8()
    {
        Need(1);
        return m_data[m_pos++];
    }
    unsigned U16()
    {
        Need(2);
        // The low byte comes first: the bytes 34 12 (hex) give 0x1234.
        unsigned v = m_data[m_pos] | (m_data[m_pos + 1] << 8);
        m_pos += 2;
        return v;
    }
    quint32 U32()
    {
        Need(4);
        // Each byte is widened to quint32 before the shift, since a top byte of 0x80 or more would
        // not fit a signed int when shifted by 24.
        quint32 v = quint32(m_data[m_pos]) | (quint32(m_data[m_pos + 1]) << 8) |
                    (quint32(m_data[m_pos + 2]) << 16) | (quint32(m_data[m_pos + 3]) << 24);
        m_pos += 4;
        return v;
    }

private:
    const unsigned char* m_data;
    qint64 m_size;
    qint64 m_pos = 0;
};

/// Splits a shape body into its name and definition bytes.
RawShape BodyOf(const Reader& r, qint64 start, int size, QString* name)
{
    // The caller must have checked that start and size lie within the file; the reader's position
    // is neither used nor moved here.
    const unsigned char* p = r.At(start);
    // The search stops at the end of the body, so a name cannot run into the next shape. An empty
    // body has no terminator and is refused too.
    const void* nul = std::memchr(p, 0, static_cast<size_t>(size));
    if (!nul)
        throw ShxError{start, QStringLiteral("a shape name is not terminated")};
    int nameLen = static_cast<int>(static_cast<const unsigned char*>(nul) - p);
    if (name)
        *name = QString::fromLatin1(reinterpret_cast<const char*>(p), nameLen);
    // Skips the name and its zero byte. With size 6 and the name "A", the definition is the 4
    // bytes from start + 2.
    return {p + nameLen + 1, size - nameLen - 1, start + nameLen + 1};
}

/// Runs shape definitions into strokes.
class ShapeRunner
{
public:
    // Keeps a reference to the shape table, which must outlive the runner. `above` is the font's
    // height in its own units and must be above zero, as it divides the height of extended
    // subshapes.
    ShapeRunner(ShxType type, const std::unordered_map<quint32, RawShape>& shapes, double above)
        : m_type(type), m_shapes(shapes), m_above(above)
    {
    }

    // Runs one shape from a fresh state: pen down at the origin, scale 1, nothing pushed.
    // m_fileSteps is deliberately not reset here, because it counts over all runs of this runner.
    StrokeGlyph Run(const RawShape& shape)
    {
        m_pos = VX_Point();
        m_penDown = true;
        m_scale = 1.0;
        m_stackDepth = 0;
        m_steps = 0;
        m_builder = Internal::PathBuilder();
        Execute(shape, 0);
        m_builder.End();
        StrokeGlyph glyph;
        // The pen's final x position is the advance, so trailing pen-up moves count as spacing.
        glyph.advance = m_pos.x;
        glyph.strokes = m_builder.Take();
        const double limit = MaxExtentHeights * std::max(m_above, 1.0);
        const auto within = [limit](const VX_Point& p) {
            // Written as "within the limit" rather than "beyond it", so a NaN coordinate fails the
            // test as well.
            return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit;
        };
        bool ok = std::fabs(glyph.advance) <= limit;
        // The Bézier handles are checked along with the anchors, since a curve can bulge out
        // towards them while its ends stay near.
        for (const Path& path : glyph.strokes)
            for (const VX_BezierNode& n : path.nodes)
                ok = ok && within(n.m_anchor) && within(n.m_in) && within(n.m_out);
        if (!ok)
            throw ShxError{
                shape.offset,
                QStringLiteral("a shape reaches beyond %1 times the font height").arg(MaxExtentHeights)};
        return glyph;
    }

private:
    // Reads one shape's bytes in order. Each nested subshape gets a cursor of its own, so the
    // caller carries on right after its command 7.
    struct Cursor
    {
        const RawShape& shape;
        int i = 0;
        unsigned Byte()
        {
            // The definition's own size is the bound, so a shape lacking its end code stops here
            // instead of running on into its neighbour's bytes.
            if (i >= shape.size)
                throw ShxError{shape.offset + i, QStringLiteral("a shape ends without its end code")};
            return shape.bytes[i++];
        }
        // Operands from 0x80 up are negative: 0xFF is -1 and 0x80 is -128.
        int Signed() { return static_cast<signed char>(Byte()); }
        qint64 Offset() const { return shape.offset + i; }
    };

    // Takes an unscaled offset and applies m_scale itself, so callers must not scale it first.
    void Move(const VX_Point& d)
    {
        VX_Point to = m_pos + d * m_scale;
        if (m_penDown) {
            // A path is started only when something is drawn. After a pen-up or a pop, the next
            // stroke therefore begins at wherever m_pos is by then.
            if (!m_builder.HasCurrent())
                m_builder.MoveTo(m_pos);
            m_builder.LineTo(to);
        }
        m_pos = to;
    }

    // Takes values that are already scaled. The current position must lie on the circle at angle
    // `start`, because ArcTo draws from the current point and is given only the centre and sweep.
    void Arc(const VX_Point& centre, double radius, double start, double sweep)
    {
        VX_Point end = centre + VX_Point(std::cos(start + sweep), std::sin(start + sweep)) * radius;
        if (m_penDown) {
            if (!m_builder.HasCurrent())
                m_builder.MoveTo(m_pos);
            m_builder.ArcTo(centre, sweep);
        }
        m_pos = end;
    }

    void Bulge(int dx, int dy, int bulge, qint64 at)
    {
        // A signed byte can hold -128, which has no positive counterpart; 127 either way is a half
        // circle.
        if (bulge < -127)
            throw ShxError{at, QStringLiteral("a bulge beyond 127")};
        VX_Point d = VX_Point(dx, dy) * m_scale;
        double chord = d.GetLength();
        // A straight segment has no finite centre, and a zero chord would divide by zero below.
        // Move gets the raw offset because it scales by itself.
        if (bulge == 0 || chord == 0.0) {
            Move(VX_Point(dx, dy));
            return;
        }
        // The bulge over 127 is the tangent of a quarter of the arc's angle: 127 gives 4 *
        // atan(1), which is 180 degrees. Positive values turn counter-clockwise.
        double theta = 4.0 * std::atan(bulge / 127.0);
        VX_Point left(-d.y / chord, d.x / chord);
        // The centre lies on the chord's perpendicular bisector. For an offset of (10, 0) with
        // bulge 127 the shift is practically zero, so the centre is (5, 0) and the radius 5.
        VX_Point centre = m_pos + d * 0.5 + left * (chord / 2.0 / std::tan(theta / 2.0));
        double radius = centre.DistanceTo(m_pos);
        double start = std::atan2(m_pos.y - centre.y, m_pos.x - centre.x);
        VX_Point end = m_pos + d;
        Arc(centre, radius, start, theta);
        // Arc found its end by sine and cosine; setting the exact end of the chord keeps rounding
        // from adding up along a chain of bulges.
        m_pos = end;
    }

    /// Skips the command at the cursor without drawing (vertical-only commands).
    void Skip(Cursor& c)
    {
        // Must consume exactly the bytes Execute would for the same command, or the operands left
        // over would be read as commands. A change to either switch's operand counts needs the
        // same change in the other.
        unsigned b = c.Byte();
        if (b > 0x0F)
            return;
        switch (b) {
        case 3:
        case 4:
            c.Byte();
            break;
        case 7:
            if (m_type == ShxType::Shapes) {
                c.Byte();
            } else if (m_type == ShxType::Unifont) {
                c.Byte(), c.Byte();
            } else if (c.Byte() == 0) {
                // The zero byte marks the extended form, followed by two bytes each of code,
                // origin and size.
                for (int k = 0; k < 6; ++k)
                    c.Byte();
            } else {
                c.Byte();
            }
            break;
        case 8:
            c.Byte(), c.Byte();
            break;
        case 9:
            for (;;) {
                // Skipped list entries count as steps too, so long skipped lists also use up the
                // limits.
                Step(c);
                int dx = c.Signed(), dy = c.Signed();
                if (dx == 0 && dy == 0)
                    break;
            }
            break;
        case 10:
            c.Byte(), c.Byte();
            break;
        case 11:
            for (int k = 0; k < 5; ++k)
                c.Byte();
            break;
        case 12:
            c.Byte(), c.Byte(), c.Byte();
            break;
        case 13:
            for (;;) {
                Step(c);
                int dx = c.Signed(), dy = c.Signed();
                if (dx == 0 && dy == 0)
                    break;
                // The closing (0, 0) pair has no bulge byte, so this one is read only after the
                // test for the end.
                c.Byte();
            }
            break;
        case 14:
            // A skip command that is itself skipped takes the command after it along.
            Skip(c);
            break;
        default:
            break;
        }
    }

    // Called for each command and each list entry, including those of subshapes. A small shape
    // that calls others many times is thus charged for all the work it causes.
    void Step(const Cursor& c)
    {
        if (++m_steps > MaxShxSteps)
            throw ShxError{c.Offset(), QStringLiteral("a shape takes more than %1 steps").arg(MaxShxSteps)};
        // Bounds the memory of the whole face, not only of one shape.
        if (++m_fileSteps > MaxShxFileSteps)
            throw ShxError{c.Offset(),
                           QStringLiteral("the shapes take more than %1 steps").arg(MaxShxFileSteps)};
    }

    // The subshape runs on the same pen, scale and position stack. Unless the caller restores
    // them, as the extended form does, its changes stay in force afterwards.
    void Subshape(quint32 code, qint64 at, int depth)
    {
        auto it = m_shapes.find(code);
        if (it == m_shapes.end())
            throw ShxError{at, QStringLiteral("subshape %1 is missing").arg(code)};
        if (depth + 1 > MaxSubshapeDepth)
            throw ShxError{at, QStringLiteral("subshapes nest deeper than %1").arg(MaxSubshapeDepth)};
        Execute(it->second, depth + 1);
    }

    void Execute(const RawShape& shape, int depth)
    {
        // Offsets for the 16 directions, counter-clockwise from the right. The longer axis is
        // always 1, so slanted vectors are longer than their nominal length: 0x31 moves by (3,
        // 1.5) and 0x24 by (0, 2), before scaling.
        static constexpr double dirs[16][2] = {{1, 0},  {1, .5},  {1, 1},  {.5, 1},   {0, 1},   {-.5, 1},
                                               {-1, 1}, {-1, .5}, {-1, 0}, {-1, -.5}, {-1, -1}, {-.5, -1},
                                               {0, -1}, {.5, -1}, {1, -1}, {1, -.5}};
        Cursor c{shape};
        for (;;) {
            Step(c);
            // Taken before the command byte is read, so errors point at the command and not at its
            // operands.
            qint64 at = c.Offset();
            unsigned b = c.Byte();
            if (b > 0x0F) {
                double len = b >> 4;
                Move(VX_Point(dirs[b & 0x0F][0] * len, dirs[b & 0x0F][1] * len));
                continue;
            }
            switch (b) {
            case 0:
                return;
            case 1:
                m_penDown = true;
                break;
            case 2:
                m_penDown = false;
                // Ends the stroke now, or the next pen-down line would be joined to it across the
                // gap. Pen down needs no counterpart, as Move and Arc start paths themselves.
                m_builder.End();
                break;
            case 3: {
                unsigned n = c.Byte();
                // A zero would make the scale infinite; the factor below refuses zero because it
                // would collapse all later moves to a point.
                if (n == 0)
                    throw ShxError{at, QStringLiteral("a divisor of 0")};
                // Scale changes multiply up and last until changed back: dividing by 2 and later
                // multiplying by 2 restores the size.
                m_scale /= n;
                break;
            }
            case 4: {
                unsigned n = c.Byte();
                if (n == 0)
                    throw ShxError{at, QStringLiteral("a factor of 0")};
                m_scale *= n;
                break;
            }
            case 5:
                if (m_stackDepth >= MaxPushDepth)
                    throw ShxError{at, QStringLiteral("more than %1 positions pushed").arg(MaxPushDepth)};
                // Only the position is saved; the scale and the pen state are not.
                m_stack[m_stackDepth++] = m_pos;
                break;
            case 6:
                if (m_stackDepth == 0)
                    throw ShxError{at, QStringLiteral("a position popped that was never pushed")};
                // The position is about to jump, so the stroke must end before it or a line would
                // join the two places.
                m_builder.End();
                m_pos = m_stack[--m_stackDepth];
                break;
            case 7:
                if (m_type == ShxType::Shapes) {
                    Subshape(c.Byte(), at, depth);
                } else if (m_type == ShxType::Unifont) {
                    // The high byte is read in a statement of its own because C++ does not fix the
                    // order in which the operands of | are evaluated.
                    unsigned hi = c.Byte();
                    Subshape((hi << 8) | c.Byte(), at, depth);
                } else {
                    unsigned hi = c.Byte();
                    if (hi != 0) {
                        Subshape((hi << 8) | c.Byte(), at, depth);
                    } else {
                        // Extended form: code, origin and size of the subshape's box.
                        unsigned h = c.Byte();
                        quint32 code = (h << 8) | c.Byte();
                        double ox = c.Byte(), oy = c.Byte();
                        // The box's width is read only to get past it; the scale comes from the
                        // height alone.
                        c.Byte();
                        double height = c.Byte();
                        if (height == 0.0)
                            throw ShxError{at, QStringLiteral("a subshape of height 0")};
                        VX_Point back = m_pos;
                        double oldScale = m_scale;
                        m_pos += VX_Point(ox, oy) * m_scale;
                        // Fits the subshape's height to the font's: a height of 8 in a font 16
                        // high halves the current scale.
                        m_scale *= height / m_above;
                        Subshape(code, at, depth);
                        // The extended form leaves scale and position as they were before it,
                        // unlike the plain forms, so the shape itself must move on to the next
                        // part.
                        m_scale = oldScale;
                        m_pos = back;
                    }
                }
                break;
            case 8: {
                int dx = c.Signed(), dy = c.Signed();
                Move(VX_Point(dx, dy));
                break;
            }
            case 9:
                for (;;) {
                    Step(c);
                    int dx = c.Signed(), dy = c.Signed();
                    if (dx == 0 && dy == 0)
                        break;
                    Move(VX_Point(dx, dy));
                }
                break;
            case 10: {
                unsigned r = c.Byte();
                unsigned o = c.Byte();
                // Whole octants only, so both offsets are zero and go unused.
                OctantArc(at, r, 0, 0, o, false);
                break;
            }
            case 11: {
                unsigned startOff = c.Byte(), endOff = c.Byte();
                unsigned hi = c.Byte(), lo = c.Byte();
                unsigned o = c.Byte();
                OctantArc(at, hi * 256 + lo, startOff, endOff, o, true);
                break;
            }
            case 12: {
                int dx = c.Signed(), dy = c.Signed();
                int bulge = c.Signed();
                Bulge(dx, dy, bulge, at);
                break;
            }
            case 13:
                for (;;) {
                    Step(c);
                    // Each segment notes its own offset, so a bad bulge is reported where it
                    // stands in the list.
                    qint64 here = c.Offset();
                    int dx = c.Signed(), dy = c.Signed();
                    if (dx == 0 && dy == 0)
                        break;
                    Bulge(dx, dy, c.Signed(), here);
                }
                break;
            case 14:
                Skip(c);
                break;
            default:
                break;
            }
        }
    }

    /// Codes 10 and 11: start octant S and octant count C (0 = 8) in (-)0SC; code 11 moves
    /// the start into its octant by startOff/256 of 45 degrees and the end into the last octant
    /// by endOff/256.
    void OctantArc(qint64 at, unsigned radius, unsigned startOff, unsigned endOff, unsigned o,
                   bool fractional)
    {
        if (radius == 0)
            throw ShxError{at, QStringLiteral("an arc of radius 0")};
        const double oct = std::numbers::pi / 4.0;
        // The top bit gives the direction, the next three the start octant and the low four the
        // count. 0x02 is a quarter turn counter-clockwise from angle 0; 0x82 is the same turn
        // clockwise.
        bool cw = (o & 0x80) != 0;
        int s = (o >> 4) & 7;
        int count = o & 0x0F;
        if (count > 8)
            throw ShxError{at, QStringLiteral("an arc of more than 8 octants")};
        if (count == 0)
            count = 8;
        double sign = cw ? -1.0 : 1.0;
        double start = s * oct, sweep = sign * count * oct;
        if (fractional) {
            start += sign * startOff / 256.0 * oct;
            // The end is measured from the start octant's boundary, not from the shifted start.
            // With octant 0, count 2 and both offsets 128, the arc runs from 22.5 to 67.5 degrees,
            // a sweep of 45.
            double end = s * oct + sign * ((count - 1) * oct + endOff / 256.0 * oct);
            sweep = end - start;
            // A sweep that comes out as zero or against the stated direction is taken the long way
            // round, so equal start and end angles give a full circle.
            if (!cw && sweep <= 0.0)
                sweep += 2.0 * std::numbers::pi;
            if (cw && sweep >= 0.0)
                sweep -= 2.0 * std::numbers::pi;
        }
        double r = radius * m_scale;
        // The current point is the start of the arc, so the centre is found by going back one
        // radius along the start angle.
        VX_Point centre = m_pos - VX_Point(std::cos(start), std::sin(start)) * r;
        Arc(centre, r, start, sweep);
    }

    ShxType m_type;
    const std::unordered_map<quint32, RawShape>& m_shapes;
    double m_above;
    VX_Point m_pos;
    bool m_penDown = true;
    double m_scale = 1.0;
    // Not cleared between runs; entries at or above m_stackDepth are stale and are never read.
    VX_Point m_stack[MaxPushDepth];
    int m_stackDepth = 0;
    int m_steps = 0;
    // Runs through the whole life of the runner, so one runner must serve all shapes of a face for
    // the limit to hold.
    qint64 m_fileSteps = 0;
    Internal::PathBuilder m_builder;
};

/// A GBK code (lead byte high) as a Unicode character; 0 when it has none.
char32_t FromGbk(iconv_t cd, quint32 code)
{
    if (code < 0x80)
        return code;
    // Without a converter, only the codes below 0x80 returned above keep their characters.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    // Room for two UTF-32 characters, so a byte pair that is really two single-byte characters
    // converts fully and is then refused by its length: 0x4142 gives 8 bytes, not 4.
    unsigned char out[8] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 2, outLeft = sizeof out;
    size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    if (rc == static_cast<size_t>(-1) || sizeof out - outLeft != 4)
        return 0;
    // The bytes are put together by hand from the little-endian output, so the result does not
    // depend on the machine's byte order.
    return char32_t(out[0]) | (char32_t(out[1]) << 8) | (char32_t(out[2]) << 16) | (char32_t(out[3]) << 24);
}

// Reads the header and collects all shape bodies first, then runs them, because a shape may call a
// subshape that is stored later. Any damage throws ShxError, so no partly filled face is returned.
StrokeFace Parse(const QByteArray& data)
{
    if (data.size() > MaxShxFileSize)
        throw ShxError{0, QStringLiteral("larger than %1 bytes").arg(MaxShxFileSize)};
    // The 0x1A byte ends the signature text and must come within the first 40 bytes. Trimming then
    // removes the line break before it.
    int sub = data.left(40).indexOf('\x1a');
    if (sub < 0)
        throw ShxError{0, QStringLiteral("not an SHX file")};
    QByteArray magic = data.left(sub).trimmed();
    ShxType type;
    if (magic == "AutoCAD-86 shapes 1.0" || magic == "AutoCAD-86 shapes 1.1")
        type = ShxType::Shapes;
    else if (magic == "AutoCAD-86 unifont 1.0")
        type = ShxType::Unifont;
    else if (magic == "AutoCAD-86 bigfont 1.0")
        type = ShxType::Bigfont;
    else
        throw ShxError{0, QStringLiteral("not an SHX file of a known kind")};

    Reader r(data);
    r.Seek(sub + 1);
    std::unordered_map<quint32, RawShape> shapes;
    StrokeFace face;
    double above = 0.0;
    bool haveInfo = false;
    // The record numbered 0 describes the font: its first byte is the height above the baseline,
    // the second the depth below it. Further bytes are ignored.
    auto readInfo = [&](const RawShape& info) {
        if (info.size < 2)
            throw ShxError{info.offset, QStringLiteral("the font information is too short")};
        above = info.bytes[0];
        face.below = info.bytes[1];
        haveInfo = true;
    };

    if (type == ShxType::Shapes) {
        // Two header values are read past without use; the number of index entries follows.
        r.U16(), r.U16();
        unsigned count = r.U16();
        // Each index entry takes 4 bytes, so an impossible count is refused before the index is
        // allocated.
        if (qint64(count) * 4 > r.Left())
            throw ShxError{r.Pos() - 2, QStringLiteral("%1 shapes do not fit in the file").arg(count)};
        std::vector<std::pair<unsigned, unsigned>> index(count);
        for (auto& [num, len] : index) {
            num = r.U16();
            len = r.U16();
        }
        // The bodies follow the index back to back in the same order, so each one's start is known
        // only from the lengths before it.
        for (auto [num, len] : index) {
            qint64 at = r.Pos();
            if (len > unsigned(MaxShxShapeBytes))
                throw ShxError{at, QStringLiteral("a shape of more than %1 bytes").arg(MaxShxShapeBytes)};
            r.Need(len);
            QString name;
            RawShape body = BodyOf(r, at, int(len), &name);
            if (num == 0) {
                face.name = name;
                readInfo(body);
            } else {
                // If a number occurs twice, the later body replaces the earlier one.
                shapes[num] = body;
            }
            // BodyOf does not move the reader, so the step to the next body is made here.
            r.Seek(at + len);
        }
    } else if (type == ShxType::Unifont) {
        quint32 count = r.U32();
        if (qint64(count) * 4 > r.Left())
            throw ShxError{r.Pos() - 4, QStringLiteral("%1 shapes do not fit in the file").arg(count)};
        unsigned infoLen = r.U16();
        qint64 at = r.Pos();
        if (infoLen > unsigned(MaxShxShapeBytes))
            throw ShxError{at, QStringLiteral("a shape of more than %1 bytes").arg(MaxShxShapeBytes)};
        r.Need(infoLen);
        readInfo(BodyOf(r, at, int(infoLen), &face.name));
        r.Seek(at + infoLen);
        // The count includes the information record just read, hence the start at 1.
        for (quint32 k = 1; k < count; ++k) {
            unsigned num = r.U16();
            unsigned len = r.U16();
            at = r.Pos();
            if (len > unsigned(MaxShxShapeBytes))
                throw ShxError{at, QStringLiteral("a shape of more than %1 bytes").arg(MaxShxShapeBytes)};
            r.Need(len);
            // The name is passed over; only the information record's name is kept, as the face's
            // name.
            shapes[num] = BodyOf(r, at, int(len), nullptr);
            r.Seek(at + len);
        }
    } else {
        unsigned count = r.U16();
        r.U16();
        unsigned ranges = r.U16();
        // The table of ranges is stepped over unread, but it must fit in the file, since Seek does
        // not check.
        r.Need(qint64(ranges) * 4);
        r.Seek(r.Pos() + qint64(ranges) * 4);
        if (qint64(count) * 8 > r.Left())
            throw ShxError{sub + 1, QStringLiteral("%1 shapes do not fit in the file").arg(count)};
        for (unsigned k = 0; k < count; ++k) {
            unsigned num = r.U16();
            unsigned len = r.U16();
            quint32 offset = r.U32();
            // An entry with both number and length zero is an unused slot. Number 0 with a length
            // is the font information.
            if (num == 0 && len == 0)
                continue;
            if (len > unsigned(MaxShxShapeBytes))
                throw ShxError{r.Pos() - 8,
                               QStringLiteral("a shape of more than %1 bytes").arg(MaxShxShapeBytes)};
            // Entries point anywhere in the file, so each is checked against its full size. The
            // sum is made in 64 bits, where a large offset cannot wrap around.
            if (qint64(offset) + len > r.Size())
                throw ShxError{r.Pos() - 4, QStringLiteral("a shape lies beyond the end of the file")};
            QString name;
            RawShape body = BodyOf(r, offset, int(len), &name);
            if (num == 0) {
                face.name = name;
                readInfo(body);
            } else {
                shapes[num] = body;
            }
        }
    }
    // A zero height must be refused before any shape runs, because extended subshapes divide by
    // it.
    if (!haveInfo || above <= 0.0)
        throw ShxError{sub + 1, QStringLiteral("no font height")};
    face.height = above;

    ShapeRunner runner(type, shapes, above);
    iconv_t gbk = type == ShxType::Bigfont ? iconv_open("UTF-32LE", "GBK") : reinterpret_cast<iconv_t>(-1);
    // Closes the converter on every way out, including when a damaged shape throws in the loop
    // below.
    struct Closer
    {
        iconv_t cd;
        ~Closer()
        {
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(cd);
        }
    } closer{gbk};
    for (const auto& [num, raw] : shapes) {
        char32_t c = type == ShxType::Bigfont ? FromGbk(gbk, num) : char32_t(num);
        // Runs even when the number has no character, so its damage is still found. Such a shape
        // yields no glyph but can still serve others as a subshape.
        StrokeGlyph glyph = runner.Run(raw);
        if (c != 0)
            face.glyphs[c] = std::move(glyph);
    }
    return face;
}

} // namespace

// Returns nothing on damage, with the file name, byte offset and reason in `error`, which may be
// null. Only ShxError is caught; other exceptions, such as running out of memory, pass to the
// caller.
std::optional<StrokeFace> ReadShx(const QByteArray& data, const QString& fileName, QString* error)
{
    try {
        return Parse(data);
    } catch (const ShxError& e) {
        if (error)
            *error = QStringLiteral("%1: offset %2: %3").arg(fileName).arg(e.offset).arg(e.what);
        return std::nullopt;
    }
}

} // namespace Glyphs
