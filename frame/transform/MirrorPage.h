#pragma once
// CMirrorPage (271): flips the selection top to bottom ("垂直镜像"), left to right ("水平镜像")
// or both about a line through the chosen anchor, then scales it by the ratios in percent;
// always in XY. Ratios below 1 are refused with a message. Owned by the transform dialog.
// User-interface thread.

#include "TransformPage.h"

class CStepButton;

class CMirrorPage : public CTransformPage
{
public:
    explicit CMirrorPage(QWidget* parent);

    void OnApply() override;
    void OnApplyToCopy() override;
    /// A spin step (+1 up, -1 down) on ratio X or Y.
    void OnDeltaposRatioX(int step);
    void OnDeltaposRatioY(int step);

    QLineEdit* RatioEdit(int axis) const { return m_ratioEdit[axis]; }
    CStepButton* RatioSpin(int axis) const { return m_spin[axis]; }
    QCheckBox* VerticalCheck() const { return m_verticalCheck; }
    QCheckBox* HorizontalCheck() const { return m_horizontalCheck; }

protected:
    void ShowValues() override;
    void OnAnchorClicked(int anchor) override { m_anchor = anchor; }

private:
    bool ReadPage();
    void StepRatio(int axis, int step);
    /// Ratios below 1: the axis's message, the ratio becomes 1; false.
    bool CheckRatios();
    void Transform(CLumoraDoc& doc, bool onBox);

    int m_anchor = 8;
    bool m_vertical = false;
    bool m_horizontal = false;
    int m_ratio[2] = {100, 100};    ///< percent, X and Y
    QLineEdit* m_ratioEdit[2] = {}; ///< child widgets
    QLabel* m_ratioLabel[2] = {};
    CStepButton* m_spin[2] = {};
    QCheckBox* m_verticalCheck = nullptr;
    QCheckBox* m_horizontalCheck = nullptr;
};
