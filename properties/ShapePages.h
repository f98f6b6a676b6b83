#pragma once
// The shape pages of the object-property sheet: the dot time of points (216), whether curves
// are closed (217), the corner roundness of rectangles (219), the start and end angle of
// ellipse arcs (218) and the side count of polygons (220). Each Apply changes every selected
// object of its kind. User-interface thread.

#include "PropertyPage.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QLineEdit;

class CDotPage : public CPropertyPage
{
public:
    explicit CDotPage(QWidget* parent);
    void LoadFromSelection() override;
    /// 1 ... 600,000,000 microseconds; anything else gives the range message.
    void OnApply() override;

private:
    QLineEdit* m_time = nullptr; ///< child widgets
};

class CLinePage : public CPropertyPage
{
public:
    explicit CLinePage(QWidget* parent);
    void LoadFromSelection() override;
    void OnApply() override;

private:
    QCheckBox* m_closed = nullptr;
};

class CRectanglePage : public CPropertyPage
{
public:
    /// Corners in the page's order: top-left, top-right, bottom-left, bottom-right.
    enum Corner
    {
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };

    explicit CRectanglePage(QWidget* parent);
    void LoadFromSelection() override;
    /// Reads the corners and passes them (percent x 0.01) to the setter, which clamps them.
    void OnApply() override;
    /// An up-down arrow of a corner: delta < 0 is the up arrow (+1), delta >= 1 the down
    /// arrow (-1); with the link on all four corners change. Values stay in 0 ... 100.
    void OnDeltaposSpin(int corner, int delta);
    /// Focus left a corner edit: with the link on, the first changed corner's change goes to
    /// the three others (clamped to 0 ... 100).
    void LinkCorners();
    /// The corners as last read or written, percent.
    const std::array<int, 4>& Corners() const { return m_corner; }

private:
    bool ReadControls();
    void WriteControls();

    std::array<int, 4> m_corner{};
    bool m_link = false;
    QCheckBox* m_linkCheck = nullptr;
    std::array<QLineEdit*, 4> m_edit{};
};

class CArcPage : public CPropertyPage
{
public:
    explicit CArcPage(QWidget* parent);
    void LoadFromSelection() override;
    /// Degrees 0 ... 360 (above 359.99999999 counts as 0); outside, nothing is applied.
    void OnApply() override;

private:
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
};

class CPolygonPage : public CPropertyPage
{
public:
    explicit CPolygonPage(QWidget* parent);
    void LoadFromSelection() override;
    /// 3 ... 500 sides; outside, the framework's range message.
    void OnApply() override;

private:
    QLineEdit* m_sides = nullptr;
};
