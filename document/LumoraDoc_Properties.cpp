// Property access on the selection: each setter applies one value to every selected object
// of its kind through the change protocol; each getter reads the first selected object.
#include "LumoraDoc.h"

#include <document/DocumentIds.h>

#include <Lenscal.h>
#include <VX_ArcText.h>
#include <VX_Barcode.h>
#include <VX_Bezier.h>
#include <VX_ContainerEntity.h>
#include <VX_Dib.h>
#include <VX_Dot.h>
#include <VX_Ellipse.h>
#include <VX_Polygon.h>
#include <VX_Rectangle.h>

#include <algorithm>
#include <cmath>

namespace {

/// The first selected object as kind T when its type code is `type`, else null.
template <class T> T* FirstOf(const VX_EntityList& selection, int type)
{
    // Only the front object counts: with a rectangle first and a dot second, asking for a dot
    // gives null, although the dot setter would still change that second object.
    if (selection.empty() || !selection.front() || selection.front()->GetType() != type)
        return nullptr;
    // The cast backs up the type code: an object that carries the code but is not a T also gives
    // null.
    return dynamic_cast<T*>(selection.front());
}

/// Calls `apply` for every object of kind T with type code `type`.
template <class T, class F> auto ForKind(int type, F apply)
{
    // The closure keeps its own copy of `apply`, but the lambdas handed in by the setters capture
    // their arguments by reference. That holds because ChangeSelection calls the change for each
    // object before it returns and does not store it.
    return [type, apply](VX_Entity& e) {
        if (e.GetType() == type)
            if (auto* t = dynamic_cast<T*>(&e))
                apply(*t);
    };
}

} // namespace

// Builds the options a property setter hands to ChangeSelection. With refresh, the edit tool, the
// selection and the bar buttons are brought up to date and the views get HINT_DOCUMENT_CHANGED.
// Without it, ChangeSelection returns right after the change, so no view is told.
CLumoraDoc::SelectionChange CLumoraDoc::PropertyChange(bool refresh)
{
    SelectionChange how;
    how.refresh = refresh ? ChangeRefresh::Full : ChangeRefresh::None;
    how.hint = refresh ? HINT_DOCUMENT_CHANGED : 0;
    return how;
}

// --- align and array ---

void CLumoraDoc::SetAlignType(int align, int columns, int rows, double dx, double dy)
{
    ChangeSelection(PropertyChange(true), [&](VX_Entity& e) {
        // Automation objects and containers are passed over one by one, so the other objects of a
        // mixed selection still get the values.
        if (e.IsAutomation() || e.IsContainer())
            return;
        e.SetAlignType(align);
        e.SetArrayInfo(columns, rows, dx, dy);
    });
}

void CLumoraDoc::GetAlignType(int& align, int& columns, int& rows, double& dx, double& dy) const
{
    // The defaults are set before the selection is looked at: with nothing selected the caller
    // gets type 1 and a single column and row without spacing.
    align = columns = rows = 1;
    dx = dy = 0.0;
    if (m_SelectionList.empty() || !m_SelectionList.front())
        return;
    const VX_Entity* e = m_SelectionList.front();
    align = e->GetAlignType();
    e->GetArrayInfo(columns, rows, dx, dy);
}

// --- shapes ---

void CLumoraDoc::SetDotOnLaserTime(std::uint32_t time)
{
    // The time is stored without a refresh or a view hint.
    ChangeSelection(PropertyChange(false),
                    ForKind<VX_Dot>(EntityType::Point, [&](VX_Dot& d) { d.SetOnLaserTime(time); }));
}

// When the first selected object is not a dot, the result is false and `time` keeps the caller's
// value. The other getters that fill an argument through FirstOf or FirstText follow the same
// rule, so a caller must test the result before using the argument.
bool CLumoraDoc::GetDotOnLaserTime(std::uint32_t& time) const
{
    const auto* d = FirstOf<const VX_Dot>(m_SelectionList, EntityType::Point);
    if (d)
        time = d->GetOnLaserTime();
    return d != nullptr;
}

void CLumoraDoc::SetCurveClosed(bool closed)
{
    ChangeSelection(PropertyChange(true), ForKind<VX_Bezier>(EntityType::Bezier, [&](VX_Bezier& b) {
                        if (closed)
                            b.CloseSegments();
                        else
                            b.UncloseSegments();
                    }));
}

bool CLumoraDoc::IsCurveClosed() const
{
    const auto* b = FirstOf<const VX_Bezier>(m_SelectionList, EntityType::Bezier);
    // False means either an open curve or no curve at the front of the selection; the two cases
    // are not told apart.
    return b && b->IsClosedPath();
}

bool CLumoraDoc::CanCloseCurve() const
{
    const auto* b = FirstOf<const VX_Bezier>(m_SelectionList, EntityType::Bezier);
    return b && !b->CanClose();
}

void CLumoraDoc::SetEllipseSEAngle(double start, double end)
{
    ChangeSelection(PropertyChange(true), ForKind<VX_Ellipse>(EntityType::EllipseArc, [&](VX_Ellipse& el) {
                        el.SetSEAngle(start, end);
                        // ReFill follows the new angles so that it works on the changed outline;
                        // called before them, it would work on the old one. The other setters that
                        // call ReFill keep the same order.
                        el.ReFill();
                    }));
}

bool CLumoraDoc::GetEllipseSEAngle(double& start, double& end) const
{
    const auto* el = FirstOf<const VX_Ellipse>(m_SelectionList, EntityType::EllipseArc);
    if (el)
        el->GetSEAngle(start, end);
    return el != nullptr;
}

void CLumoraDoc::SetRectRoundness(double tl, double bl, double br, double tr)
{
    ChangeSelection(PropertyChange(true), ForKind<VX_Rectangle>(EntityType::Rectangle, [&](VX_Rectangle& r) {
                        // The corners run tl, bl, br, tr, here and in GetRectRoundness. All four
                        // are plain doubles, so a swapped pair would compile without notice.
                        r.SetRoundness(tl, bl, br, tr);
                        r.ReFill();
                    }));
}

bool CLumoraDoc::GetRectRoundness(double& tl, double& bl, double& br, double& tr) const
{
    const auto* r = FirstOf<const VX_Rectangle>(m_SelectionList, EntityType::Rectangle);
    if (r)
        r->GetRoundness(tl, bl, br, tr);
    return r != nullptr;
}

void CLumoraDoc::SetPolygonEdgeNum(int edges)
{
    ChangeSelection(PropertyChange(true), ForKind<VX_Polygon>(EntityType::RegularPolygon, [&](VX_Polygon& p) {
                        p.SetEdgeNum(edges);
                        p.ReFill();
                    }));
}

bool CLumoraDoc::GetPolygonEdgeNum(int& edges) const
{
    const auto* p = FirstOf<const VX_Polygon>(m_SelectionList, EntityType::RegularPolygon);
    if (p)
        edges = p->GetEdgeNum();
    return p != nullptr;
}

// --- fill and pen ---

void CLumoraDoc::SetSelectionFill(unsigned fill, const FillData& data, int markMode)
{
    // There is no filter by kind: every selected object gets the fill slot and the mark mode.
    // PrepareSelectionFill, HatchPrepared and CommitPreparedFill reach the same values in three
    // steps, by way of copies.
    ChangeSelection(PropertyChange(true), [&](VX_Entity& e) {
        e.SetFill(static_cast<int>(fill), data);
        e.SetMarkMode(markMode);
    });
}

// First of three steps: takes down the fill values and clones the selected objects without
// changing them. HatchPrepared then applies the fill to the clones, and CommitPreparedFill copies
// the clones back into the selection.
CLumoraDoc::PreparedFill CLumoraDoc::PrepareSelectionFill(unsigned fill, const FillData& data,
                                                          int markMode) const
{
    PreparedFill p;
    p.fill = fill;
    p.data = data;
    p.markMode = markMode;
    if (m_EditState == 3)
        return p; // locked: Commit refuses as SetSelectionFill does
    for (const VX_Entity* e : m_SelectionList) {
        if (!e)
            continue;
        // Both lists grow in pairs, so an index names an object and its clone. The originals are
        // borrowed pointers that serve to recognise the objects later; the clones belong to the
        // PreparedFill.
        p.originals.push_back(e);
        p.copies.push_back(e->Clone());
    }
    return p;
}

void CLumoraDoc::HatchPrepared(PreparedFill& prepared)
{
    // Only the clones are changed here. The selected objects keep their old fill until the commit,
    // and dropping the PreparedFill instead leaves them as they were.
    for (std::unique_ptr<VX_Entity>& copy : prepared.copies) {
        copy->SetFill(static_cast<int>(prepared.fill), prepared.data);
        copy->SetMarkMode(prepared.markMode);
    }
}

// Last step: copies the prepared clones into the selected objects. The result is false, with
// nothing changed, when the selection is no longer the prepared one or when ChangeSelection
// refuses.
bool CLumoraDoc::CommitPreparedFill(const PreparedFill& prepared)
{
    std::vector<const VX_Entity*> now;
    for (const VX_Entity* e : m_SelectionList)
        if (e)
            now.push_back(e);
    // The same objects must be selected in the same order. If A and B were prepared, a selection
    // of B and A, or of A alone, is refused. Empty originals, from a locked document or an empty
    // selection, are refused too.
    if (prepared.originals.empty() || now != prepared.originals)
        return false;
    std::size_t k = 0;
    return ChangeSelection(PropertyChange(true), [&](VX_Entity& e) {
        // ChangeSelection walks the selection in list order, the order the clones were made in, so
        // one running index is enough. It moves on only after a match, which keeps each clone with
        // its own object.
        if (k < prepared.copies.size() && &e == prepared.originals[k])
            e.CopyFrom(*prepared.copies[k++]);
    });
}

bool CLumoraDoc::GetSelectionFill(unsigned fill, FillData& data, int& markMode) const
{
    if (m_SelectionList.empty() || !m_SelectionList.front())
        return false;
    const VX_Entity* e = m_SelectionList.front();
    // Without a fill property in this slot the result is false and markMode is left alone.
    if (!e->GetFillProperty(static_cast<int>(fill), data))
        return false;
    markMode = e->GetMarkMode();
    return true;
}

void CLumoraDoc::SetSelectionLayer(int pen)
{
    // The pen is used as an index into the mark parameters below, so a number outside 0 to 255 is
    // dropped before any lookup or change.
    if (pen < 0 || pen > 255)
        return;
    const QRgb colour = GetLayerColor(pen);
    const double dpi = m_LayerManager.GetMarkParameters()[static_cast<std::size_t>(pen)].m_dpi;
    SelectionChange how;
    // This level runs OnSelectionChanged alone; the edit tool and the bar buttons are not
    // refreshed as they are for the other properties.
    how.refresh = ChangeRefresh::Selection;
    ChangeSelection(how, [&](VX_Entity& e) {
        e.SetLayer(pen, colour);
        // A bitmap takes over the resolution of its new pen, in step with ApplyLayerDpi, which
        // hands a pen's resolution to the bitmaps already on it.
        if (e.GetType() == EntityType::Bitmap)
            if (auto* d = dynamic_cast<VX_Dib*>(&e))
                d->SetDPI(dpi);
    });
}

// --- dot energy ---

std::uint32_t CLumoraDoc::DotOnLaserTime(std::uint32_t t1, std::uint32_t t2, double distance, double radius)
{
    // The ratio stays in [0, 1], so the time never leaves the range between t1 and t2; the
    // difference is taken with its sign (t1 above t2 gives times that fall with the distance).
    const double ratio = radius > 0.0 ? std::clamp(distance / radius, 0.0, 1.0) : 0.0;
    // Both times are converted before the subtraction, since an unsigned 41 - 100 would wrap to a
    // huge number. With t1 = 100, t2 = 41, distance 50 and radius 200 the ratio is 0.25 and t is
    // 85.25.
    const double t = static_cast<double>(t1) + (static_cast<double>(t2) - static_cast<double>(t1)) * ratio;
    // The fraction is cut off, not rounded: 85.25 gives 85, and 85.9 would give 85 as well.
    return static_cast<std::uint32_t>(std::trunc(t));
}

void CLumoraDoc::OptimizeDotEnergy(std::uint32_t t1, std::uint32_t t2)
{
    double a = 110.0, b = 110.0;
    int f1 = 0, f2 = 0, f3 = 0;
    Lenscal::ReadSystemPara(&a, &b, &f1, &f2, &f3);
    // The radius is the diagonal of the two values. With 110 and 110 it is about 155.56, so a dot
    // at distance 110 has the ratio 0.707; with t1 = 100 and t2 = 200 it gets 170.
    const double radius = std::sqrt(a * a + b * b);
    // Written as a negated comparison so that a NaN radius leaves here too; `radius <= 0.0` would
    // let it through.
    if (!(radius > 0.0))
        return; // no field to measure the distances against
    ChangeSelection(PropertyChange(false), ForKind<VX_Dot>(EntityType::Point, [&](VX_Dot& d) {
                        d.SetOnLaserTime(DotOnLaserTime(t1, t2, d.GetPosition().Magnitude(), radius));
                    }));
}

// --- pen table services ---

void CLumoraDoc::RedrawLayerEntities(int pen)
{
    // Collects one rectangle around all objects that use the pen, so the views get a single hint
    // for the lot. The objects themselves are only read.
    VX_Rect area;
    bool any = false;
    for (const VX_Entity* e : m_EntityList) {
        bool uses = e->GetLayerID() == pen;
        // An object also counts when one of its fills uses the pen, but only if that fill's
        // m_fillMode is not 0. The loop does not run at all when the object's own pen already
        // matches, and it stops at the first fill that does.
        for (int i = 0; i < VX_FillCount && !uses; ++i) {
            FillData d;
            uses = e->GetFillProperty(i, d) && d.m_fillMode != 0 && d.m_pen == pen;
        }
        if (!uses)
            continue;
        VX_Rect box;
        e->GetArrayBox(box);
        area.UnionVX_Rect(box);
        any = true;
    }
    // Without a match `area` was never joined with a box, so no hint is sent.
    if (any)
        UpdateViews(HINT_DOCUMENT_CHANGED, &area);
}

// --- texts ---

void CLumoraDoc::SetTextProperty(const tagVXLOGFONT& font)
{
    ChangeSelection(PropertyChange(true), ForKind<VX_ArcText>(EntityType::ArcText, [&](VX_ArcText& t) {
                        t.SetTextProperty(font);
                        t.ReFill();
                    }));
}

bool CLumoraDoc::GetTextProperty(tagVXLOGFONT& font) const
{
    const auto* t = FirstOf<const VX_ArcText>(m_SelectionList, EntityType::ArcText);
    if (t)
        t->GetTextProperty(font);
    return t != nullptr;
}

void CLumoraDoc::SetArcTextProperty(const tagARCLOGFONT& arc)
{
    ChangeSelection(PropertyChange(true), ForKind<VX_ArcText>(EntityType::ArcText, [&](VX_ArcText& t) {
                        t.SetArcTextProperty(arc);
                        t.ReFill();
                    }));
}

bool CLumoraDoc::GetArcTextProperty(tagARCLOGFONT& arc) const
{
    const auto* t = FirstOf<const VX_ArcText>(m_SelectionList, EntityType::ArcText);
    if (t)
        t->GetArcTextProperty(arc);
    return t != nullptr;
}

void CLumoraDoc::SetOnBaselineProperty(const tagOnBaseline& baseline)
{
    // Unless the document's text alignment is the baseline layout, the call ends before
    // ChangeSelection and has no effect at all.
    if (m_TextAlign != VX_ArcText::LayoutBaseline)
        return;
    ChangeSelection(PropertyChange(true), ForKind<VX_ArcText>(EntityType::ArcText, [&](VX_ArcText& t) {
                        t.SetOnBaselineProperty(baseline);
                        t.ReFill();
                    }));
}

bool CLumoraDoc::GetOnBaselineProperty(tagOnBaseline& baseline) const
{
    const auto* t = FirstOf<const VX_ArcText>(m_SelectionList, EntityType::ArcText);
    // The first text must also pass CanBeBreak; otherwise `baseline` is left untouched.
    if (!t || !t->CanBeBreak())
        return false;
    t->GetOnBaselineProperty(baseline);
    return true;
}

namespace {

VX_Text* FirstText(const VX_EntityList& selection)
{
    // The cast alone decides, without a type code, so each kind derived from VX_Text is accepted.
    // A null front entry comes out as null.
    return selection.empty() ? nullptr : dynamic_cast<VX_Text*>(selection.front());
}

/// Calls `apply` for every text object (VX_Text and every kind derived from it).
template <class F> auto ForTexts(F apply)
{
    return [apply](VX_Entity& e) {
        if (auto* t = dynamic_cast<VX_Text*>(&e))
            apply(*t);
    };
}

} // namespace

void CLumoraDoc::SetVariableTextProperty(const VX_VariableTextList& items)
{
    ChangeSelection(PropertyChange(true), ForTexts([&](VX_Text& t) {
                        t.SetVariableTextItems(items);
                        t.ReFill();
                    }));
}

// The pointer leads to the list the text itself hands out, not to a copy. Use it while that text
// exists, and expect a later SetVariableTextProperty to change what it shows. Null means the first
// selected object is not a text.
const VX_VariableTextList* CLumoraDoc::GetVariableTextProperty() const
{
    const VX_Text* t = FirstText(m_SelectionList);
    return t ? &t->GetVariableTextItems() : nullptr;
}

void CLumoraDoc::SetStaticTextContent(const QString& text)
{
    ChangeSelection(PropertyChange(true), ForTexts([&](VX_Text& t) {
                        // ReFill runs only for texts that report the content as taken; a text that
                        // answers false keeps its present fill.
                        if (t.SetStaticTextContent(text))
                            t.ReFill();
                    }));
}

void CLumoraDoc::SetPrintProperty(const tagPrintData& data)
{
    // The type code limits this to ArcText objects although the cast is to the base VX_Text. Text
    // kinds with another code are skipped here, while ForTexts would include them.
    ChangeSelection(PropertyChange(true), ForKind<VX_Text>(EntityType::ArcText, [&](VX_Text& t) {
                        t.SetPrintProperty(data);
                        t.ReFill();
                    }));
}

bool CLumoraDoc::GetPrintProperty(tagPrintData& data) const
{
    const auto* t = FirstOf<const VX_Text>(m_SelectionList, EntityType::ArcText);
    if (!t)
        return false;
    t->GetPrintProperty(data);
    return true;
}

bool CLumoraDoc::GetStaticTextContent(QString& text) const
{
    const VX_Text* t = FirstText(m_SelectionList);
    // False covers two cases: no text at the front of the selection, or a text whose own
    // GetStaticTextContent answers false.
    return t && t->GetStaticTextContent(text);
}

bool CLumoraDoc::GetTextContent(QString& text) const
{
    const VX_Text* t = FirstText(m_SelectionList);
    if (t)
        text = t->GetTextContent();
    return t != nullptr;
}

// --- bar codes ---

void CLumoraDoc::SetBarcodeProperty(const QString& value, const tagVXLOGBARCODE& barcode,
                                    const tagVXLOGFONT& font)
{
    ChangeSelection(PropertyChange(true), ForKind<VX_Barcode>(EntityType::Barcode, [&](VX_Barcode& b) {
                        b.SetBarcodeProperty(value, barcode, font);
                        b.ReFill();
                    }));
}

bool CLumoraDoc::GetBarcodeProperty(QString& value, tagVXLOGBARCODE& barcode, tagVXLOGFONT& font) const
{
    const auto* b = FirstOf<const VX_Barcode>(m_SelectionList, EntityType::Barcode);
    if (b)
        b->GetBarcodeProperty(value, barcode, font);
    return b != nullptr;
}

void CLumoraDoc::SetBarcodeMarkType(const tagLogBarMarkType& markType)
{
    ChangeSelection(PropertyChange(true), ForKind<VX_Barcode>(EntityType::Barcode, [&](VX_Barcode& b) {
                        b.SetMarkType(markType);
                        b.ReFill();
                    }));
}

bool CLumoraDoc::GetBarcodeMarkType(tagLogBarMarkType& markType) const
{
    const auto* b = FirstOf<const VX_Barcode>(m_SelectionList, EntityType::Barcode);
    if (b)
        b->GetMarkType(markType);
    return b != nullptr;
}

// The caller owns the returned object. It is null when the first selected object is not a bar
// code.
std::unique_ptr<VX_VariableBarcode> CLumoraDoc::GetVariableBarcode() const
{
    const auto* b = FirstOf<const VX_Barcode>(m_SelectionList, EntityType::Barcode);
    return b ? b->GetVariableBarcodeProperty() : nullptr;
}

void CLumoraDoc::SetVariableBarcodeProperty(const VX_VariableBarcode& property)
{
    ChangeSelection(PropertyChange(true), ForKind<VX_Barcode>(EntityType::Barcode, [&](VX_Barcode& b) {
                        b.SetVariableBarcodeProperty(property);
                        b.ReFill();
                    }));
}

namespace {
// Runs a change on a copy of the first selected bar code and reports how the encoding went, so a
// dialog can check values before they are set. An empty string with fault 0 is also the answer
// when no bar code comes first in the selection.
template <class Change> QString TryOnFirstBarcode(const VX_EntityList& selection, int* fault, Change change)
{
    // The fault is cleared before the early return, so the caller never reads a leftover value;
    // the pointer itself may be null.
    if (fault)
        *fault = 0;
    const auto* b = FirstOf<const VX_Barcode>(selection, EntityType::Barcode);
    if (!b)
        return {};
    // The copy lives on the stack and is gone on return. The selected bar code, the undo list and
    // the views are not touched, and ReFill is not needed because only the encoding result is
    // read.
    VX_Barcode copy(*b);
    change(copy);
    if (fault)
        *fault = copy.GetEncodeFault();
    return copy.GetEncodeError();
}
} // namespace

QString CLumoraDoc::TryBarcodeProperty(const QString& value, const tagVXLOGBARCODE& barcode,
                                       const tagVXLOGFONT& font, int* fault) const
{
    return TryOnFirstBarcode(m_SelectionList, fault,
                             [&](VX_Barcode& b) { b.SetBarcodeProperty(value, barcode, font); });
}

QString CLumoraDoc::TryVariableBarcode(const VX_VariableBarcode& property, int* fault) const
{
    return TryOnFirstBarcode(m_SelectionList, fault,
                             [&](VX_Barcode& b) { b.SetVariableBarcodeProperty(property); });
}

// --- bitmaps ---

void CLumoraDoc::SetDibValue(void (VX_Dib::*set)(int), int value, bool refresh)
{
    // Shared path of the integer bitmap setters: `set` names the VX_Dib method to call on each
    // selected bitmap, and `refresh` decides whether the edit tool and the views follow.
    ChangeSelection(PropertyChange(refresh),
                    ForKind<VX_Dib>(EntityType::Bitmap, [&](VX_Dib& d) { (d.*set)(value); }));
}

bool CLumoraDoc::GetDibValue(int (VX_Dib::*get)() const, int& value) const
{
    const auto* d = FirstOf<const VX_Dib>(m_SelectionList, EntityType::Bitmap);
    // Reads through the method pointer from the first selected object only, though SetDibValue
    // writes to every selected bitmap.
    if (d)
        value = (d->*get)();
    return d != nullptr;
}

void CLumoraDoc::SetDibBrightness(int v)
{
    SetDibValue(&VX_Dib::SetBrightness, v, true);
}
void CLumoraDoc::SetDibContrast(int v)
{
    SetDibValue(&VX_Dib::SetContrast, v, true);
}
void CLumoraDoc::SetDibShowGray(int v)
{
    SetDibValue(&VX_Dib::SetShowGray, v, true);
}
void CLumoraDoc::SetDibShowReverse(int v)
{
    SetDibValue(&VX_Dib::SetShowReverse, v, true);
}
void CLumoraDoc::SetDibMarkMode(int v)
{
    // The one integer bitmap value set without refresh: ChangeSelection returns after the change
    // and sends no hint.
    SetDibValue(&VX_Dib::SetDibMarkMode, v, false);
}
bool CLumoraDoc::GetDibBrightness(int& v) const
{
    return GetDibValue(&VX_Dib::GetBrightness, v);
}
bool CLumoraDoc::GetDibContrast(int& v) const
{
    return GetDibValue(&VX_Dib::GetContrast, v);
}
bool CLumoraDoc::GetDibShowGray(int& v) const
{
    return GetDibValue(&VX_Dib::GetShowGray, v);
}
bool CLumoraDoc::GetDibShowInvert(int& v) const
{
    return GetDibValue(&VX_Dib::GetShowInvert, v);
}
bool CLumoraDoc::GetDibMarkMode(int& v) const
{
    return GetDibValue(&VX_Dib::GetDibMarkMode, v);
}

void CLumoraDoc::SetDibPowerGray(const tagPowerGray& table)
{
    // Like the mark mode, the table is stored without refresh or hint.
    ChangeSelection(PropertyChange(false),
                    ForKind<VX_Dib>(EntityType::Bitmap, [&](VX_Dib& d) { d.SetDibPowerGray(table); }));
}

bool CLumoraDoc::GetDibPowerGray(tagPowerGray& table) const
{
    const auto* d = FirstOf<const VX_Dib>(m_SelectionList, EntityType::Bitmap);
    if (d)
        d->GetDibPowerGray(table);
    return d != nullptr;
}

// --- pen resolution of bitmaps ---

namespace {

// Gives every bitmap on the pen, inside containers at any depth, the resolution.
bool ApplyDpiToList(const VX_EntityList& list, int pen, double dpi)
{
    bool changed = false;
    for (VX_Entity* e : list) {
        // Containers are tested first and only searched; their own pen is not compared.
        if (auto* c = dynamic_cast<VX_ContainerEntity*>(e)) {
            if (!c->IsEmpty())
                changed = ApplyDpiToList(c->GetEntityList(), pen, dpi) || changed;
        } else if (e->GetType() == EntityType::Bitmap && e->GetLayerID() == pen) {
            if (auto* d = dynamic_cast<VX_Dib*>(e)) {
                d->SetDPI(dpi);
                // True means a bitmap on the pen was found, even if it already had this
                // resolution.
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace

void CLumoraDoc::ApplyLayerDpi(int pen, double dpi)
{
    // This walks the whole entity list and not the selection, so it bypasses ChangeSelection and
    // sets the modified flag itself, even when no bitmap uses the pen.
    SetModifiedFlag();
    if (ApplyDpiToList(m_EntityList, pen, dpi))
        UpdateViews(HINT_DOCUMENT_CHANGED, &m_SelectionArea);
}
