#pragma once
// VX_Text (type 10): a text object, and the base of arc texts and bar codes (whose readable
// text and value it holds). It owns its font record, its static content and its variable
// content items. The outline comes from the font engine, which is not here yet: until then
// it is the frame of the laid-out lines (line count by height and line spacing, character
// count by half the height plus the character spacing, or the fixed text width).
// User-interface thread.

#include "VX_PlacedEntity.h"
#include "VX_VariableText.h"

#include <QString>

#include <cstdint>

/// The font record of a text (and of a bar code's readable text).
struct tagVXLOGFONT
{
    std::uint8_t m_fontKind = 0;    ///< 0 TrueType, 1 SHX, 2 ZGF
    std::uint8_t m_orientation = 0; ///< 0 horizontal, 1 vertical
    std::uint8_t m_alignment = 0;   ///< 0 none, 1 left, 2 centre, 3 right
    std::uint8_t m_spacingMode = 0; ///< 0 gap between characters, 1 distance between centres
    std::uint8_t m_reserved = 0;    ///< a flag no page changes; kept as read
    std::uint8_t m_bold = 0;
    std::uint8_t m_italic = 0;
    std::uint8_t m_fixedWidth = 0;   ///< the lines are fitted to m_fixedTextWidth
    std::uint8_t m_variableText = 0; ///< the content comes from the variable-text items
    double m_height = 10.0;          ///< mm
    double m_width = 0.5;            ///< character width in font units (bar-code font)
    double m_charSpacing = 0.0;      ///< mm
    double m_lineSpacing = 0.0;      ///< mm
    double m_slant = 0.0;            ///< degrees
    double m_fixedTextWidth = 100.0; ///< mm
    QString m_faceName = QStringLiteral("宋体");

    bool operator==(const tagVXLOGFONT&) const = default;
};

class VX_Text : public VX_PlacedEntity
{
public:
    VX_Text();
    /// A text whose frame starts at `position`.
    VX_Text(const tagVXLOGFONT& font, const VX_Point& position, const QString& text);
    VX_Text(const VX_Text& other);
    /// Deep: the variable items are copied.
    VX_Text& operator=(const VX_Text& other);
    ~VX_Text() override;

    void GetTextProperty(tagVXLOGFONT& font) const { font = m_font; }
    void SetTextProperty(const tagVXLOGFONT& font);
    /// What is marked: the static content, or the variable items' strings joined.
    QString GetTextContent() const;
    /// The static content; false (and `text` untouched) while the content is variable.
    bool GetStaticTextContent(QString& text) const;
    /// Sets the static content; false while the content is variable.
    bool SetStaticTextContent(const QString& text);
    const VX_VariableTextList& GetVariableTextItems() const { return m_items; }
    /// The text takes copies of the items.
    void SetVariableTextItems(const VX_VariableTextList& items);

    /// 57: lays the outline out anew from the content and the font.
    virtual void RelinkContents();
    /// 58: the outline polylines (world coordinates).
    void GetOutlineList(VX_PolylineList& list) const { GetEntityPath(list); }

    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    void SaveText(VX_Archive& ar) const override;
    bool CanToBezier() const override;

protected:
    VX_Rect GetLocalFrame() const override;
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;
    void EndReadText() override;

private:
    tagVXLOGFONT m_font;
    QString m_text;
    VX_VariableTextList m_items;
    /// Reading: the item the following "V..." lines belong to; null after an unknown item.
    VX_VariableText* m_readingItem = nullptr;
    bool m_skippingItem = false;
};
