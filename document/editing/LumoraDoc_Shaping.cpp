// Dashed lines, arrays, contour offsets, Booleans and joined curves: each builds its new
// objects first and then enters them through the change helpers, so a failure leaves the job
// as it was and one undo step reverses the operation.
#include "ArrayCells.h"

#include <document/DocumentIds.h>
#include <document/LumoraDoc.h>
#include <document/VX_Action.h>

#include <VX_Bezier.h>
#include <VX_ContainerEntity.h>
#include <VX_MPLine.h>
#include <VX_PathOperations.h>
#include <VX_SerialCount.h>
#include <VX_SerialText.h>
#include <VX_Text.h>
#include <WinApp.h>

#include <cmath>
#include <numbers>
#include <unordered_set>

namespace {

// Serves two purposes in MakeDashes: a step between points no longer than this is skipped, which
// also keeps the division by the step's length sound, and a break this close past a vertex still
// counts as lying on the segment before it.
constexpr double kSegmentEpsilon = 0.00000001;
// Tool id that OffsetSelection compares with the running action, to know whether a curve is still
// being drawn.
constexpr int kCurveTool = 33;

double PathLength(const VX_PolylineList& lines)
{
    double length = 0.0;
    for (const VX_Polyline& l : lines)
        length += l.Length();
    return length;
}

} // namespace

// --- dashes ---

void CLumoraDoc::MakeDashes(double dash, double gap, const VX_Polyline& line, VX_PolylineList& out)
{
    // The breaks advance by the two lengths: with either not above zero they never pass the end.
    if (!(dash > 0.0) || !(gap > 0.0) || !std::isfinite(dash) || !std::isfinite(gap))
        return;
    // The list may already hold dashes of earlier lines, since MakeDashesOfList passes one list
    // for all. The trim at the end must drop only a dash made by this call.
    const std::size_t first = out.size();
    bool started = false;
    VX_Point q;
    // All three are distances along the path from its first point: to the start of the current
    // segment, to its end, and to the next place where a dash begins or ends.
    double lengthToQ = 0.0, lengthToP = 0.0, nextBreak = 0.0;
    // True when the next break begins a dash, false while one is being drawn. The first break lies
    // at 0, so a line starts with a dash.
    bool opens = true;
    std::size_t current = 0;
    for (const VX_Point& p : line.Points()) {
        if (!started) {
            q = p;
            started = true;
            continue;
        }
        const double d = p.DistanceTo(q);
        if (!(d > kSegmentEpsilon)) {
            q = p;
            continue;
        }
        lengthToP += d;
        const double limit = lengthToP + kSegmentEpsilon;
        // One segment can hold many breaks. For a straight line of 10 with dash 3 and gap 2 they
        // fall at 0, 3, 5, 8 and 10, giving dashes 0-3 and 5-8 and a dash opened at 10 that has no
        // length and is trimmed at the end.
        while (nextBreak < limit) {
            // Linear interpolation within the segment: if it runs from length 4 to 10 and the
            // break is at 7, the point lies (7 - 4) / 6 = 0.5 of the way.
            const VX_Point x = q + (p - q) * ((nextBreak - lengthToQ) / d);
            if (opens) {
                out.emplace_back();
                current = out.size() - 1;
                out[current].AddPoint(x);
                nextBreak += dash;
            } else {
                out[current].AddPoint(x);
                nextBreak += gap;
            }
            opens = !opens;
        }
        // An open dash follows the path round its vertices.
        if (!opens && nextBreak > lengthToP + kSegmentEpsilon)
            out[current].AddPoint(p);
        q = p;
        lengthToQ = lengthToP;
    }
    // The last dash is dropped if the path ended before it was full: a line of 12 with dash 3 and
    // gap 2 opens one at 10 that reaches only length 2. The small allowance keeps a full dash
    // whose length suffers from rounding. A line shorter than one dash therefore gives nothing.
    if (out.size() > first && out.back().Length() < dash - 0.00001)
        out.pop_back();
}

// The pattern starts afresh with a dash on each line; no remainder is carried from one to the
// next.
void CLumoraDoc::MakeDashesOfList(double dash, double gap, const VX_PolylineList& lines, VX_PolylineList& out)
{
    for (const VX_Polyline& l : lines)
        MakeDashes(dash, gap, l, out);
}

// Returns null when the outline gives no full dash, even if a fill would have given some. The
// caller then keeps the original object.
std::unique_ptr<VX_Entity> CLumoraDoc::MakeDashedEntity(double dash, double gap, const VX_Entity& entity)
{
    VX_PolylineList paths;
    entity.GetEntityPath(paths);
    MPLineData data;
    MakeDashesOfList(dash, gap, paths, data.m_lines);
    if (data.m_lines.empty())
        return nullptr;
    auto dashed = std::make_unique<VX_MPLine>(data);
    // The colour is only a placeholder: ConvertToDashed reads the pen back from the object and
    // sets the colour that belongs to it.
    dashed->SetLayer(entity.GetLayerID(), 0);
    dashed->SetMarkMode(entity.GetMarkMode());
    for (int i = 0; i < 3; ++i) {
        FillData fill;
        if (!entity.GetFillProperty(i, fill))
            continue;
        dashed->SetFillProperty(i, fill);
        // With mode 0 the settings are carried over but no fill paths are dashed.
        if (fill.m_fillMode == 0)
            continue;
        VX_PolylineList fillPaths;
        entity.GetFillPath(i, fillPaths);
        if (VX_PolylineList* into = dashed->GetFillPathList(i))
            MakeDashesOfList(dash, gap, fillPaths, *into);
    }
    // Comes last because the fill paths are added after the object is constructed.
    dashed->CalculateBorder();
    dashed->ResetRotateBasePt();
    return dashed;
}

// Containers are entered at every depth and leave no container behind: a group of three lines
// becomes up to three separate dashed objects in one flat list.
void CLumoraDoc::MakeDashedRecursive(double dash, double gap, const VX_EntityList& list,
                                     std::vector<std::unique_ptr<VX_Entity>>& out)
{
    for (const VX_Entity* e : list) {
        if (!e)
            continue;
        if (e->IsContainer()) {
            MakeDashedRecursive(dash, gap, static_cast<const VX_ContainerEntity*>(e)->GetEntityList(), out);
        } else if (auto dashed = MakeDashedEntity(dash, gap, *e)) {
            out.push_back(std::move(dashed));
        }
    }
}

double CLumoraDoc::SelectionOutlineLength() const
{
    double length = 0.0;
    for (const VX_Entity* e : m_SelectionList) {
        VX_PolylineList lines;
        e->GetEntityPath(lines);
        // The same list goes through all four calls, so the total relies on each call adding to it
        // rather than replacing its contents.
        for (int i = 0; i < 3; ++i)
            e->GetFillPath(i, lines);
        length += PathLength(lines);
    }
    return length;
}

void CLumoraDoc::ConvertToDashed(double dash, double gap)
{
    if (m_SelectionList.empty() || m_EditState == 3)
        return;
    std::unordered_set<const VX_Entity*> gone;
    VX_EntityList made;
    VX_EntityList selection;
    for (VX_Entity* e : m_SelectionList) {
        std::vector<std::unique_ptr<VX_Entity>> dashed;
        MakeDashedRecursive(dash, gap, {e}, dashed);
        for (auto& d : dashed)
            made.push_back(d.release()); // the pool owns them below
        // Bitmaps and automation objects stay; so does an object that gave no dash (with
        // nothing to take its place it would be lost).
        if (dashed.empty() || e->IsAutomation() || e->GetType() == EntityType::Bitmap)
            selection.push_back(e);
        else
            gone.insert(e);
    }
    if (made.empty())
        return;
    for (VX_Entity* d : made) {
        // AdoptNewEntity puts the current pen on the object, so the source's pen is read before it
        // and set again after it.
        const int pen = d->GetLayerID();
        AdoptNewEntity(d);
        d->SetLayer(pen, GetLayerColor(pen));
    }
    // Objects that stay are selected along with the new ones. The commit records every selected
    // object as removed and then as added at its new position, so both sides of the undo step
    // include them.
    selection.insert(selection.end(), made.begin(), made.end());
    CommitStructureChange(OrderWithout(m_EntityList, gone, made), selection);
}

// --- arrays ---

void CLumoraDoc::CopyTextVariables(VX_Entity* copy, int total, int k)
{
    auto* text = dynamic_cast<VX_Text*>(copy);
    if (!text)
        return;
    tagVXLOGFONT font;
    text->GetTextProperty(font);
    if (!font.m_variableText)
        return;
    // The changes are made on a copy of the item list, which is handed back to the text as a whole
    // once all serial items are done.
    VX_VariableTextList items = CopyVariableTextList(text->GetVariableTextItems());
    for (auto& item : items) {
        auto* serial = dynamic_cast<VX_SerialText*>(item.get());
        if (!serial)
            continue;
        tagSerialTextData data;
        serial->GetData(data);
        // Copy k starts k increments on; together the copies then count in steps of all of
        // them, each mark of a number repeated as often as the item asks.
        const int radix = static_cast<int>(data.m_digitTable.size());
        // The factor is widened before the multiplication so that a large array with a large
        // increment does not overflow an int. This must run before the increment itself is changed
        // below.
        SerialCount::Add(data.m_currentDigits, static_cast<long long>(k) * data.m_increment, radix);
        // With increment 2, three copies and a current number of 10, the copies start at 10, 12
        // and 14 and each then steps by 6, so the next round gives 16, 18 and 20.
        data.m_increment *= total;
        serial->SetData(data);
    }
    text->SetVariableTextItems(items);
    text->ReFill();
}

void CLumoraDoc::ArrayRect(int order, int columns, int rows, double columnSpacing, double rowSpacing,
                           bool variable)
{
    // A single row or a single column is accepted; only an array with fewer than two of both is
    // refused.
    if ((columns < 2 && rows < 2) || m_SelectionList.empty() || !m_pCurrentAction || m_EditState == 3)
        return;
    const std::vector<ArrayCell> cells = ArrayCells(order, columns, rows);
    const int total = rows * columns;
    VX_EntityList copies;
    for (const VX_Entity* e : m_SelectionList)
        for (const ArrayCell& cell : cells) {
            // With variable text the sources are replaced, so the first cell needs a copy of its
            // own, with its step widened like the rest.
            if (cell.row == 0 && cell.column == 0 && !variable)
                continue; // the source stands there
            std::unique_ptr<VX_Entity> copy = e->Clone();
            copy->Move(cell.column * columnSpacing, cell.row * rowSpacing, 0.0);
            // The number comes from the cell's place, so counting restarts for each selected
            // object.
            if (variable)
                CopyTextVariables(copy.get(), total, cell.place);
            copies.push_back(copy.release()); // the pool owns it below
        }
    FinishArray(copies, variable);
}

void CLumoraDoc::ArrayCircle(double radius, int count, double /*startAngle*/, double stepAngle, bool even,
                             bool rotate, bool counterClockwise, bool variable)
{
    if (count < 2 || m_SelectionList.empty() || !m_pCurrentAction || m_EditState == 3)
        return;
    // Even spacing divides the full turn by the count, so 4 copies stand 90 degrees apart and the
    // given step is ignored. Otherwise the step is converted from degrees.
    const double step = even ? 2.0 * std::numbers::pi / count : stepAngle * std::numbers::pi / 180.0;
    VX_EntityList copies;
    for (const VX_Entity* e : m_SelectionList) {
        VX_Rect box;
        e->GetBox(box);
        // Each object turns about the middle of its own box, not about a common centre of the
        // selection.
        const VX_Point centre((box.xmin + box.xmax) / 2.0, (box.ymin + box.ymax) / 2.0, 0.0);
        for (int i = variable ? 0 : 1; i < count; ++i) {
            const double a = i * step;
            // The source stands at angle 0, so the circle's centre lies one radius to its left and
            // the offset there is zero. With radius 10 and four even copies counter-clockwise, the
            // offsets are (0, 0), (-10, 10), (-20, 0) and (-10, -10).
            const double dx = radius * std::cos(a) - radius;
            const double dy = (counterClockwise ? 1.0 : -1.0) * radius * std::sin(a);
            std::unique_ptr<VX_Entity> copy = e->Clone();
            // Must come before the move: the centre is that of the source, and a copy already
            // moved would swing round it instead of turning in place.
            if (rotate)
                copy->Rotate(centre, counterClockwise ? a : -a, 0);
            copy->Move(dx, dy, 0.0);
            if (variable)
                CopyTextVariables(copy.get(), count, i);
            copies.push_back(copy.release()); // the pool owns it below
        }
    }
    FinishArray(copies, variable);
}

void CLumoraDoc::FinishArray(const VX_EntityList& copies, bool replace)
{
    if (copies.empty())
        return;
    if (!replace) {
        EndToolSelection();
        AddCopiesAsSelection(copies);
        return;
    }
    // AdoptNewEntity is not used here because it would put the current pen on the copies; they
    // keep the one cloned from their original.
    for (VX_Entity* copy : copies) {
        AdoptContainerCopy(copy);
        copy->InitId();
        copy->SetEntityName(QString::number(NextEntityNumber()));
        copy->SetSelected(false); // a copy carries its original's mark
        AddToPool(copy);
    }
    const std::unordered_set<const VX_Entity*> gone(m_SelectionList.begin(), m_SelectionList.end());
    CommitStructureChange(OrderWithout(m_EntityList, gone, copies), copies);
}

// --- offsets ---

void CLumoraDoc::OffsetSelection(int count, int side, double distance, bool deleteOld)
{
    if (!HasActiveView())
        return;
    // A curve being drawn is finished first and is then offset with the rest.
    if (m_pCurrentAction && m_pCurrentAction->GetToolId() == kCurveTool)
        m_pCurrentAction->EndObject();
    if (m_SelectionList.empty() || m_EditState == 3)
        return;
    VX_EntityList made;
    std::unordered_set<const VX_Entity*> producers;
    for (VX_Entity* e : m_SelectionList) {
        std::unique_ptr<VX_Bezier> contour;
        DoOffset(e, contour, count, side, distance);
        if (!contour)
            continue;
        // The contour takes its source's pen, so offsets of differently coloured shapes stay
        // distinguishable.
        const int pen = e->GetLayerID();
        contour->SetLayer(pen, GetLayerColor(pen));
        made.push_back(contour.release()); // the pool owns it below
        producers.insert(e);
    }
    if (!deleteOld) {
        EndToolSelection();
        for (VX_Entity* e : made)
            RegisterNewEntity(e, HINT_DOCUMENT_CHANGED, false); // one undo step each
        // Nothing was registered in this case, so the selection listeners and the buttons are
        // brought up to date here.
        if (made.empty()) {
            OnSelectionChanged();
            UpdateBarButtons();
        }
        return;
    }
    // Only the sources that gave a contour leave: an inward offset larger than a shape makes
    // none, and the shape must not vanish for it.
    if (made.empty())
        return;
    // The commit records every object still selected as removed, and only the new contours as
    // added. A shape that stays must be deselected first, or undo would be told that it left. The
    // loop runs over a copy of the list because deselecting changes the list itself.
    for (VX_Entity* e : VX_EntityList(m_SelectionList))
        if (!producers.count(e))
            SelectEntity(e, false);
    for (VX_Entity* e : made) {
        const int pen = e->GetLayerID();
        const QRgb colour = e->GetColor();
        AdoptNewEntity(e);
        e->SetLayer(pen, colour);
    }
    CommitStructureChange(OrderWithout(m_EntityList, producers, made), made);
}

// --- Booleans ---

void CLumoraDoc::SculptSelection(VX_Entity* target)
{
    CWinApp* app = AfxGetApp();
    if (!app || !HasActiveView())
        return;
    const int kind = app->GetProfileInt("CurrentSettings", "SculptType", 0);
    // Only the value 1 keeps the source, and likewise the target below; with no stored setting
    // both are replaced by the result.
    const bool keepSource = app->GetProfileInt("CurrentSettings", "SculptLeaveSrc", 0) == 1;
    const bool keepTarget = app->GetProfileInt("CurrentSettings", "SculptLeaveDes", 0) == 1;
    SculptSelection(target, kind, keepSource, keepTarget);
}

void CLumoraDoc::SculptSelection(VX_Entity* target, int kind, bool keepSource, bool keepTarget)
{
    if (!target || m_SelectionList.empty())
        return;
    // A target that is also the sole selected object has nothing to be combined with; only kind 0
    // goes ahead with it alone.
    if (m_SelectionList.size() == 1 && m_SelectionList.front() == target && kind != 0)
        return;
    std::unique_ptr<VX_Bezier> result;
    BoolennOperation(target, m_SelectionList, result, kind);
    if (!result) {
        SetModifiedFlag();
        return;
    }
    // The result takes the target's pen, whatever pens the selected objects have.
    const int pen = target->GetLayerID();
    VX_Entity* made = result.release(); // the pool owns it below
    AdoptNewEntity(made);
    made->SetLayer(pen, GetLayerColor(pen));
    // What leaves is what is selected when the change is committed.
    if (keepSource)
        for (VX_Entity* e : VX_EntityList(m_SelectionList))
            SelectEntity(e, false);
    // Comes after the loop because the target may itself be selected: with sources kept and the
    // target not, the loop deselects it and this line selects it again so that it leaves. A target
    // outside the selection is brought in the same way.
    SelectEntity(target, !keepTarget);
    // Taken only now, from the adjusted selection, so that the new order and the removals recorded
    // by the commit agree. It is empty when both sides are kept, and the result is then simply
    // added.
    const std::unordered_set<const VX_Entity*> gone(m_SelectionList.begin(), m_SelectionList.end());
    CommitStructureChange(OrderWithout(m_EntityList, gone, {made}), {made});
}

// --- joining curve ends ---

void CLumoraDoc::AutoConnect(double tolerance)
{
    // Here the segments of all selected objects go into one new path, so ends of different objects
    // can be joined. The path replaces them and has the current pen, as AdoptNewEntity leaves it.
    if (m_CanMultiConvert && m_EditState != 3) {
        auto path = std::make_unique<VX_Bezier>();
        for (const VX_Entity* e : m_SelectionList)
            for (int i = 0; i < e->GetSegmentCounts(); ++i)
                path->AddSegmentToBezier(e->GetNewSegment(i));
        path->ConnectSegmentsByDist(tolerance);
        path->CalculateBorder();
        path->ResetRotateBasePt();
        VX_Entity* made = path.release(); // the pool owns it below
        AdoptNewEntity(made);
        const std::unordered_set<const VX_Entity*> gone(m_SelectionList.begin(), m_SelectionList.end());
        CommitStructureChange(OrderWithout(m_EntityList, gone, {made}), {made});
        return;
    }
    // A single object is edited in place and keeps its identity and pen; the callback leaves
    // anything other than a VX_Bezier unchanged.
    if (m_SelectionList.size() == 1 && m_SelectionList.front()->GetSegmentCounts() > 0) {
        ChangeSelection(SelectionChange{}, [tolerance](VX_Entity& e) {
            if (auto* path = dynamic_cast<VX_Bezier*>(&e))
                path->ConnectSegmentsByDist(tolerance);
        });
        return;
    }
    SetModifiedFlag();
}
