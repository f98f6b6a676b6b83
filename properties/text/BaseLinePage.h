#pragma once
// CBaseLinePage (page 325, "基准线"): how the selected text follows its base line: letter
// style, position along the line, offsets, approach, direction and whether the line shows in
// the editor, through the active document (which applies it only to a text on a base line).
// A page of the object-property sheet: it loads when shown and Apply is one undo step. UI
// thread only.

#include <properties/PropertyPage.h>

#include <VX_ArcText.h>

#include <QWidget>

class CLayoutIconCombo;
class QCheckBox;
class QLineEdit;

class CBaseLinePage : public CPropertyPage
{
public:
    explicit CBaseLinePage(QWidget* parent = nullptr);

    bool DoDataExchange(bool save);
    void OnShowWindow() { LoadFromSelection(); }
    void LoadFromSelection() override;
    void OnApply() override;

    QLineEdit* OffsetEdit() const { return m_offset; }
    QLineEdit* DistanceEdit() const { return m_distance; }
    QCheckBox* ReverseCheck() const { return m_reverse; }
    QCheckBox* ShowCheck() const { return m_show; }
    CLayoutIconCombo* StyleList() const { return m_style; }
    CLayoutIconCombo* PositionList() const { return m_position; }
    CLayoutIconCombo* ApproachList() const { return m_approach; }

    double m_HorizontalOffset = 0.0;
    double m_BaseDistance = 0.0;
    int m_ReverseOrder = 0;
    int m_ShowBaseline = 0;
    int m_StyleIcon;
    int m_PositionIcon;
    int m_ApproachIcon;
    tagOnBaseline m_Baseline;

private:
    QLineEdit* m_offset = nullptr; ///< child widgets, owned by the page
    QLineEdit* m_distance = nullptr;
    QCheckBox* m_reverse = nullptr;
    QCheckBox* m_show = nullptr;
    CLayoutIconCombo* m_style = nullptr;
    CLayoutIconCombo* m_position = nullptr;
    CLayoutIconCombo* m_approach = nullptr;
};
