/*
 * Lays text out straight, along an arc or along a base line copied from another entity. The
 * setters change the arc record, the base line options or the copied path and then call
 * RelinkContents; LayOut reads the same state and picks the layout by m_layoutKind. Centre, radii
 * and path are stored in the drawing's coordinates, so LayOut maps them into the text's local
 * frame first. The layout kind is LayoutBaseline exactly when the path is not empty; attaching,
 * breaking and loading all keep to that.
 */
#include "VX_ArcText.h"

#include "VX_ObjectFields.h"
#include "VX_TextOutline.h"

using namespace VX_ObjectFields;

VX_ArcText::VX_ArcText(const tagVXLOGFONT& font, const VX_Point& position, const QString& text)
    : VX_Text(font, position, text)
{
}

// Takes over the whole record except for changes of layout to or from the base line. A text on a
// base line stays there when given LayoutArc, and a straight text given LayoutBaseline stays
// straight, since it has no path to follow.
void VX_ArcText::SetArcTextProperty(const tagARCLOGFONT& arc)
{
    // The base line is left only through BreakFromBaseline.
    const std::uint8_t kind = m_arc.m_layoutKind;
    m_arc = arc;
    if (kind == LayoutBaseline || arc.m_layoutKind == LayoutBaseline)
        m_arc.m_layoutKind = kind;
    RelinkContents();
}

// The options are stored in any layout, but LayOut uses them only for text on a base line.
void VX_ArcText::SetOnBaselineProperty(const tagOnBaseline& baseline)
{
    m_onBaseline = baseline;
    RelinkContents();
}

// Copies the path's points, so later changes to that entity do not reach the text. Null, the text
// itself or an entity without a path is refused before anything changes. A text already on a base
// line simply gets the new one.
bool VX_ArcText::AttachToBaseline(const VX_Entity* path)
{
    if (!path || path == this)
        return false;
    VX_PolylineList list;
    path->GetEntityPath(list);
    if (list.empty())
        return false;
    m_baselinePath = std::move(list);
    m_arc.m_layoutKind = LayoutBaseline;
    RelinkContents();
    return true;
}

// Ends in the straight layout even if the text was on an arc before it was attached; the arc's
// values stay in m_arc. The path is cleared together with the kind because EndReadText rejects a
// file where the two disagree.
void VX_ArcText::BreakFromBaseline()
{
    if (!CanBeBreak())
        return;
    m_baselinePath.clear();
    m_arc.m_layoutKind = LayoutStraight;
    RelinkContents();
}

bool VX_ArcText::CanAttachBaseline() const
{
    return m_arc.m_layoutKind != LayoutBaseline;
}

bool VX_ArcText::CanBeBreak() const
{
    return m_arc.m_layoutKind == LayoutBaseline;
}

std::unique_ptr<VX_Entity> VX_ArcText::Clone() const
{
    return std::make_unique<VX_ArcText>(*this);
}

int VX_ArcText::GetType() const
{
    return EntityType::ArcText;
}

void VX_ArcText::TransByMatrix(const VX_Matrix& matrix)
{
    // The arc's centre and radii follow the text; its angles stay as the user set them.
    const VX_Point centre = matrix.Apply(VX_Point(m_arc.m_centreX, m_arc.m_centreY));
    m_arc.m_centreX = centre.x;
    m_arc.m_centreY = centre.y;
    // Each radius grows by the length the matrix gives its unit axis. Scaling by 2 in x and 3 in y
    // turns radii 10 and 10 into 20 and 30, while a pure rotation leaves them alone.
    m_arc.m_radiusX *= matrix.ApplyVector(VX_Point(1.0, 0.0)).GetLength();
    m_arc.m_radiusY *= matrix.ApplyVector(VX_Point(0.0, 1.0)).GetLength();
    // The base line is the text's own copy, so it has to be moved along here.
    for (VX_Polyline& pl : m_baselinePath)
        for (VX_Point& p : pl.Points())
            p = matrix.Apply(p);
    VX_Text::TransByMatrix(matrix);
    // A lean or an unequal scale changes how the arc maps into the local frame.
    if (m_arc.m_layoutKind != LayoutStraight)
        RelinkContents();
}

// Falls back to the plain layout for straight text and also when the placement has no inverse, as
// with a scale of zero, because arc and path could not be mapped into the local frame then.
std::shared_ptr<const VX_TextOutline> VX_ArcText::LayOut() const
{
    VX_Matrix toLocal;
    if (m_arc.m_layoutKind == LayoutStraight || !GetPlacement().Inverse(toLocal))
        return VX_Text::LayOut();
    tagVXLOGFONT record;
    GetTextProperty(record);
    const Glyphs::Font font = VX_ToGlyphFont(record);
    Glyphs::Result result;
    if (m_arc.m_layoutKind == LayoutArc) {
        // The arc in local terms: its centre mapped back, its radii divided by the placement's
        // scale along each axis, so the placement brings both back to the stored values.
        const double sx = GetPlacement().ApplyVector(VX_Point(1.0, 0.0)).GetLength();
        const double sy = GetPlacement().ApplyVector(VX_Point(0.0, 1.0)).GetLength();
        Glyphs::ArcLayout arc;
        arc.approach = m_arc.m_approach;
        arc.equalRadii = m_arc.m_equalRadii != 0;
        arc.reverseOrder = m_arc.m_reverseOrder != 0;
        arc.scanAngleOn = m_arc.m_scanAngleOn != 0;
        arc.centre = toLocal.Apply(VX_Point(m_arc.m_centreX, m_arc.m_centreY));
        // With a stored radius of 20 and a scale of 2 the local radius is 10, which the placement
        // brings back to 20. A scale of zero skips the division.
        arc.radiusX = sx > 0.0 ? m_arc.m_radiusX / sx : m_arc.m_radiusX;
        arc.radiusY = sy > 0.0 ? m_arc.m_radiusY / sy : m_arc.m_radiusY;
        arc.horizontalOffset = m_arc.m_horizontalOffset;
        arc.baseDistance = m_arc.m_baseDistance;
        arc.baseAngle = m_arc.m_baseAngle;
        arc.scanAngle = m_arc.m_scanAngle;
        result = Glyphs::LayoutOnArc(GetTextContent(), font, arc);
        // Drops only the guide line; the letters keep their places on the arc.
        if (!m_arc.m_showArc)
            result.guide.clear();
    } else {
        Glyphs::BaselineLayout line;
        line.letterStyle = m_onBaseline.m_letterStyle;
        line.textPosition = m_onBaseline.m_textPosition;
        line.approach = m_onBaseline.m_approach;
        line.reverseOrder = m_onBaseline.m_reverseOrder != 0;
        line.horizontalOffset = m_onBaseline.m_horizontalOffset;
        line.baseDistance = m_onBaseline.m_baseDistance;
        // Works on a copy, since m_baselinePath must stay in drawing coordinates for TransByMatrix
        // and saving.
        VX_PolylineList path = m_baselinePath;
        for (VX_Polyline& pl : path)
            for (VX_Point& p : pl.Points())
                p = toLocal.Apply(p);
        result = Glyphs::LayoutOnPath(GetTextContent(), font, line, path);
        if (!m_onBaseline.m_showBaseline)
            result.guide.clear();
    }
    return VX_MakeTextOutline(std::move(result), VX_Matrix());
}

// --- file form ---

void VX_ArcText::SaveText(VX_Archive& ar) const
{
    // The base class's fields come first, then the ARC, BASELINE and BPL ones. All arc and base
    // line values are written whatever the layout, so settings not in use survive saving.
    VX_Text::SaveText(ar);
    const tagARCLOGFONT& a = m_arc;
    // The values carry no names, only positions: ReadTextField must read them in this same order,
    // seven byte values and then eight doubles.
    VX_FieldWriter("ARC")
        .Add(static_cast<int>(a.m_textPosition))
        .Add(static_cast<int>(a.m_approach))
        .Add(static_cast<int>(a.m_layoutKind))
        .Add(static_cast<int>(a.m_showArc))
        .Add(static_cast<int>(a.m_equalRadii))
        .Add(static_cast<int>(a.m_reverseOrder))
        .Add(static_cast<int>(a.m_scanAngleOn))
        .Add(a.m_centreX)
        .Add(a.m_centreY)
        .Add(a.m_radiusX)
        .Add(a.m_radiusY)
        .Add(a.m_horizontalOffset)
        .Add(a.m_baseDistance)
        .Add(a.m_baseAngle)
        .Add(a.m_scanAngle)
        .WriteTo(ar);
    const tagOnBaseline& b = m_onBaseline;
    VX_FieldWriter("BASELINE")
        .Add(static_cast<int>(b.m_letterStyle))
        .Add(static_cast<int>(b.m_textPosition))
        .Add(static_cast<int>(b.m_approach))
        .Add(static_cast<int>(b.m_reverseOrder))
        .Add(static_cast<int>(b.m_showBaseline))
        .Add(b.m_horizontalOffset)
        .Add(b.m_baseDistance)
        .WriteTo(ar);
    WritePolylines(ar, "BPL", m_baselinePath);
}

// Handles the three keys SaveText adds and passes any other to VX_Text. The values go straight
// into the members, so whether kind and path agree can be judged only in EndReadText, once all
// fields are in.
bool VX_ArcText::ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar)
{
    if (key == "ARC") {
        tagARCLOGFONT& a = m_arc;
        for (std::uint8_t* v : {&a.m_textPosition, &a.m_approach, &a.m_layoutKind, &a.m_showArc,
                                &a.m_equalRadii, &a.m_reverseOrder, &a.m_scanAngleOn})
            *v = ReadByte(fields);
        for (double* v : {&a.m_centreX, &a.m_centreY, &a.m_radiusX, &a.m_radiusY, &a.m_horizontalOffset,
                          &a.m_baseDistance, &a.m_baseAngle, &a.m_scanAngle})
            *v = fields.Double();
    } else if (key == "BASELINE") {
        tagOnBaseline& b = m_onBaseline;
        for (std::uint8_t* v :
             {&b.m_letterStyle, &b.m_textPosition, &b.m_approach, &b.m_reverseOrder, &b.m_showBaseline})
            *v = ReadByte(fields);
        b.m_horizontalOffset = fields.Double();
        b.m_baseDistance = fields.Double();
    } else if (key == "BPL") {
        ReadPolyline(fields, m_baselinePath);
    } else {
        return VX_Text::ReadTextField(key, fields, ar);
    }
    return true;
}

// Refuses both mismatches: a base line layout without a path, and a path with a straight or arc
// layout. The check comes before the base class finishes reading, so a text in such a state is
// never completed.
void VX_ArcText::EndReadText()
{
    if ((m_arc.m_layoutKind == LayoutBaseline) != !m_baselinePath.empty())
        throw VX_FormatError("a text's base line does not match its layout");
    VX_Text::EndReadText();
}
