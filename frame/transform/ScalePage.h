#pragma once
// CScalePage (273): resizes the selection to the typed size along the view plane's two axes,
// about the chosen anchor, with "成比例" both by the smaller factor. Follows the selection
// while it is visible and neither the position nor the rotate page is. Owned by the
// transform dialog. User-interface thread.

#include "TransformPage.h"

class CScalePage : public CTransformPage
{
public:
    explicit CScalePage(QWidget* parent);

    bool OnInitDialog();
    void OnApply() override;
    void OnApplyToCopy() override;
    void UpdateFromSelection();

    QCheckBox* ProportionalCheck() const { return m_proportionalCheck; }

protected:
    void ShowValues() override;
    /// The anchor and the check take effect at once, so a refresh keeps them.
    void OnAnchorClicked(int anchor) override { m_anchor = anchor; }

private:
    bool ReadPage();
    void Scale(CLumoraDoc& doc, int plane);

    double m_size[3] = {0, 0, 0}; ///< X, Y, Z in the display unit
    bool m_proportional = false;
    int m_anchor = -1;
    QCheckBox* m_proportionalCheck = nullptr; ///< child widget
};
