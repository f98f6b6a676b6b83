#pragma once
// CPositionPage (268): moves the selection so that the chosen anchor of its box lies at the
// typed coordinates, or, with "相对位置", by the typed offsets; the anchor buttons fill in the
// anchor's present place or the offset that puts the selection beside itself. Follows the
// selection while it is visible. Owned by the transform dialog. User-interface thread.

#include "TransformPage.h"

class CPositionPage : public CTransformPage
{
public:
    explicit CPositionPage(QWidget* parent);

    /// The first showing: the box's minimum corner and the bottom-left anchor. False without
    /// an active document and view.
    bool OnInitDialog();
    void OnApply() override;
    void OnApplyToCopy() override;
    void OnRelativePosition();
    /// Shows the anchor's place (or the offsets) of the active document's selection.
    void UpdateFromSelection();

    QCheckBox* RelativeCheck() const { return m_relativeCheck; }

protected:
    void ShowValues() override;
    void OnAnchorClicked(int anchor) override;

private:
    bool ReadPage();
    /// The two plane fields get the anchor's place, or its offset when relative.
    void FillFromAnchor(CLumoraDoc& doc, int plane);
    void Move(CLumoraDoc& doc, int plane);

    double m_value[3] = {0, 0, 0}; ///< X, Y, Z in the display unit
    int m_anchor = -1;
    bool m_relative = false;
    QCheckBox* m_relativeCheck = nullptr; ///< child widget
};
