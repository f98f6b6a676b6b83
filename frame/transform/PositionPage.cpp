/*
 * Moves the selection to typed coordinates or by typed offsets. The fields and m_value are in the
 * display unit while the document works in millimetres, so values are converted on the way in and
 * out. FillFromAnchor goes from the selection to the fields, and Move goes from the fields to the
 * selection. Both touch just the two axes of the view plane.
 */
#include "PositionPage.h"

#include <document/LumoraDoc.h>
#include <document/editing/TransformMath.h>
#include <frame/Globals.h>
#include <resources/TransformIds.h>

#include <DisplayUnit.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CPositionPage::CPositionPage(QWidget* parent) : CTransformPage(IDD_TRANSFORM_POSITION, parent)
{
    const unsigned labels[3] = {IDC_POS_X_LABEL, IDC_POS_Y_LABEL, IDC_POS_Z_LABEL};
    const unsigned edits[3] = {IDC_POS_X, IDC_POS_Y, IDC_POS_Z};
    const char* const names[3] = {"X", "Y", "Z"};
    AddLengthRows("位置:", IDC_POS_HEADING, names, labels, edits, m_value);
    m_relativeCheck = Check("相对位置", IDC_POS_RELATIVE);
    Body()->addWidget(m_relativeCheck);
    // clicked, unlike toggled, is not emitted by setChecked, so ShowValues can set the box without
    // refilling the fields.
    connect(m_relativeCheck, &QCheckBox::clicked, this, [this] { OnRelativePosition(); });
    FinishPage();
    ShowValues();
}

void CPositionPage::ShowValues()
{
    ShowAxes(m_value);
    SetAnchor(m_anchor);
    m_relativeCheck->setChecked(m_relative);
}

bool CPositionPage::ReadPage()
{
    FollowUnit();
    if (!ReadAxes(m_value))
        return false;
    m_anchor = Anchor();
    m_relative = m_relativeCheck->isChecked();
    return true;
}

bool CPositionPage::OnInitDialog()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ActiveDocView(doc, view))
        return false;
    const int plane = FollowPlane();
    const VX_Rect& box = doc->GetSelectionBox();
    // Without a selection the fields start at 0 and the box is not used.
    const bool any = doc->GetSelectedCount() > 0;
    m_value[0] = any ? Rounded(MmToOthers(box.xmin)) : 0.0;
    m_value[1] = any ? Rounded(MmToOthers(box.ymin)) : 0.0;
    m_value[2] = any ? Rounded(MmToOthers(box.zmin)) : 0.0;
    m_anchor = TransformMath::kAnchorBottomLeft;
    ArrangeRowsForPlane(plane);
    ShowValues();
    return true;
}

void CPositionPage::FillFromAnchor(CLumoraDoc& doc, int plane)
{
    const VX_Rect& box = doc.GetSelectionBox();
    const TransformMath::PlanePoint p = m_relative ? TransformMath::PositionOffset(box, m_anchor, plane)
                                                   : TransformMath::AnchorPoint(box, m_anchor, plane);
    // The axis outside the plane keeps its value in m_value.
    m_value[HorizontalAxis(plane)] = MmToOthers(p.h);
    m_value[VerticalAxis(plane)] = MmToOthers(p.v);
}

// The argument is not needed, since ReadPage takes the anchor from Anchor().
void CPositionPage::OnAnchorClicked(int)
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ReadPage() || !ActiveDocView(doc, view))
        return;
    FillFromAnchor(*doc, FollowPlane());
    ShowValues();
}

void CPositionPage::OnRelativePosition()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ReadPage() || !ActiveDocView(doc, view))
        return;
    FillFromAnchor(*doc, FollowPlane());
    ShowValues();
}

void CPositionPage::Move(CLumoraDoc& doc, int plane)
{
    if (!TransformMath::IsPlane(plane))
        return;
    double d[3] = {OthersToMm(m_value[0]), OthersToMm(m_value[1]), OthersToMm(m_value[2])};
    const int h = HorizontalAxis(plane), v = VerticalAxis(plane);
    // Absolute coordinates become a distance: with the anchor at 10 and 25 typed, the move is 15.
    // Relative values already are distances.
    if (!m_relative) {
        const TransformMath::PlanePoint a =
            TransformMath::AnchorPoint(doc.GetSelectionBox(), m_anchor, plane);
        d[h] -= a.h;
        d[v] -= a.v;
    }
    // The axis numbers 0, 1 and 2 add up to 3, so with h = 0 and v = 2 this clears axis 1.
    d[3 - h - v] = 0.0; // the axis the plane does not show
    doc.MoveSelection(d[0], d[1], d[2], true);
}

void CPositionPage::OnApply()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ReadPage() || !ActiveDocView(doc, view))
        return;
    const int plane = FollowPlane();
    doc->RecordModifyUndo();
    Move(*doc, plane);
}

void CPositionPage::OnApplyToCopy()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ReadPage() || !ActiveDocView(doc, view))
        return;
    const int plane = FollowPlane();
    // If UpdateFromSelection runs while the copies are added, this flag makes it keep the typed
    // values. Otherwise it would replace them with the anchor's present place before Move could
    // use them. The flag is cleared before Move, so a refresh from then on shows the new place.
    m_copying = true;
    doc->AddTransformedCopies();
    m_copying = false;
    // The copies' own undo entry removes them, moved or not: no second entry.
    Move(*doc, plane);
}

void CPositionPage::UpdateFromSelection()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    FollowUnit();
    const int plane = FollowPlane();
    const int h = HorizontalAxis(plane), v = VerticalAxis(plane);
    if (doc->GetSelectedCount() == 0) {
        m_value[h] = m_value[v] = 0.0;
    } else if (m_copying) {
        // The typed target is kept and only rounded.
        m_value[h] = Rounded(m_value[h]);
        m_value[v] = Rounded(m_value[v]);
    } else {
        // FillFromAnchor leaves full precision, so the rounding is done here.
        FillFromAnchor(*doc, plane);
        m_value[h] = Rounded(m_value[h]);
        m_value[v] = Rounded(m_value[v]);
    }
    ShowValues();
}
