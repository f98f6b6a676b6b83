/*
 * Turns a font record and either static content or joined item strings into an outline, then
 * places, draws, picks and stores it. Changes of content or font go through RelinkContents, which
 * renews the outline, the fills and the box in that order. The outline stays in the local frame,
 * and the placement is applied whenever points are handed out. Around a mark the items are
 * refreshed before and counted after, with a new layout only if the joined string differs. Reading
 * collects the fields first and lays out once, in EndReadText.
 */
#include "VX_Text.h"

#include "VX_BezierSegment.h"
#include "VX_ContentSources.h"
#include "VX_ObjectFields.h"
#include "VX_TextOutline.h"

#include <CVXZoom.h>
#include <LogFile.h>

#include <QPainter>

#include <algorithm>

using namespace VX_ObjectFields;

VX_Text::VX_Text()
{
    // Virtual calls made in a constructor stop at this class, so the layout used here is VX_Text's
    // own even while a derived kind is being built.
    RelinkContents();
}

VX_Text::VX_Text(const tagVXLOGFONT& font, const VX_Point& position, const QString& text)
    : m_font(font), m_text(text)
{
    // The placement must be set before RelinkContents, which computes the box from placed points.
    SetPlacement(VX_Matrix::Translation(position.x, position.y, position.z));
    RelinkContents();
    ResetRotateBasePt();
}

// The items are copied deeply, while the outline is shared: it is const, and a new layout replaces
// the pointer rather than the data. The reading state is left at its defaults, since m_readingItem
// would otherwise point into the other text's items.
VX_Text::VX_Text(const VX_Text& other)
    : VX_PlacedEntity(other), m_font(other.m_font), m_text(other.m_text),
      m_items(CopyVariableTextList(other.m_items)), m_print(other.m_print), m_outline(other.m_outline)
{
}

VX_Text::~VX_Text() = default;

VX_Text& VX_Text::operator=(const VX_Text& other)
{
    if (this == &other)
        return *this;
    // Copying the items into a local first means that an exception thrown there leaves this text
    // unchanged.
    VX_VariableTextList items = CopyVariableTextList(other.m_items);
    VX_PlacedEntity::operator=(other);
    m_font = other.m_font;
    m_text = other.m_text;
    m_items = std::move(items);
    m_print = other.m_print;
    m_outline = other.m_outline;
    return *this;
}

void VX_Text::SetTextProperty(const tagVXLOGFONT& font)
{
    m_font = font;
    RelinkContents();
}

// Item strings are joined in list order with nothing between them: items giving "A" and "07" make
// "A07". The static text stays stored meanwhile but is not used.
QString VX_Text::GetTextContent() const
{
    if (!m_font.m_variableText)
        return m_text;
    QString joined;
    for (const auto& item : m_items)
        joined += item->GetString();
    return joined;
}

bool VX_Text::GetStaticTextContent(QString& text) const
{
    if (m_font.m_variableText)
        return false;
    text = m_text;
    return true;
}

bool VX_Text::SetStaticTextContent(const QString& text)
{
    if (m_font.m_variableText)
        return false;
    m_text = text;
    RelinkContents();
    return true;
}

void VX_Text::SetVariableTextItems(const VX_VariableTextList& items)
{
    m_items = CopyVariableTextList(items);
    RelinkContents();
}

void VX_Text::ReportItemFailure(VX_ContentSources& sources, size_t index, const QString& error) const
{
    sources.ReportFailure(QStringLiteral("\"%1\", %2 %3: %4")
                              .arg(GetEntityName(), VX_ItemCaption(*m_items[index]))
                              .arg(index + 1)
                              .arg(error));
}

bool VX_Text::UpdateContentBeforeMark(VX_ContentSources& sources, bool& changed)
{
    if (!m_font.m_variableText)
        return true;
    const QString before = GetTextContent();
    bool ok = true;
    // The loop stops at the first item that fails, so the items after it are not refreshed.
    for (size_t i = 0; i < m_items.size() && ok; ++i) {
        QString error;
        bool itemChanged = false;
        ok = m_items[i]->UpdateBeforeMark(sources, itemChanged, error);
        // The flag is only ever raised here, so a caller can gather it over several texts but must
        // start it at false.
        changed = changed || itemChanged;
        if (!ok)
            ReportItemFailure(sources, i, error);
    }
    // This also runs after a failure, because earlier items may already have changed the string
    // and the outline has to match it.
    if (GetTextContent() != before)
        RelinkContents();
    return ok;
}

bool VX_Text::HasItemFromHost() const
{
    return m_font.m_variableText &&
           std::any_of(m_items.begin(), m_items.end(), [](const auto& item) { return item->IsFromHost(); });
}

bool VX_Text::HasVaryingItem() const
{
    return m_font.m_variableText && std::any_of(m_items.begin(), m_items.end(),
                                                [](const auto& item) { return item->VariesPerMark(); });
}

bool VX_Text::UpdateFromHost(VX_ContentSources& sources)
{
    if (!m_font.m_variableText)
        return true;
    const QString before = GetTextContent();
    bool ok = true;
    for (size_t i = 0; i < m_items.size() && ok; ++i) {
        if (!m_items[i]->IsFromHost())
            continue;
        QString error;
        ok = m_items[i]->UpdateFromHost(sources, error);
        if (!ok)
            ReportItemFailure(sources, i, error);
    }
    if (GetTextContent() != before)
        RelinkContents();
    return ok;
}

bool VX_Text::UpdateContentAfterMark()
{
    if (!m_font.m_variableText)
        return false;
    const QString before = GetTextContent();
    bool changed = false;
    // The item's update stands to the left of || so that it runs for every item. The other way
    // round, short-circuiting would stop the counting after the first item that changed.
    for (const auto& item : m_items)
        changed = item->UpdateAfterMark() || changed;
    // Items can report a change while the joined string stays the same; the outline is then kept.
    if (GetTextContent() != before)
        RelinkContents();
    return changed;
}

void VX_Text::RelinkContents()
{
    // The outline comes first because both the fills and the box are derived from it.
    m_outline = LayOut();
    ReFill(); // the hatch follows the new outline
    CalculateBorder();
}

std::shared_ptr<const VX_TextOutline> VX_Text::LayOut() const
{
    return VX_MakeTextOutline(Glyphs::LayoutText(GetTextContent(), VX_ToGlyphFont(m_font)), VX_Matrix());
}

bool VX_Text::IsEmptyOutline() const
{
    // A null outline does not count as empty: it means that the base class's frame serves as the
    // outline.
    return m_outline && m_outline->paths.empty();
}

void VX_Text::GetEntityPath(VX_PolylineList& list, double chord) const
{
    if (!m_outline) {
        VX_PlacedEntity::GetEntityPath(list, chord);
        return;
    }
    // The flattened copy is local, so placing its points leaves the cached outline untouched. The
    // results are appended, and whatever the list already holds stays.
    VX_PolylineList local = Glyphs::Flatten(m_outline->paths, chord);
    const VX_Matrix& placement = GetPlacement();
    for (VX_Polyline& pl : local) {
        for (VX_Point& p : pl.Points())
            p = placement.Apply(p);
        list.push_back(std::move(pl));
    }
}

VX_Polyline VX_Text::GetPlacedFrame() const
{
    const VX_Rect f = GetLocalFrame();
    // The first corner is repeated as a fifth point to close the frame.
    VX_Polyline pl(
        {{f.xmin, f.ymin}, {f.xmax, f.ymin}, {f.xmax, f.ymax}, {f.xmin, f.ymax}, {f.xmin, f.ymin}});
    for (VX_Point& p : pl.Points())
        p = GetPlacement().Apply(p);
    return pl;
}

void VX_Text::CalculateBorder()
{
    VX_PlacedEntity::CalculateBorder();
    if (IsEmptyOutline()) {
        // Nothing is marked, but the frame keeps the object visible and pickable.
        m_box = GetVX_PolylineListBox(VX_PolylineList{GetPlacedFrame()});
        // The assignment above replaced the box from the base call, so the fills have to be joined
        // to it again.
        UnionFillBox(m_box);
    }
}

bool VX_Text::Pick(const VX_Point& p, double tol) const
{
    // An empty text has no line to hit, so a point anywhere in its box, or within the tolerance of
    // it, picks it.
    if (IsEmptyOutline()) {
        VX_Rect box;
        GetBox(box);
        return box.IsValidVX_Rect() && box.ContainsNear(p, tol);
    }
    return VX_PlacedEntity::Pick(p, tol);
}

void VX_Text::DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                             double dy, double dz, int mode) const
{
    VX_PlacedEntity::DrawWithOffset(dc, zoom, layers, dx, dy, dz, mode);
    if (!dc || !m_outline)
        return;
    VX_PolylineList extra;
    for (VX_Polyline pl : m_outline->guide) {
        for (VX_Point& p : pl.Points())
            p = GetPlacement().Apply(p);
        extra.push_back(std::move(pl));
    }
    // A text without glyphs shows its frame here, next to any guide line.
    if (m_outline->paths.empty())
        extra.push_back(GetPlacedFrame());
    if (extra.empty())
        return;
    dc->save();
    QPen pen;
    // In Current mode the caller's pen is taken over and only its line style changes; save and
    // restore bring the caller's pen back afterwards.
    if (mode != VX_DrawMode::Current)
        SetDrawInfo(dc, mode, pen, DrawColor(layers));
    else
        pen = dc->pen();
    pen.setStyle(Qt::DotLine);
    dc->setPen(pen);
    DrawPolylines(dc, zoom, extra, VX_Point(dx, dy, dz));
    dc->restore();
}

int VX_Text::GetSegmentCounts() const
{
    // Each outline path is one segment, so the valid indices for GetNewSegment run from 0 to this
    // count minus 1.
    return m_outline ? static_cast<int>(m_outline->paths.size()) : VX_PlacedEntity::GetSegmentCounts();
}

std::unique_ptr<VX_BezierSegment> VX_Text::GetNewSegment(int i) const
{
    if (!m_outline || i < 0 || i >= static_cast<int>(m_outline->paths.size()))
        return VX_PlacedEntity::GetNewSegment(i);
    const Glyphs::Path& path = m_outline->paths[static_cast<size_t>(i)];
    // The nodes are copied before being placed, because copies of this text may share the cached
    // outline.
    std::vector<VX_BezierNode> nodes = path.nodes;
    for (VX_BezierNode& node : nodes)
        node.Transform(GetPlacement());
    return MakeSegment(std::move(nodes), path.closed);
}

VX_Rect VX_Text::GetLocalFrame() const
{
    if (m_outline)
        return m_outline->frame;
    // Without an outline the frame is estimated from the character count. Two lines of height 10
    // with line spacing 2 give a height of 2 * 10 + 1 * 2 = 22; a longest line of 5 characters
    // with spacing 1 gives a width of 5 * 10 * 0.5 + 4 * 1 = 29. Empty content still counts as one
    // line, with width 0.
    const QStringList lines = GetTextContent().split(QLatin1Char('\n'));
    qsizetype longest = 0;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    const double n = static_cast<double>(lines.size());
    const double height = n * m_font.m_height + (n - 1.0) * m_font.m_lineSpacing;
    double width = m_font.m_fixedTextWidth;
    if (!m_font.m_fixedWidth) {
        const double chars = static_cast<double>(longest);
        width = chars * m_font.m_height * 0.5 + std::max(chars - 1.0, 0.0) * m_font.m_charSpacing;
    }
    return VX_Rect(0.0, width, 0.0, height);
}

std::unique_ptr<VX_Entity> VX_Text::Clone() const
{
    return std::make_unique<VX_Text>(*this);
}

int VX_Text::GetType() const
{
    return EntityType::Text;
}

bool VX_Text::CanToBezier() const
{
    return m_outline && !m_outline->paths.empty();
}

// --- file form ---

void VX_Text::SaveText(VX_Archive& ar) const
{
    VX_PlacedEntity::SaveText(ar);
    const tagVXLOGFONT& f = m_font;
    // The fields have no names in the file, so their order here must match the two loops in
    // ReadTextField: nine byte settings, then six doubles.
    VX_FieldWriter("FONT")
        .Add(static_cast<int>(f.m_fontKind))
        .Add(static_cast<int>(f.m_orientation))
        .Add(static_cast<int>(f.m_alignment))
        .Add(static_cast<int>(f.m_spacingMode))
        .Add(static_cast<int>(f.m_reserved))
        .Add(static_cast<int>(f.m_bold))
        .Add(static_cast<int>(f.m_italic))
        .Add(static_cast<int>(f.m_fixedWidth))
        .Add(static_cast<int>(f.m_variableText))
        .Add(f.m_height)
        .Add(f.m_width)
        .Add(f.m_charSpacing)
        .Add(f.m_lineSpacing)
        .Add(f.m_slant)
        .Add(f.m_fixedTextWidth)
        .WriteTo(ar);
    WriteText(ar, "FACE", f.m_faceName);
    // The static text is written even while the content is variable, so it survives saving and
    // loading.
    WriteText(ar, "TEXT", m_text);
    // The line is left out when the value is 0, and a missing PRINT line leaves the member as it
    // was.
    if (m_print.m_printContent)
        VX_FieldWriter("PRINT").Add(m_print.m_printContent).WriteTo(ar);
    for (const auto& item : m_items)
        item->SaveText(ar);
}

bool VX_Text::ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar)
{
    if (key == "FONT") {
        tagVXLOGFONT& f = m_font;
        for (std::uint8_t* b : {&f.m_fontKind, &f.m_orientation, &f.m_alignment, &f.m_spacingMode,
                                &f.m_reserved, &f.m_bold, &f.m_italic, &f.m_fixedWidth, &f.m_variableText})
            *b = ReadByte(fields);
        for (double* d :
             {&f.m_height, &f.m_width, &f.m_charSpacing, &f.m_lineSpacing, &f.m_slant, &f.m_fixedTextWidth})
            *d = fields.Double();
    } else if (key == "FACE") {
        m_font.m_faceName = VX_ObjectFields::ReadText(fields);
    } else if (key == "TEXT") {
        m_text = VX_ObjectFields::ReadText(fields);
    } else if (key == "PRINT") {
        m_print.m_printContent = fields.IntIn(0, 1);
    } else if (key == "VITEM") {
        std::unique_ptr<VX_VariableText> item = VX_VariableText::Create(fields.Int());
        // An item of a later version is skipped with its lines.
        m_readingItem = item.get();
        // This tells an unknown item apart from no item at all: "V" lines after an unknown one are
        // swallowed, while those before any VITEM line go to the base class.
        m_skippingItem = !item;
        if (item)
            m_items.push_back(std::move(item));
    } else if (!key.empty() && key.front() == 'V' && (m_readingItem || m_skippingItem)) {
        // The result is ignored, so a "V" line that the item does not know is dropped without
        // ending the read.
        if (m_readingItem)
            m_readingItem->ReadField(key, fields);
    } else {
        return VX_PlacedEntity::ReadTextField(key, fields, ar);
    }
    return true;
}

void VX_Text::EndReadText()
{
    // The pointer refers to an item owned by m_items and is needed only during reading; clearing
    // it keeps it from dangling once the items are replaced.
    m_readingItem = nullptr;
    m_skippingItem = false;
    // A stored face name is outside input like a typed one: a path would read any file.
    QString why;
    // The check has to come before LayOut, which passes the face name on to the glyph library.
    if (!VX_CheckTextFaceName(m_font.m_fontKind, m_font.m_faceName, &why)) {
        const tagVXLOGFONT defaults;
        g_LogFile.WriteLine(QStringLiteral("Text: face \"%1\" refused (%2); the default face is used")
                                .arg(m_font.m_faceName, why)
                                .toStdString());
        // Kind and face are reset together, because a face name only has meaning for its own font
        // kind.
        m_font.m_fontKind = defaults.m_fontKind;
        m_font.m_faceName = defaults.m_faceName;
    }
    // LayOut is called directly instead of RelinkContents, so no ReFill is started here, and the
    // outline is ready before the base step runs.
    m_outline = LayOut();
    VX_PlacedEntity::EndReadText();
}
