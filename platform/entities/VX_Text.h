#pragma once
// VX_Text (type 10): a text object, and the base of arc texts and bar codes (whose readable
// text and value it holds). It owns its font record, its static content and its variable
// content items. Its outline is the text engine's layout, laid out anew after every change of
// content or font and after reading, cached as Bezier paths in the local frame and flattened
// with the chord tolerance asked for. An empty text marks nothing; the editor shows it as a
// dotted frame of one character, which picks like the object. User-interface thread.

#include "VX_PlacedEntity.h"
#include "VX_VariableText.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

struct VX_TextOutline;
class VX_ContentSources;

/// Label printing of a text: whether its content is printed on the label (no page edits it
/// yet and nothing prints it; kept with the text and its file form).
struct tagPrintData
{
    int m_printContent = 0;

    bool operator==(const tagPrintData&) const = default;
};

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

/// The faces a text may use for a font kind (0 TrueType, 1 SHX, 2 ZGF): the scalable font
/// families, or the names of the files in the program's "shx" or "zgf" folder.
QStringList VX_ListTextFaces(int fontKind);
/// Whether a stroke face (kind 1 or 2) reads; false with a message naming the file and where it
/// is damaged. TrueType faces always pass: a missing one is substituted.
bool VX_CheckTextFace(int fontKind, const QString& face, QString* error);
/// The name part of VX_CheckTextFace: a stroke face's name names a file in its font folder (no
/// path, no ".."). Stored jobs get this check; a face this machine lacks stays in the job.
bool VX_CheckTextFaceName(int fontKind, const QString& face, QString* error);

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

    void GetPrintProperty(tagPrintData& data) const { data = m_print; }
    void SetPrintProperty(const tagPrintData& data) { m_print = data; }

    // --- variable content at marking time (only while the content is variable) ---
    /// Clock, file lines and counter checks of the items. False stops the run, the reason
    /// reported to `sources`; `changed` is set when an item changed (the outline follows).
    bool UpdateContentBeforeMark(VX_ContentSources& sources, bool& changed);
    /// Whether an item is fed by a serial port, a TCP/IP peer or the operator.
    bool HasItemFromHost() const;
    /// Asks those items; false stops the run, the reason reported to `sources`.
    bool UpdateFromHost(VX_ContentSources& sources);
    /// Counting after a mark; true when an item changed.
    bool UpdateContentAfterMark();
    /// Whether an item may show something else at every mark.
    bool HasVaryingItem() const;

    /// 57: lays the outline out anew from the content and the font.
    virtual void RelinkContents();
    /// 58: the outline polylines (world coordinates).
    void GetOutlineList(VX_PolylineList& list) const { GetEntityPath(list); }
    /// No glyph to mark (empty content, or content the engine refused).
    bool IsEmptyOutline() const;

    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    void SaveText(VX_Archive& ar) const override;
    bool CanToBezier() const override;
    int GetSegmentCounts() const override;
    std::unique_ptr<VX_BezierSegment> GetNewSegment(int i) const override;

    using VX_PlacedEntity::GetEntityPath;
    void GetEntityPath(VX_PolylineList& list, double chord) const override;
    /// The outline; in the editor also the guide line shown and the dotted frame of an empty text.
    void DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                        double dy, double dz, int mode) const override;
    bool Pick(const VX_Point& p, double tol) const override;
    void CalculateBorder() override;

protected:
    /// The kind's layout of the current content and font; null keeps the frame outline
    /// (kinds whose outline is not text).
    virtual std::shared_ptr<const VX_TextOutline> LayOut() const;
    /// The placed corners of the local frame (the box of an empty text).
    VX_Polyline GetPlacedFrame() const;
    VX_Rect GetLocalFrame() const override;
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;
    void EndReadText() override;

private:
    /// Names the object, the item and why its refresh failed.
    void ReportItemFailure(VX_ContentSources& sources, size_t index, const QString& error) const;

    tagVXLOGFONT m_font;
    QString m_text;
    VX_VariableTextList m_items;
    tagPrintData m_print;
    std::shared_ptr<const VX_TextOutline> m_outline; ///< null: the frame is the outline
    /// Reading: the item the following "V..." lines belong to; null after an unknown item.
    VX_VariableText* m_readingItem = nullptr;
    bool m_skippingItem = false;
};
