#include "VX_Text.h"

#include "VX_ObjectFields.h"

#include <algorithm>

using namespace VX_ObjectFields;

VX_Text::VX_Text()
{
    CalculateBorder();
}

VX_Text::VX_Text(const tagVXLOGFONT& font, const VX_Point& position, const QString& text)
    : m_font(font), m_text(text)
{
    SetPlacement(VX_Matrix::Translation(position.x, position.y, position.z));
    ResetRotateBasePt();
}

VX_Text::VX_Text(const VX_Text& other)
    : VX_PlacedEntity(other), m_font(other.m_font), m_text(other.m_text),
      m_items(CopyVariableTextList(other.m_items))
{
}

VX_Text::~VX_Text() = default;

VX_Text& VX_Text::operator=(const VX_Text& other)
{
    if (this == &other)
        return *this;
    VX_VariableTextList items = CopyVariableTextList(other.m_items);
    VX_PlacedEntity::operator=(other);
    m_font = other.m_font;
    m_text = other.m_text;
    m_items = std::move(items);
    return *this;
}

void VX_Text::SetTextProperty(const tagVXLOGFONT& font)
{
    m_font = font;
    RelinkContents();
}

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

void VX_Text::RelinkContents()
{
    CalculateBorder();
}

VX_Rect VX_Text::GetLocalFrame() const
{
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
    return false;
}

// --- file form ---

void VX_Text::SaveText(VX_Archive& ar) const
{
    VX_PlacedEntity::SaveText(ar);
    const tagVXLOGFONT& f = m_font;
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
    WriteText(ar, "TEXT", m_text);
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
    } else if (key == "VITEM") {
        std::unique_ptr<VX_VariableText> item = VX_VariableText::Create(fields.Int());
        // An item of a later version is skipped with its lines.
        m_readingItem = item.get();
        m_skippingItem = !item;
        if (item)
            m_items.push_back(std::move(item));
    } else if (!key.empty() && key.front() == 'V' && (m_readingItem || m_skippingItem)) {
        if (m_readingItem)
            m_readingItem->ReadField(key, fields);
    } else {
        return VX_PlacedEntity::ReadTextField(key, fields, ar);
    }
    return true;
}

void VX_Text::EndReadText()
{
    m_readingItem = nullptr;
    m_skippingItem = false;
    VX_PlacedEntity::EndReadText();
}
