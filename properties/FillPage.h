#pragma once
// The fill page (223) of the object-property sheet: the three hatch fills of the selection
// (fill numbers 0-2, shown as "1" ... "3", with "*" when that fill exists) and the outline's
// mark mode. Apply gives the shown fill and mark mode to every selected object, which hatches
// it at once. Values out of range give the range message and nothing is applied.
// User-interface thread.

#include "PropertyPage.h"

#include <VX_FillData.h>

class QCheckBox;
class QComboBox;
class QLineEdit;

class CFillPage : public CPropertyPage
{
public:
    explicit CFillPage(QWidget* parent);

    /// Fill 0, then the enabling for it.
    void LoadFromSelection() override;
    void LoadFromSelection(int fillNumber);
    /// Enables the controls the fill mode uses and rebuilds the fill-number items.
    void EnableByFillMode(int fillNumber);
    void OnApply() override;
    void OnSelchangeFillSet();
    void OnSelchangeFillMode();
    void OnEnableSecondAngle();
    void OnAutoRotateAngle();

    QComboBox* FillNumberCombo() const { return m_number; }
    CDrawnIconComboBox* FillModeCombo() const { return m_mode; }

private:
    /// The record and mark mode the controls show (lengths in mm); false after a message.
    bool ReadRecord(FillData& data, int& markMode);
    void WriteRecord(const FillData& data, int markMode);
    /// The range checks of Apply; false after the message.
    bool CheckRanges(const FillData& data);

    QComboBox* m_number = nullptr; ///< child widgets
    CDrawnIconComboBox* m_mode = nullptr;
    QCheckBox* m_outline = nullptr;
    QCheckBox* m_outlineFirst = nullptr;
    QCheckBox* m_even = nullptr;
    QCheckBox* m_autoRotate = nullptr;
    QCheckBox* m_secondOn = nullptr;
    QCheckBox* m_whole = nullptr;
    QCheckBox* m_lineEnd = nullptr;
    QCheckBox* m_triangle = nullptr;
    QLineEdit* m_pen = nullptr;
    QLineEdit* m_angle = nullptr;
    QLineEdit* m_spacing = nullptr;
    QLineEdit* m_margin = nullptr;
    QLineEdit* m_startOffset = nullptr;
    QLineEdit* m_endOffset = nullptr;
    QLineEdit* m_indent = nullptr;
    QLineEdit* m_ringCount = nullptr;
    QLineEdit* m_ringSpacing = nullptr;
    QLineEdit* m_marksPerStep = nullptr;
    QLineEdit* m_rotation = nullptr;
    QLineEdit* m_markCount = nullptr;
    QLineEdit* m_secondAngle = nullptr;
};
