#pragma once
// CRotatePage (270): turns the selection by the typed angle about the typed centre, or, with
// "相对中心", about the selection box's stored centre plus the typed offset; the anchor
// buttons fill in a point of the box. Follows the selection while it is visible and the
// position page is not. Owned by the transform dialog. User-interface thread.

#include "TransformPage.h"

#include <VX_Point.h>

class CRotatePage : public CTransformPage
{
public:
    explicit CRotatePage(QWidget* parent);

    bool OnInitDialog();
    void OnApply() override;
    void OnApplyToCopy() override;
    void OnRelativeCenter();
    void UpdateFromSelection();

    QLineEdit* AngleEdit() const { return m_angleEdit; }
    QCheckBox* RelativeCheck() const { return m_relativeCheck; }
    const VX_Point& StoredCentre() const { return m_storedCentre; }

protected:
    void ShowValues() override;
    void OnAnchorClicked(int anchor) override;

private:
    /// Every field; quiet keeps the stored value of a field that is no number.
    bool ReadPage(bool quiet = false);
    /// The plane fields get the anchor point, or its offset from the box's centre (which
    /// becomes the stored centre along the plane's axes) when relative.
    void FillFromAnchor(CLumoraDoc& doc, int plane, bool storeAllAxes);
    void Rotate(CLumoraDoc& doc, int plane);

    double m_value[3] = {0, 0, 0}; ///< centre X, Y, Z in the display unit
    double m_angle = 0.0;          ///< degrees
    int m_anchor = -1;
    bool m_relative = false;
    VX_Point m_storedCentre;          ///< millimetres
    QLineEdit* m_angleEdit = nullptr; ///< child widgets
    QLabel* m_angleLabel = nullptr;
    QCheckBox* m_relativeCheck = nullptr;
};
