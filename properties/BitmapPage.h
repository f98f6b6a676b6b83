#pragma once
// The bitmap page (221) of the object-property sheet: brightness and contrast (slider and
// number, -100 ... 100), inverted and grey display, the scan order and the energy-grey map.
// It has no Apply button: each change goes to the selected bitmaps at once, one undo step
// each, and a value equal to the bitmap's own changes nothing. Enter applies the number edit
// that has the focus. User-interface thread.

#include "PropertyPage.h"

#include <QDialog>

#include <array>

class QSlider;

class CBitmapPage : public CPropertyPage
{
public:
    explicit CBitmapPage(QWidget* parent);

    void LoadFromSelection() override;
    /// Enter: the brightness or contrast edit with the focus is applied.
    void OnApply() override;
    /// An edit's value after the range check, to the slider and the selection.
    void OnBrightnessEdited();
    void OnContrastEdited();
    /// A slider that has settled (released, or moved by keys or clicks).
    void OnBrightnessSlider();
    void OnContrastSlider();
    void OnInvert();
    void OnGray();
    void OnSelchangeMarkMode();
    /// Opens the energy-grey map of the first selected bitmap; OK gives it to the selection.
    void OnEnergyGrayMap();

    QSlider* BrightnessSlider() const { return m_brightnessSlider; }
    QSlider* ContrastSlider() const { return m_contrastSlider; }
    CDrawnIconComboBox* MarkModeCombo() const { return m_markMode; }

private:
    /// The edit's number in -100 ... 100; false after the message.
    bool ReadValue(QLineEdit* edit, unsigned captionId, int& value);
    void SetBrightness(int value);
    void SetContrast(int value);

    QSlider* m_contrastSlider = nullptr; ///< child widgets
    QSlider* m_brightnessSlider = nullptr;
    QLineEdit* m_brightness = nullptr;
    QLineEdit* m_contrast = nullptr;
    QCheckBox* m_invert = nullptr;
    QCheckBox* m_gray = nullptr;
    CDrawnIconComboBox* m_markMode = nullptr;
};

/// CEnergyGrayMapDlg (dialog 314): eleven energies (read only) over their grey levels
/// (0 ... 255). OK keeps the dialog open with message 61605 unless the greys never decrease.
class CEnergyGrayMapDlg : public QDialog
{
public:
    explicit CEnergyGrayMapDlg(QWidget* parent = nullptr);

    std::array<float, 11> m_energy{};
    std::array<int, 11> m_gray{};

    /// Writes the members to the controls (the opener calls it after filling them).
    void ShowValues();
    void accept() override;

    QLineEdit* GrayEdit(int row) const { return m_grayEdit[static_cast<std::size_t>(row)]; }

private:
    std::array<QLineEdit*, 11> m_energyEdit{}; ///< child widgets
    std::array<QLineEdit*, 11> m_grayEdit{};
};
