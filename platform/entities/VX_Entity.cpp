/*
 * Provides what drawn objects have in common: identity, pen and colour, transforms, fills, arrays,
 * drawing, snapping and the text form. The outline comes from GetEntityPath, which yields nothing
 * here and is overridden by the kinds; hatching, drawing, snapping and the box are built on it.
 * m_box caches the extent of outline and fills, so a change of shape has to end in
 * CalculateBorder. Less common settings sit in a separate block that is created when a non-const
 * call first asks for it; until then readers see shared defaults. Moves, rotations, mirrors,
 * scalings and leans all pass through TransByMatrix.
 */
#include "VX_Entity.h"

#include "CVXZoom.h"
#include "Hatch.h"
#include "LogFile.h"
#include "VX_Archive.h"
#include "VX_BezierSegment.h"
#include "VX_EntityIO.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"
#include "VX_LayerManager.h"
#include "VX_LineRaster.h"
#include "VX_Tolerance.h"

#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {
// The id that the next InitId hands out. Reading a record pushes it past the id found there.
std::atomic<std::uint32_t> g_nextId{1};

// Array sizes beyond these are damage, not a job (and would take hours to draw).
constexpr int kMaxArrayCount = 100000;
// Both limits apply together: 100000 columns by 10 rows just fits, 100000 by 11 does not.
constexpr long long kMaxArrayCopies = 1000000;

// Keeps a scale factor away from zero, so that a scaling does not flatten the object beyond
// recovery. The sign survives, and 0 itself becomes the positive minimum.
double ClampFactor(double f)
{
    if (std::abs(f) < VX_Tolerance::MinScaleFactor)
        return f < 0.0 ? -VX_Tolerance::MinScaleFactor : VX_Tolerance::MinScaleFactor;
    return f;
}

// Nearest vertex-like point of a set of candidates within tol (plan).
struct NearestPick
{
    NearestPick(const VX_Point& point, double tolerance) : p(point), tol(tolerance) {}

    // Held by reference, so the point has to outlive the pick. In the two helpers below it is the
    // caller's argument.
    const VX_Point& p;
    double tol;
    // A negative distance means that no candidate has been accepted yet.
    double best = -1.0;
    int index = -1;
    VX_Point at;

    void Offer(const VX_Point& q, int i)
    {
        double d = p.DistanceTo2D(q);
        // The strict comparison keeps the earlier of two candidates at the same distance.
        if (d <= tol && (best < 0.0 || d < best)) {
            best = d;
            index = i;
            at = q;
        }
    }
    bool Found(VX_Point& out, int& outIndex) const
    {
        if (index < 0)
            return false;
        out = at;
        outIndex = index;
        return true;
    }
};

bool SnapEnds(const VX_PolylineList& list, const VX_Point& p, VX_Point& out, int& index, double tol)
{
    NearestPick pick(p, tol);
    int k = 0;
    for (const VX_Polyline& pl : list) {
        if (pl.IsEmpty()) {
            // An empty polyline still uses up two numbers, so that polyline n, counted from 0,
            // owns ends 2n and 2n + 1. The back of the third polyline is 5 whatever comes before
            // it.
            k += 2;
            continue;
        }
        pick.Offer(pl.Front(), k++);
        pick.Offer(pl.Back(), k++);
    }
    return pick.Found(out, index);
}

bool SnapMiddles(const VX_PolylineList& list, const VX_Point& p, VX_Point& out, int& index, double tol)
{
    NearestPick pick(p, tol);
    int k = 0;
    for (const VX_Polyline& pl : list) {
        // A single point has no middle, but it is still counted, so the index remains the position
        // in the list.
        if (pl.GetSize() >= 2)
            pick.Offer(pl.MiddlePoint(), k);
        ++k;
    }
    return pick.Found(out, index);
}

bool SnapOn(const VX_PolylineList& list, const VX_Point& p, VX_Point& out, int& index, double& param,
            double tol)
{
    double best = -1.0;
    int k = 0;
    for (const VX_Polyline& pl : list) {
        VX_Point n;
        int seg = 0;
        double t = 0.0;
        double d = pl.NearestPoint(p, &n, &seg, &t);
        // out, index and param are written only on a hit, so they stay untouched when the result
        // is false.
        if (d >= 0.0 && d <= tol && (best < 0.0 || d < best)) {
            best = d;
            out = n;
            index = k;
            // Whole part the segment, fraction the place along it: 3.25 is a quarter of the way
            // along the fourth segment.
            param = seg + t;
        }
        ++k;
    }
    return best >= 0.0;
}

void TransformList(VX_PolylineList& list, const VX_Matrix& m)
{
    for (VX_Polyline& pl : list)
        for (VX_Point& q : pl.Points())
            q = m.Apply(q);
}

// A matrix that only shifts: hatch lines are anchored to the region, so they just move along.
bool IsTranslation(const VX_Matrix& m)
{
    // The 3 by 3 part has to be the identity exactly. Even a tiny rotation counts as a change and
    // leads to new hatching; the shift itself is not looked at.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m.m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != (r == c ? 1.0 : 0.0))
                return false;
    return true;
}

// Hatches one fill from the outline; a refused record leaves it without lines, and the log
// says why (the settings stay, so a corrected record hatches again).
void HatchSlot(VX_Entity::FillSlot& slot, const VX_PolylineList& outline)
{
    VX_Hatch::Result r = VX_Hatch::HatchOutlines(outline, slot.m_data);
    // Having no fill is a normal outcome and is not logged, nor is a refusal that gives no reason.
    if (r.m_status != VX_Hatch::Status::Ok && r.m_status != VX_Hatch::Status::NoFill && !r.m_reason.empty())
        g_LogFile.Write("Fill not hatched: %s", r.m_reason.c_str());
    slot.m_path = std::move(r.m_lines);
}

void AllFillPaths(const VX_Entity& e, VX_PolylineList& list)
{
    for (int i = 0; i < VX_FillCount; ++i)
        e.GetFillPath(i, list);
}

// Reused point buffer of the drawing code (user-interface thread only, so one is enough).
std::vector<QPointF>& PointBuffer()
{
    // The capacity survives between calls, and so do the last points: a user has to clear the
    // buffer before filling it.
    thread_local std::vector<QPointF> buffer;
    return buffer;
}

void DrawMarkSquare(QPainter* dc, const QPointF& c, double half)
{
    // The fifth point repeats the first, since a polyline does not close itself.
    QPointF pts[5] = {{c.x() - half, c.y() - half},
                      {c.x() + half, c.y() - half},
                      {c.x() + half, c.y() + half},
                      {c.x() - half, c.y() + half},
                      {c.x() - half, c.y() - half}};
    dc->drawPolyline(pts, 5);
}

// Traces the same corners in the same order as DrawMarkSquare, so that a mark has the same shape
// whichever route DrawSelectedMark takes. Change both together.
void RasterMarkSquare(VX_LineRaster& raster, const QPointF& c, double half)
{
    const QPointF pts[5] = {{c.x() - half, c.y() - half},
                            {c.x() + half, c.y() - half},
                            {c.x() + half, c.y() + half},
                            {c.x() - half, c.y() + half},
                            {c.x() - half, c.y() - half}};
    raster.Polyline(pts, 5);
}
} // namespace

// Fills are copied in depth, lines included, so hatching one object again leaves its copy alone.
VX_Entity::RareSettings::RareSettings(const RareSettings& other)
    : m_alignType(other.m_alignType), m_markMode(other.m_markMode), m_arrayColumns(other.m_arrayColumns),
      m_arrayRows(other.m_arrayRows), m_arrayDx(other.m_arrayDx), m_arrayDy(other.m_arrayDy),
      m_fills(other.m_fills ? std::make_unique<Fills>(*other.m_fills) : nullptr)
{
}

// Reading through a const object allocates nothing: without a block of its own, the object shows
// the one shared set of defaults.
const VX_Entity::RareSettings& VX_Entity::Rare() const
{
    static const RareSettings defaults;
    return m_rare ? *m_rare : defaults;
}

// Inside a non-const method a plain Rare() picks this overload and creates the block even if the
// value is only read. Test m_rare or FillArray() first where that matters.
VX_Entity::RareSettings& VX_Entity::Rare()
{
    if (!m_rare)
        m_rare = std::make_unique<RareSettings>();
    return *m_rare;
}

VX_Entity::VX_Entity() = default;

// The copy keeps the id, so both objects carry the same one until InitId is called on either. The
// parent is not taken over: a copy starts outside any container.
VX_Entity::VX_Entity(const VX_Entity& other)
    : m_box(other.m_box), m_id(other.m_id), m_layer(other.m_layer), m_name(other.m_name),
      m_color(other.m_color), m_selected(other.m_selected), m_locked(other.m_locked), m_parent(nullptr),
      m_rare(other.m_rare ? std::make_unique<RareSettings>(*other.m_rare) : nullptr),
      m_rotateBase(other.m_rotateBase)
{
}

VX_Entity::~VX_Entity() = default;

// Takes over the other object's state, id included, but leaves m_parent as it is, so the target
// stays in the container that holds it.
void VX_Entity::AssignEntity(const VX_Entity& other)
{
    if (this == &other)
        return;
    m_box = other.m_box;
    m_id = other.m_id;
    m_name = other.m_name;
    m_selected = other.m_selected;
    m_locked = other.m_locked;
    m_layer = other.m_layer;
    m_color = other.m_color;
    m_rare = other.m_rare ? std::make_unique<RareSettings>(*other.m_rare) : nullptr;
    m_rotateBase = other.m_rotateBase;
}

void VX_Entity::InitId()
{
    m_id = g_nextId.fetch_add(1);
}

// Sets the pen of the outline. Each fill has a pen number of its own in its FillData, which this
// does not touch.
void VX_Entity::SetLayer(int pen, QRgb colour)
{
    m_layer = pen;
    m_color = colour;
}

void VX_Entity::GetArrayBox(VX_Rect& box) const
{
    VX_Rect b;
    GetBox(b);
    box = b;
    const RareSettings& r = Rare();
    if (!b.IsValidVX_Rect() || (r.m_arrayColumns <= 1 && r.m_arrayRows <= 1))
        return;
    double cx = (r.m_arrayColumns - 1) * r.m_arrayDx, ry = (r.m_arrayRows - 1) * r.m_arrayDy;
    // The two bits of k switch the column and row shift, giving the other three corner copies. The
    // copies between them cannot reach further out. With 3 columns at 10 and 2 rows at 5 the
    // shifts are (20, 0), (0, 5) and (20, 5).
    for (int k = 1; k < 4; ++k) {
        VX_Rect c = b;
        c.MoveVX_Rect((k & 1) ? cx : 0.0, (k & 2) ? ry : 0.0, 0.0);
        box.UnionVX_Rect(c);
    }
}

void VX_Entity::ResetRotateBasePt()
{
    VX_Rect b;
    GetBox(b);
    m_rotateBase = b.IsValidVX_Rect() ? b.Center() : VX_Point();
}

VX_Entity::FillSlot* VX_Entity::GetFillSlot(int i)
{
    // Tested before anything else, so that a bad index does not create the settings block.
    if (i < 0 || i >= VX_FillCount)
        return nullptr;
    std::unique_ptr<Fills>& fills = Rare().m_fills;
    if (!fills)
        fills = std::make_unique<Fills>();
    return &(*fills)[static_cast<std::size_t>(i)];
}

// Creates nothing. Null can mean a bad index or simply an object without a fill array, and callers
// treat both as no fill.
const VX_Entity::FillSlot* VX_Entity::GetFillSlot(int i) const
{
    const Fills* fills = FillArray();
    return i >= 0 && i < VX_FillCount && fills ? &(*fills)[static_cast<std::size_t>(i)] : nullptr;
}

// Gives write access to the lines but does not set m_exists. Drawing, saving and snapping pass
// over a slot in which it is false.
VX_PolylineList* VX_Entity::GetFillPathList(int i)
{
    FillSlot* s = GetFillSlot(i);
    return s ? &s->m_path : nullptr;
}

// --- virtual operations ---

void VX_Entity::Init()
{
    // Dropping the block takes the fills, array, alignment and mark mode back to their defaults.
    // Id, name, pen and colour are kept.
    m_selected = false;
    m_locked = false;
    m_rare.reset();
}

void VX_Entity::SetLock(bool locked)
{
    m_locked = locked;
}

bool VX_Entity::IsContainer() const
{
    return false;
}

bool VX_Entity::IsAtom() const
{
    return !IsContainer() && !IsAutomation();
}

bool VX_Entity::IsAutomation() const
{
    return false;
}

void VX_Entity::Move(double dx, double dy, double dz)
{
    // Going through the virtual TransByMatrix means that a kind overriding that one method gets
    // every transform here right.
    TransByMatrix(VX_Matrix::Translation(dx, dy, dz));
}

void VX_Entity::Move(const VX_Point& d)
{
    Move(d.x, d.y, d.z);
}

void VX_Entity::Rotate(const VX_Point& base, double angle, int plane)
{
    TransByMatrix(VX_Matrix::Rotation(base, angle, plane));
}

void VX_Entity::Mirror(const VX_Point& p1, const VX_Point& p2)
{
    TransByMatrix(VX_Matrix::Mirror(p1, p2));
}

void VX_Entity::Scale(const VX_Point& base, double sx, double sy, double sz)
{
    // Negative factors pass through and mirror the object; only values close to zero are replaced.
    TransByMatrix(VX_Matrix::Scaling(base, ClampFactor(sx), ClampFactor(sy), ClampFactor(sz)));
}

void VX_Entity::Lean(int axis, const VX_Point& base, double factor, int plane)
{
    TransByMatrix(VX_Matrix::Lean(axis, base, factor, plane));
}

void VX_Entity::SaveText(VX_Archive& ar) const
{
    VX_FieldWriter("ID").Add(m_id).WriteTo(ar);
    if (!m_name.isEmpty())
        VX_FieldWriter("NAME").AddText(m_name.toStdString()).WriteTo(ar);
    VX_FieldWriter("LAYER").Add(m_layer).Add(static_cast<std::uint32_t>(m_color)).WriteTo(ar);
    if (m_locked)
        VX_FieldWriter("LOCK").Add(1).WriteTo(ar);
    if (m_selected)
        VX_FieldWriter("SEL").Add(1).WriteTo(ar);
    // Fields at their defaults are left out: most objects of a job have them.
    const RareSettings& r = Rare();
    if (r.m_alignType != 0)
        VX_FieldWriter("ALIGN").Add(r.m_alignType).WriteTo(ar);
    // -0.0 compares equal to 0.0, so the sign is tested separately; otherwise a negative zero
    // would be dropped from the file.
    if (r.m_arrayColumns != 1 || r.m_arrayRows != 1 || r.m_arrayDx != 0.0 || r.m_arrayDy != 0.0 ||
        std::signbit(r.m_arrayDx) || std::signbit(r.m_arrayDy))
        VX_FieldWriter("ARRAY")
            .Add(r.m_arrayColumns)
            .Add(r.m_arrayRows)
            .Add(r.m_arrayDx)
            .Add(r.m_arrayDy)
            .WriteTo(ar);
    if (r.m_markMode != 0)
        VX_FieldWriter("MARKMODE").Add(r.m_markMode).WriteTo(ar);
    // A base point at the box centre is the reader's default (the box is computed anew).
    const VX_Point centre = m_box.IsValidVX_Rect() ? m_box.Center() : VX_Point();
    // Compares the bits, not the values: a base point that differs from the centre in the last
    // bit, or by the sign of a zero, is written out and comes back unchanged.
    if (std::memcmp(&centre, &m_rotateBase, sizeof centre) != 0)
        VX_FieldWriter("ROTBASE").Add(m_rotateBase).WriteTo(ar);
    for (int i = 0; i < VX_FillCount; ++i) {
        const FillSlot* slot = GetFillSlot(i);
        if (!slot || !slot->m_exists)
            continue;
        const FillSlot& f = *slot;
        const FillData& d = f.m_data;
        // The sequence of these values is the format: ReadTextField takes them back one by one in
        // the same order, so both places have to change together. The record also has to precede
        // its FPL lines, which the reader refuses otherwise.
        VX_FieldWriter("FILL")
            .Add(i)
            .Add(d.m_fillMode)
            .Add(d.m_evenLines)
            .Add(d.m_secondAngleOn)
            .Add(d.m_autoRotate)
            .Add(d.m_wholeObject)
            .Add(d.m_lineEndOptimise)
            .Add(d.m_triangleFacetFill)
            .Add(d.m_ringCount)
            .Add(d.m_marksPerStep)
            .Add(d.m_currentMarkCount)
            .Add(d.m_pen)
            .Add(d.m_lineSpacing)
            .Add(d.m_angle)
            .Add(d.m_margin)
            .Add(d.m_startOffset)
            .Add(d.m_endOffset)
            .Add(d.m_lineIndent)
            .Add(d.m_ringSpacing)
            .Add(d.m_secondAngle)
            .Add(d.m_rotationAngle)
            .WriteTo(ar);
        // The lines are saved along with the settings because the reader below does not hatch; it
        // takes them as they stand.
        for (const VX_Polyline& pl : f.m_path) {
            VX_FieldWriter w("FPL");
            w.Add(i).Add(pl.Points().size());
            for (const VX_Point& p : pl.Points())
                w.Add(p);
            w.WriteTo(ar);
        }
    }
}

void VX_Entity::ReadText(VX_Archive& ar)
{
    // NaN marks a base point that has not been read, which no finite value could do without being
    // mistaken for a real one.
    constexpr double unset = std::numeric_limits<double>::quiet_NaN();
    m_rotateBase = VX_Point(unset, unset, unset);
    for (;;) {
        std::string_view line = ar.ReadRequired();
        if (line == "END")
            break;
        std::string_view values;
        std::string_view key = VX_FieldReader::SplitKey(line, values);
        VX_FieldReader fields(values);
        // A line with an unknown key is passed over. An unknown nested object runs to its own END,
        // so the whole block is skipped; otherwise that END would finish this object too early.
        if (!ReadTextField(key, fields, ar) && key == "OBJ")
            SkipEntityBlock(ar);
    }
    // Computes the box, so it has to run before the reset below, which takes the base point from
    // the box centre.
    EndReadText();
    if (std::isnan(m_rotateBase.x))
        ResetRotateBasePt();
}

bool VX_Entity::ReadTextField(std::string_view key, VX_FieldReader& f, VX_Archive& /*ar*/)
{
    if (key == "ID") {
        m_id = f.Integer<std::uint32_t>();
        // Ids given later stay above every id read.
        std::uint32_t next = g_nextId.load();
        // The largest id has no successor, so it is used as it is instead of wrapping round to 0.
        const std::uint32_t after = m_id == std::numeric_limits<std::uint32_t>::max() ? m_id : m_id + 1;
        // A failed exchange reloads next, and the loop tries again until the counter is high
        // enough. With the counter at 5, id 9 raises it to 10 and id 3 changes nothing. The test
        // against after ends the loop for the largest id, where m_id >= next would stay true.
        while (m_id >= next && next != after && !g_nextId.compare_exchange_weak(next, after)) {
        }
    } else if (key == "NAME") {
        m_name = QString::fromStdString(f.Text());
    } else if (key == "LAYER") {
        m_layer = f.IntIn(0, 255);
        m_color = f.Integer<std::uint32_t>();
    } else if (key == "LOCK") {
        m_locked = f.Flag();
    } else if (key == "SEL") {
        m_selected = f.Flag();
    } else if (key == "ALIGN") {
        SetAlignType(f.Int());
    } else if (key == "ARRAY") {
        int c = f.IntIn(1, kMaxArrayCount), r = f.IntIn(1, kMaxArrayCount);
        // Widened before multiplying, since 100000 by 100000 does not fit a 32-bit int. A file
        // with too many copies is refused here, whereas SetArrayInfo would cut the rows down.
        if (static_cast<long long>(c) * r > kMaxArrayCopies)
            throw VX_FormatError("an array has too many copies");
        double dx = f.Double(), dy = f.Double();
        SetArrayInfo(c, r, dx, dy);
    } else if (key == "MARKMODE") {
        if (const int mode = f.Int(); mode != 0 || m_rare)
            Rare().m_markMode = mode;
    } else if (key == "ROTBASE") {
        m_rotateBase = f.Point();
    } else if (key == "FILL") {
        int i = f.IntIn(0, VX_FillCount - 1);
        FillData d;
        d.m_fillMode = f.Int();
        d.m_evenLines = f.Int();
        d.m_secondAngleOn = f.Int();
        d.m_autoRotate = f.Int();
        d.m_wholeObject = f.Int();
        d.m_lineEndOptimise = f.Int();
        d.m_triangleFacetFill = f.Int();
        d.m_ringCount = f.Int();
        d.m_marksPerStep = f.Int();
        d.m_currentMarkCount = f.Int();
        d.m_pen = f.Int();
        d.m_lineSpacing = f.Double();
        d.m_angle = f.Double();
        d.m_margin = f.Double();
        d.m_startOffset = f.Double();
        d.m_endOffset = f.Double();
        d.m_lineIndent = f.Double();
        d.m_ringSpacing = f.Double();
        d.m_secondAngle = f.Double();
        d.m_rotationAngle = f.Double();
        FillSlot& s = *GetFillSlot(i);
        s.m_exists = true;
        s.m_data = d;
    } else if (key == "FPL") {
        int i = f.IntIn(0, VX_FillCount - 1);
        std::size_t n = f.Count(3);
        // The const overload is forced so that a stray FPL record is refused without first
        // creating an empty fill array.
        const FillSlot* known = std::as_const(*this).GetFillSlot(i);
        if (!known || !known->m_exists)
            throw VX_FormatError("fill lines come before their fill");
        VX_Polyline pl;
        pl.Points().reserve(n);
        for (std::size_t k = 0; k < n; ++k)
            pl.AddPoint(f.Point());
        GetFillSlot(i)->m_path.push_back(std::move(pl));
    } else {
        // False hands the key back. A derived kind tries its own keys first and calls this one
        // last, as VX_Ellipse does, so nobody knows the key at this point.
        return false;
    }
    return true;
}

void VX_Entity::EndReadText()
{
    CalculateBorder();
}

void VX_Entity::SetMarkMode(int mode)
{
    // Zero is the default and is stored only if the block already exists; otherwise setting it
    // would cost an allocation for nothing.
    if (mode != 0 || m_rare)
        Rare().m_markMode = mode;
}

int VX_Entity::GetMarkMode() const
{
    return Rare().m_markMode;
}

// Uses the current chord tolerance. A derived class that overrides the two-argument form hides
// this one unless it brings it back with a using declaration, as VX_Ellipse does.
void VX_Entity::GetEntityPath(VX_PolylineList& list) const
{
    GetEntityPath(list, VX_Tolerance::GetChord());
}

void VX_Entity::GetEntityPath(VX_PolylineList& /*list*/, double /*chord*/) const {}

// Appends to the list without clearing it, so that AllFillPaths can gather several fills and
// CalculateBorder can add them to the outline.
void VX_Entity::GetFillPath(int i, VX_PolylineList& list) const
{
    const FillSlot* s = GetFillSlot(i);
    if (s && s->m_exists)
        list.insert(list.end(), s->m_path.begin(), s->m_path.end());
}

void VX_Entity::SetFill(int i, const FillData& data)
{
    // Two steps: store the settings, then hatch. ReFill here works through all existing fills, not
    // just number i.
    SetFillProperty(i, data);
    ReFill();
}

// Stores settings without hatching: the slot keeps its previous lines until ReFill runs. This lets
// a caller set several fills and hatch once.
void VX_Entity::SetFillProperty(int i, const FillData& data)
{
    FillSlot* s = GetFillSlot(i);
    if (!s)
        return;
    // Mode 0 stands for no fill, so the slot is emptied, lines included, instead of being kept as
    // a fill that draws nothing.
    if (data.m_fillMode == 0) {
        DeleteFill(i);
        return;
    }
    s->m_exists = true;
    s->m_data = data;
}

bool VX_Entity::GetFillProperty(int i, FillData& data) const
{
    const FillSlot* s = GetFillSlot(i);
    if (!s || !s->m_exists)
        return false;
    data = s->m_data;
    return true;
}

void VX_Entity::DeleteFill(int i)
{
    if (FillSlot* s = GetFillSlot(i))
        *s = FillSlot();
}

void VX_Entity::ReFill()
{
    Fills* fills = FillArray();
    if (!fills)
        return;
    VX_PolylineList outline;
    bool haveOutline = false;
    for (FillSlot& s : *fills) {
        if (!s.m_exists)
            continue;
        // The outline is flattened at most once, when the first existing fill needs it, and then
        // shared by the others.
        if (!haveOutline) {
            GetEntityPath(outline);
            haveOutline = true;
        }
        HatchSlot(s, outline);
    }
    // The new lines may reach further or less far than the old ones, and the box includes them.
    if (haveOutline)
        CalculateBorder();
}

void VX_Entity::IncreaseAngle(int i)
{
    // FillArray() is asked first because the non-const GetFillSlot would create an array just to
    // find it empty.
    FillSlot* s = FillArray() ? GetFillSlot(i) : nullptr;
    if (!s || !s->m_exists)
        return;
    FillData& d = s->m_data;
    // With 3 marks per step and a count of 0, the first two calls only count and the third turns
    // the hatching. A step of 0 or less is treated as 1 and turns it on each call.
    if (++d.m_currentMarkCount < std::max(1, d.m_marksPerStep))
        return;
    d.m_currentMarkCount = 0;
    // Keeps the angle within one turn: 350 plus 15 becomes 5. fmod keeps the sign, so -350 minus
    // 15 becomes -5.
    const double angle = std::fmod(d.m_angle + d.m_rotationAngle, 360.0);
    // An infinite or undefined sum leaves the old angle in place, though the counter has already
    // started again.
    if (!std::isfinite(angle))
        return;
    d.m_angle = angle;
    // Through ReFill, so kinds that keep the lines they were given keep them.
    ReFill();
}

// The layer table wins when there is one; m_color is used only without it.
QRgb VX_Entity::DrawColor(const VX_LayerManager* layers) const
{
    return layers ? layers->GetLayerColor(m_layer) : m_color;
}

void VX_Entity::DrawPolylines(QPainter* dc, const CVXZoom& zoom, const VX_PolylineList& list,
                              const VX_Point& offset)
{
    VX_LineRaster raster(dc);
    // A painter whose image can be written directly takes the raster route, which projects and
    // shifts the points itself. The rest of the method does the same through QPainter calls.
    if (raster.IsUsable()) {
        for (const VX_Polyline& pl : list)
            raster.ProjectedPolyline(pl.Points().data(), static_cast<int>(pl.Points().size()), zoom, offset);
        return;
    }
    std::vector<QPointF>& buf = PointBuffer();
    const bool shifted = !(offset == VX_Point());
    for (const VX_Polyline& pl : list) {
        const std::vector<VX_Point>& pts = pl.Points();
        if (pts.empty())
            continue;
        buf.clear();
        for (const VX_Point& p : pts)
            buf.push_back(zoom.WPtoLPF_3D(shifted ? p + offset : p));
        // QPainter draws nothing for a polyline of one point, so a lone point is drawn as a point.
        if (buf.size() == 1)
            dc->drawPoint(buf.front());
        else
            dc->drawPolyline(buf.data(), static_cast<int>(buf.size()));
    }
}

void VX_Entity::DrawPolylines(VX_LineRaster& raster, const CVXZoom& zoom, const VX_PolylineList& list)
{
    const VX_Point none;
    for (const VX_Polyline& pl : list)
        raster.ProjectedPolyline(pl.Points().data(), static_cast<int>(pl.Points().size()), zoom, none);
}

bool VX_Entity::DrawInRaster(VX_LineRaster& /*raster*/, const CVXZoom& /*zoom*/,
                             const VX_LayerManager* /*layers*/) const
{
    // Tells the caller that nothing was drawn. Kinds that can draw this way pass the call on to
    // DrawPathInRaster, as VX_Ellipse does.
    return false;
}

// Draws the object once, at its own place; array copies are not handled here.
bool VX_Entity::DrawPathInRaster(VX_LineRaster& raster, const CVXZoom& zoom,
                                 const VX_LayerManager* layers) const
{
    VX_PolylineList list;
    GetEntityPath(list);
    DrawPolylines(raster, zoom, list);
    if (const Fills* fills = FillArray()) {
        // The fills change the raster's colour, so the outline's colour is kept and put back for
        // whatever is drawn next. Without layers the fills use it too.
        const QRgb outline = raster.Colour();
        for (const FillSlot& s : *fills) {
            if (!s.m_exists || s.m_path.empty())
                continue;
            if (layers)
                raster.SetColour(layers->GetLayerColor(s.m_data.m_pen));
            DrawPolylines(raster, zoom, s.m_path);
        }
        raster.SetColour(outline);
    }
    return true;
}

void VX_Entity::DrawByCheck(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, int mode) const
{
    VX_Rect box;
    GetArrayBox(box);
    if (!box.IsValidVX_Rect())
        return;
    double h0, h1, v0, v1;
    box.GetPlaneRange(zoom.GetViewMode(), h0, h1, v0, v1);
    VX_Rect projected(h0, h1, v0, v1);
    VX_Rect visible = zoom.GetVisibleRect();
    // A small margin, one over the scale, keeps objects that lie right at the edge of the view. At
    // a scale of 4 it is 0.25 units.
    visible.Inflate(1.0 / zoom.GetScaleExact());
    if (!projected.IsVX_RectInteract(visible))
        return;
    // Reported for the whole array, not just its visible part, and only once the object has passed
    // the test above.
    zoom.AddInvalidateRect(projected);
    const RareSettings& a = Rare();
    if (a.m_arrayColumns <= 1 && a.m_arrayRows <= 1) {
        DrawDirect(dc, zoom, layers, mode);
        return;
    }
    // Copy (0, 0) is the object itself. GetArrayBox uses the same steps; if the two disagreed,
    // copies in view could be left out by the test above.
    for (int r = 0; r < a.m_arrayRows; ++r)
        for (int c = 0; c < a.m_arrayColumns; ++c)
            DrawWithOffset(dc, zoom, layers, c * a.m_arrayDx, r * a.m_arrayDy, 0.0, mode);
}

void VX_Entity::DrawDirect(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, int mode) const
{
    DrawWithOffset(dc, zoom, layers, 0.0, 0.0, 0.0, mode);
}

void VX_Entity::DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                               double dy, double dz, int mode) const
{
    if (!dc)
        return;
    // In mode -1 the caller's pen and raster operation stay in force, and the painter is neither
    // saved nor restored here.
    const bool ownPen = mode != VX_DrawMode::Current;
    if (ownPen) {
        dc->save();
        QPen pen;
        SetDrawInfo(dc, mode, pen, DrawColor(layers));
    }
    const VX_Point offset(dx, dy, dz);
    VX_PolylineList list;
    GetEntityPath(list);
    DrawPolylines(dc, zoom, list, offset);
    // Each fill in the colour of its own pen (XOR feedback keeps one colour).
    if (const Fills* fills = FillArray()) {
        const QPen outlinePen = dc->pen();
        for (const FillSlot& s : *fills) {
            if (!s.m_exists || s.m_path.empty())
                continue;
            if (layers && !VX_IsXorDrawMode(mode)) {
                QPen fillPen = outlinePen;
                fillPen.setColor(QColor(layers->GetLayerColor(s.m_data.m_pen)));
                dc->setPen(fillPen);
            }
            DrawPolylines(dc, zoom, s.m_path, offset);
        }
        // Needed above all in mode -1, where no restore follows: without it the next object would
        // be drawn in the pen of the last fill.
        dc->setPen(outlinePen);
    }
    if (ownPen)
        dc->restore();
}

void VX_Entity::DrawSelectedMark(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* /*layers*/,
                                 int mode, int nodeMode) const
{
    if (!dc)
        return;
    VX_Rect box;
    GetBox(box);
    if (!box.IsValidVX_Rect())
        return;
    QRect r = zoom.WPtoLP_3D(box);
    const double half = 3.0;
    // Every mark off the device draws nothing: a job selected whole is mostly out of sight.
    if (const QPaintDevice* dev = dc->device();
        dev && dc->transform().isIdentity() && !dc->viewTransformEnabled() &&
        !r.adjusted(-4, -4, 4, 4).intersects(QRect(0, 0, dev->width(), dev->height())))
        return;
    // Marks are always XOR so that showing and hiding pair up. A selection of the whole job
    // draws four marks per object: straight into the buffer when it allows, with the pixels
    // the painter would light.
    VX_LineRaster raster =
        mode == VX_DrawMode::Current ? VX_LineRaster(dc) : VX_LineRaster(dc, qRgb(0, 0, 0));
    VX_Point head;
    // The head mark is added only on request and only if the object has a start point; head is not
    // read otherwise.
    const bool withHead = nodeMode && GetEntityHead(head);
    const QPointF headAt = withHead ? zoom.WPtoLPF_3D(head) : QPointF();
    // Between pixels, the painter's clipping at the image's border can differ by a pixel; well
    // inside or well outside, both agree.
    const QRectF headSquare(headAt.x() - 3.0, headAt.y() - 3.0, 6.0, 6.0);
    const bool headAgrees = raster.IsUsable() && (raster.Contains(headSquare) || raster.Misses(headSquare));
    // One list of marks serves both routes, with square standing for the raster or the painter
    // version, so the two cannot drift apart. The head's square is smaller, 2 to each side against
    // 3.
    auto marks = [&](auto square) {
        square(QPointF(r.left(), r.top()), half);
        square(QPointF(r.right(), r.top()), half);
        square(QPointF(r.left(), r.bottom()), half);
        square(QPointF(r.right(), r.bottom()), half);
        if (withHead)
            square(headAt, 2.0);
    };
    // One head square crossing the border sends all marks of this object to the painter. The
    // corner marks lie on whole pixels and need no such test.
    if (raster.IsUsable() && (!withHead || headAgrees)) {
        if (mode != VX_DrawMode::Current)
            raster.SetXor(true);
        marks([&](const QPointF& c, double h) { RasterMarkSquare(raster, c, h); });
        return;
    }
    dc->save();
    if (mode != VX_DrawMode::Current) {
        QPen pen;
        SetDrawInfo(dc, VX_DrawMode::Xor, pen, qRgb(0, 0, 0));
    }
    marks([&](const QPointF& c, double h) { DrawMarkSquare(dc, c, h); });
    dc->restore();
}

bool VX_Entity::Pick(const VX_Point& p, double tol) const
{
    VX_Rect box;
    GetBox(box);
    // The cheap test comes first. The box includes the fill lines, so a point on a fill that
    // reaches past the outline still gets through.
    if (!box.IsValidVX_Rect() || !box.ContainsNear(p, tol))
        return false;
    if (IsPointOnEntity(p, tol))
        return true;
    VX_Point out;
    int index = 0;
    double param = 0.0;
    return SnapFillOnEntity(p, out, index, param, tol);
}

void VX_Entity::GetBox(VX_Rect& box) const
{
    box = m_box;
}

void VX_Entity::CalculateBorder()
{
    VX_PolylineList list;
    GetEntityPath(list);
    // Fill lines count as part of the extent because Pick and DrawByCheck discard by the box. An
    // override has to include them too, which is what UnionFillBox is for.
    AllFillPaths(*this, list);
    m_box = GetVX_PolylineListBox(list);
}

bool VX_Entity::IsInWindow(const VX_Rect& window) const
{
    VX_Rect box;
    GetBox(box);
    return box.IsInVX_Rect(window);
}

bool VX_Entity::IsPointOnEntity(const VX_Point& p, double tol) const
{
    VX_Point out;
    int index = 0;
    double param = 0.0;
    return SnapOnEntity(p, out, index, param, tol);
}

// The index follows the order of the polylines, two ends for each. Kinds with characteristic
// points of their own override this, as VX_Ellipse does.
bool VX_Entity::SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    VX_PolylineList list;
    GetEntityPath(list);
    return SnapEnds(list, p, out, index, tol);
}

bool VX_Entity::SnapMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    VX_PolylineList list;
    GetEntityPath(list);
    return SnapMiddles(list, p, out, index, tol);
}

bool VX_Entity::SnapCenter(const VX_Point& /*p*/, VX_Point& /*out*/, double /*tol*/) const
{
    return false;
}

bool VX_Entity::SnapOnEntity(const VX_Point& p, VX_Point& out, int& index, double& param, double tol) const
{
    // Boxes first: most objects are far from the point. An object whose box was never
    // computed is tested on its path.
    if (m_box.xmin <= m_box.xmax && !m_box.ContainsNear(p, tol))
        return false;
    VX_PolylineList list;
    GetEntityPath(list);
    return SnapOn(list, p, out, index, param, tol);
}

bool VX_Entity::SnapFillEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    VX_PolylineList list;
    AllFillPaths(*this, list);
    return SnapEnds(list, p, out, index, tol);
}

bool VX_Entity::SnapFillMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    VX_PolylineList list;
    AllFillPaths(*this, list);
    return SnapMiddles(list, p, out, index, tol);
}

bool VX_Entity::SnapFillCenter(const VX_Point& p, VX_Point& out, double tol) const
{
    // The centre of the hatched area: the centre of the fill lines' box.
    VX_PolylineList list;
    AllFillPaths(*this, list);
    if (list.empty())
        return false;
    VX_Point c = GetVX_PolylineListBox(list).Center();
    if (p.DistanceTo2D(c) > tol)
        return false;
    out = c;
    return true;
}

bool VX_Entity::SnapFillOnEntity(const VX_Point& p, VX_Point& out, int& index, double& param,
                                 double tol) const
{
    // Looks for a fill with lines before copying any, since this runs for each object tested by
    // Pick.
    bool any = false;
    if (const Fills* fills = FillArray())
        for (const FillSlot& s : *fills)
            any = any || (s.m_exists && !s.m_path.empty());
    if (!any)
        return false;
    VX_PolylineList list;
    AllFillPaths(*this, list);
    return SnapOn(list, p, out, index, param, tol);
}

void VX_Entity::SetArrayInfo(int columns, int rows, double dx, double dy)
{
    const int c = std::clamp(columns, 1, kMaxArrayCount);
    // The rows get what the columns leave of the total: 50000 columns allow 20 rows. c is at least
    // 1 here, so the division is defined.
    const int r =
        std::clamp(rows, 1, static_cast<int>(std::min<long long>(kMaxArrayCount, kMaxArrayCopies / c)));
    // A step that is infinite or not a number would spoil the array's box, so it becomes 0.
    dx = std::isfinite(dx) ? dx : 0.0;
    dy = std::isfinite(dy) ? dy : 0.0;
    // A negative zero is kept: it is written back as it was read.
    if (!m_rare && c == 1 && r == 1 && dx == 0.0 && dy == 0.0 && !std::signbit(dx) && !std::signbit(dy))
        return;
    RareSettings& a = Rare();
    a.m_arrayColumns = c;
    a.m_arrayRows = r;
    a.m_arrayDx = dx;
    a.m_arrayDy = dy;
}

void VX_Entity::GetArrayInfo(int& columns, int& rows, double& dx, double& dy) const
{
    const RareSettings& a = Rare();
    columns = a.m_arrayColumns;
    rows = a.m_arrayRows;
    dx = a.m_arrayDx;
    dy = a.m_arrayDy;
}

// A kind that answers true also has to override GetSegmentCounts and GetNewSegment, which give 0
// and null here.
bool VX_Entity::CanToBezier() const
{
    return false;
}

int VX_Entity::GetSegmentCounts() const
{
    return 0;
}

std::unique_ptr<VX_BezierSegment> VX_Entity::GetNewSegment(int /*i*/) const
{
    return nullptr;
}

// A derived kind changes its own geometry first and calls this last, since the hatching and the
// box below both read the outline.
void VX_Entity::TransByMatrix(const VX_Matrix& matrix)
{
    // Kinds that keep the lines they were given (ReFill does nothing) need them transformed;
    // the others hatch anew at their stored angle, so the spacing stays what the page says.
    TransFillPaths(matrix);
    m_rotateBase = matrix.Apply(m_rotateBase);
    // After a pure shift the lines moved above are already right, and hatching again would only
    // cost time.
    if (FillArray() && !IsTranslation(matrix))
        ReFill();
    // Needed even after ReFill, which does not compute the box when the object has no fills.
    CalculateBorder();
}

// For kinds that work out the box of their outline themselves and need the fill lines joined to
// it.
void VX_Entity::UnionFillBox(VX_Rect& box) const
{
    if (const Fills* fills = FillArray())
        for (const FillSlot& s : *fills)
            if (s.m_exists)
                box.UnionVX_Rect(GetVX_PolylineListBox(s.m_path));
}

std::unique_ptr<VX_BezierSegment> VX_Entity::MakeSegment(std::vector<VX_BezierNode> nodes, bool closed) const
{
    auto s = std::make_unique<VX_BezierSegment>(std::move(nodes), closed);
    // The segment takes over pen and colour. Name, fills and array settings are not passed on.
    s->SetLayer(m_layer, m_color);
    return s;
}

void VX_Entity::TransFillPaths(const VX_Matrix& matrix)
{
    if (Fills* fills = FillArray())
        for (FillSlot& s : *fills)
            TransformList(s.m_path, matrix);
}

bool VX_Entity::GetEntityHead(VX_Point& head) const
{
    VX_PolylineList list;
    GetEntityPath(list);
    // Empty polylines at the front are passed over. If none has a point, head stays as the caller
    // left it.
    for (const VX_Polyline& pl : list) {
        if (!pl.IsEmpty()) {
            head = pl.Front();
            return true;
        }
    }
    return false;
}

bool VX_Entity::GetEntityTail(VX_Point& tail) const
{
    VX_PolylineList list;
    GetEntityPath(list);
    // Searched from the back, so with several polylines the tail can belong to a different one
    // than the head.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->IsEmpty()) {
            tail = it->Back();
            return true;
        }
    }
    return false;
}

// Builds the outline once and appends one shifted copy for each array place, row by row, in the
// order DrawByCheck draws them. Fill lines are not included.
void VX_Entity::GetEntityPathLine(VX_PolylineList& list) const
{
    VX_PolylineList one;
    GetEntityPath(one);
    const RareSettings& a = Rare();
    for (int r = 0; r < a.m_arrayRows; ++r) {
        for (int c = 0; c < a.m_arrayColumns; ++c) {
            VX_Point d(c * a.m_arrayDx, r * a.m_arrayDy, 0.0);
            for (const VX_Polyline& pl : one) {
                list.push_back(pl);
                if (!(d == VX_Point()))
                    list.back().Move(d);
            }
        }
    }
}
