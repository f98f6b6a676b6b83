#pragma once
// CLeanPage (276): shears the selection by the typed angles along the view plane's two axes,
// about the box's centre or, with "使用锚点", the chosen anchor. Angles are held within
// -75 ... 75 degrees without a message. Owned by the transform dialog. User-interface thread.

#include "TransformPage.h"

class CStepButton;

class CLeanPage : public CTransformPage
{
public:
    explicit CLeanPage(QWidget* parent);

    bool OnInitDialog();
    void OnApply() override;
    void OnApplyToCopy() override;
    /// A spin step (+1 up, -1 down) on lean X, Y or Z.
    void OnDeltaposLeanX(int step);
    void OnDeltaposLeanY(int step);
    void OnDeltaposLeanZ(int step);

    CStepButton* Spin(int axis) const { return m_spin[axis]; }
    QCheckBox* UseAnchorCheck() const { return m_useAnchorCheck; }

protected:
    void ShowValues() override;
    void OnAnchorClicked(int anchor) override { m_anchor = anchor; }

private:
    bool ReadPage();
    void StepLean(int axis, int step);
    void Lean(CLumoraDoc& doc, int plane);

    double m_lean[3] = {0, 0, 0}; ///< degrees, X, Y, Z
    int m_anchor = 8;
    bool m_useAnchor = false;
    CStepButton* m_spin[3] = {}; ///< child widgets
    QCheckBox* m_useAnchorCheck = nullptr;
};
