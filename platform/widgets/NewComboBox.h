#pragma once
// CNewComboBox: the editable, sorted face list of the text page. For TrueType faces each item
// is drawn in its own family, and the tip shows the preview text (the selected text's content)
// in the chosen face; stroke faces (SHX, ZGF) are listed by name only. UI thread only.

#include <QComboBox>
#include <QString>

enum eFontType
{
    FONT_TRUETYPE = 0,
    FONT_SHX = 1,
    FONT_ZGF = 2,
};

class CNewComboBox : public QComboBox
{
public:
    explicit CNewComboBox(QWidget* parent = nullptr);

    /// The kind of the listed faces; the items are drawn anew for it.
    void SetFontType(eFontType type);
    eFontType GetFontType() const { return m_type; }
    /// The text shown in the chosen face as the tip.
    void SetPreviewText(const QString& text);
    const QString& GetPreviewText() const { return m_preview; }

private:
    void UpdatePreview();

    eFontType m_type = FONT_TRUETYPE;
    QString m_preview;
};
