#pragma once
// CTextPage (page 222, "文本"): edits the font and layout of the selected texts through the
// active document: font kind and face, height, spacings, slant, bold, italic, direction,
// alignment, spacing mode, fixed width and whether the content is variable; "修改文本" edits
// the static content in the input dialog. A page of the object-property sheet: it loads when
// shown and Apply is one undo step. Fields are in the display unit; the record keeps what the
// page does not show. UI thread only.

#include <properties/PropertyPage.h>

#include <VX_Text.h>

#include <QString>
#include <QWidget>

class CNewComboBox;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CTextPage : public CPropertyPage
{
public:
    explicit CTextPage(QWidget* parent = nullptr);

    /// Moves the fields into the controls (false) or reads them back (true); reading fails with
    /// a message on a number it cannot read.
    bool DoDataExchange(bool save);
    /// The first selected text's values into the fields and the controls.
    void LoadFromSelection() override;
    /// The faces of the chosen font kind; the page's face name selects one.
    void FillFontList();
    void OnSelchangeFontKind();
    /// Checks the slant and the face, then gives the document the new record.
    void OnApply() override;
    /// The static content in the input dialog; OK sets it.
    void OnModifyText();
    /// The variable-text dialog over the selection.
    void OnAutoText();
    /// Up-down steps of 0.05 (a negative delta is the up arrow).
    void OnDeltaposSpin1703(int delta);
    void OnDeltaposSpin1704(int delta);
    void OnDeltaposSpin1705(int delta);

    /// The face list's entry for a name: an exact match (case ignored), else the first entry
    /// from the second on, wrapping round, that begins with it; -1 for none.
    static int FindFace(const CNewComboBox* list, const QString& name);
    /// At most 31 characters, never half a character.
    static QString CutFaceName(const QString& name);

    CNewComboBox* FaceList() const { return m_face; }
    QComboBox* FontKindList() const { return m_fontKind; }
    QPushButton* AutoButton() const { return m_auto; }
    QPushButton* ModifyButton() const { return m_modify; }

    // Fields (display unit for lengths, degrees for the slant).
    int m_FontKind = 0;
    int m_FixedWidth = 0;
    double m_Height = 0.0;
    double m_CharSpacing = 0.0;
    double m_LineSpacing = 0.0;
    double m_Slant = 0.0;
    int m_Bold = 0;
    int m_Italic = 0;
    int m_VariableText = 0;
    int m_SpacingMode = -1; ///< radio groups: -1 no choice
    int m_Orientation = -1;
    int m_Alignment = -1;
    double m_FixedTextWidth = 0.0;
    QString m_FaceName;
    tagVXLOGFONT m_Font;

private:
    void EnableContentButtons();
    QLineEdit* NumberEdit(int id);

    QComboBox* m_fontKind = nullptr; ///< child widgets, owned by the page
    CNewComboBox* m_face = nullptr;
    QCheckBox* m_fixedWidth = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_variable = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_charSpacing = nullptr;
    QLineEdit* m_lineSpacing = nullptr;
    QLineEdit* m_slant = nullptr;
    QLineEdit* m_fixedTextWidth = nullptr;
    QLabel* m_slantLabel = nullptr;
    QButtonGroup* m_spacingMode = nullptr;
    QButtonGroup* m_orientation = nullptr;
    QButtonGroup* m_alignment = nullptr;
    QPushButton* m_auto = nullptr;
    QPushButton* m_modify = nullptr;
};
