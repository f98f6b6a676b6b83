#pragma once
// CArcTextPage (page 225, "圆弧文本"): lays the selected text along an ellipse: centre and
// radii, where on it the text sits, how the letters approach it, offsets, angles and the
// reading direction, through the active document. A page of the object-property sheet: it
// loads when shown and Apply is one undo step. Lengths are in the display unit. UI thread only.

#include <properties/PropertyPage.h>

#include <VX_ArcText.h>

#include <QWidget>

class CLayoutIconCombo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

class CArcTextPage : public CPropertyPage
{
public:
    explicit CArcTextPage(QWidget* parent = nullptr);

    /// Fields to controls (false) or back (true); reading fails with a message on a number it
    /// cannot read or an angle out of its range.
    bool DoDataExchange(bool save);
    /// The fields from the first selected text, then the equal-radii rule; the sheet runs it
    /// each time it shows the page.
    void LoadFromSelection() override;
    void OnShowWindow() { LoadFromSelection(); }
    void OnApply() override;
    /// Positions 1..4 put the base angle at 0, 270, 180 and 90 degrees.
    void OnSelchangeTextPosition();
    /// Equal radii on: radius Y off, the scan angle on.
    void OnEqualRadius();
    void MirrorRadiusY();
    /// Up-down steps of 0.05 (a negative delta is the up arrow).
    void OnDeltaposSpin1418(int delta);
    void OnDeltaposSpin1417(int delta);
    void OnDeltaposSpin1420(int delta);
    void OnDeltaposSpin1421(int delta);
    void OnDeltaposSpin1425(int delta);
    void OnDeltaposSpin1426(int delta);
    void OnDeltaposSpin1428(int delta);
    void OnDeltaposSpin1429(int delta);

    QLineEdit* Edit(int controlId) const;
    QCheckBox* Check(int controlId) const;
    QToolButton* Spin(int controlId) const;
    CLayoutIconCombo* TextPositionList() const { return m_textPosition; }
    CLayoutIconCombo* ApproachList() const { return m_approach; }

    double m_CentreX = 0.0;
    double m_CentreY = 0.0;
    double m_RadiusX = 0.0;
    double m_RadiusY = 0.0;
    int m_ShowArc = 0;
    int m_EqualRadii = 0;
    int m_ReverseOrder = 0;
    double m_BaseDistance = 0.0;
    double m_HorizontalOffset = 0.0;
    double m_ScanAngle = 90.0;
    double m_BaseAngle = 0.0;
    int m_ScanAngleOn = 0;
    int m_ArcText = 0;
    int m_TextPositionIcon;
    int m_ApproachIcon;
    tagARCLOGFONT m_Arc;

private:
    void Step(double& value, int delta, bool keepPositive);

    CLayoutIconCombo* m_textPosition = nullptr; ///< child widgets, owned by the page
    CLayoutIconCombo* m_approach = nullptr;
};
