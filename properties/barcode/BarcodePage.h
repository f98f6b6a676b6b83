#pragma once
// CBarcodePage (page 224, "条码"): edits the selected bar codes through the active document:
// symbology, value, height, bar widths, readable text and its font, offsets, reverse border,
// units and size keeping; opens the extended-properties dialog (277) and the marking-mode
// dialog (351). Height and bar widths are always millimetres, the other lengths the display
// unit. Apply first encodes the new values on a copy of the first selected code: a value the
// symbology refuses shows the encoder's reason and nothing changes. UI thread only.

#include <properties/PropertyPage.h>

#include <VX_Barcode.h>

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CBarcodePage : public CPropertyPage
{
public:
    explicit CBarcodePage(QWidget* parent = nullptr);

    /// Moves the fields into the controls (false) or reads them back (true); reading fails
    /// with a message on a number it cannot read.
    bool DoDataExchange(bool save);
    void LoadFromSelection() override;
    void OnApply() override;
    /// The help text's string id of a code type (the ADDON2 text for an unknown one).
    static unsigned ShowSymbologyHelp(int codeType);
    void OnSelchangeCodeType();
    /// The system's font dialog for the readable text; the code changes at the next Apply.
    void OnFont();
    void OnExtProperties();
    /// Opens the variable-content dialog over the selection (enabled with "自动文本").
    void OnAutoText();
    void OnMarkMode();

    QComboBox* CodeTypeCombo() const { return m_codeType; }
    QPlainTextEdit* HelpEdit() const { return m_help; }

    int m_ReadableText = 0;
    int m_CodeType = 0;
    double m_Height = 0.0;
    QString m_Value;
    double m_WideWidth = 0.0;
    double m_NarrowWidth = 0.0;
    double m_QuietZoneWidth = 0.0;
    double m_SymbolGap = 0.0;
    double m_CharSpacing = 0.0;
    double m_TextOffsetX = 0.0;
    double m_TextOffsetY = 0.0;
    QString m_FaceName;
    int m_ReverseOffsetOn = 0;
    int m_VariableText = 0;
    double m_ReverseOffset = 0.0;
    int m_Units = 0;
    int m_KeepSize = 0;
    tagVXLOGBARCODE m_Barcode;
    tagVXLOGFONT m_Font;

private:
    /// The help text and which fields a one- or two-dimensional code uses.
    void ApplySymbologyRule();
    void EnableVariableText();

    QComboBox* m_readable = nullptr; ///< child widgets, owned by the page
    QComboBox* m_codeType = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_value = nullptr;
    QLineEdit* m_wide = nullptr;
    QLineEdit* m_narrow = nullptr;
    QLineEdit* m_quiet = nullptr;
    QLineEdit* m_symbolGap = nullptr;
    QLineEdit* m_charSpacing = nullptr;
    QLineEdit* m_offsetX = nullptr;
    QLineEdit* m_offsetY = nullptr;
    QLineEdit* m_face = nullptr;
    QCheckBox* m_reverseOn = nullptr;
    QCheckBox* m_variable = nullptr;
    QLineEdit* m_reverseOffset = nullptr;
    QLineEdit* m_units = nullptr;
    QCheckBox* m_keepSize = nullptr;
    QPlainTextEdit* m_help = nullptr;
    QPushButton* m_auto = nullptr;
    QPushButton* m_markMode = nullptr;
};
