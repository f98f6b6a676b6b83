/*
 * Turns a typed size into a scale step on the selection. Sizes stay in m_size in the display unit
 * and become millimetres only when Scale hands them to TransformMath. Both apply paths check for a
 * document and view, read the page, follow the view plane and then scale. In the other direction,
 * OnInitDialog and UpdateFromSelection measure the selection box into m_size, and ShowValues
 * writes it to the fields.
 */
#include "ScalePage.h"

#include <document/LumoraDoc.h>
#include <document/editing/TransformMath.h>
#include <frame/Globals.h>
#include <resources/TransformIds.h>

#include <DisplayUnit.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CScalePage::CScalePage(QWidget* parent) : CTransformPage(IDD_TRANSFORM_SCALE, parent)
{
    const unsigned labels[3] = {IDC_SCL_X_LABEL, IDC_SCL_Y_LABEL, IDC_SCL_Z_LABEL};
    const unsigned edits[3] = {IDC_SCL_X, IDC_SCL_Y, IDC_SCL_Z};
    const char* const names[3] = {"X:", "Y:", "Z:"};
    AddLengthRows("大小:", IDC_SCL_HEADING, names, labels, edits, m_size);
    m_proportionalCheck = Check("成比例", IDC_SCL_PROPORTIONAL);
    Body()->addWidget(m_proportionalCheck);
    connect(m_proportionalCheck, &QCheckBox::toggled, this, [this](bool on) { m_proportional = on; });
    FinishPage();
    // Comes last because it writes to the rows, the anchor grid and the check box, which must
    // exist by then.
    ShowValues();
}

void CScalePage::ShowValues()
{
    ShowAxes(m_size);
    SetAnchor(m_anchor);
    m_proportionalCheck->setChecked(m_proportional);
}

bool CScalePage::ReadPage()
{
    // Converts the typed text before it is read; otherwise 25.4 typed in millimetres would be
    // taken as 25.4 inches after a unit switch.
    FollowUnit();
    if (!ReadAxes(m_size))
        return false;
    m_anchor = Anchor();
    m_proportional = m_proportionalCheck->isChecked();
    return true;
}

bool CScalePage::OnInitDialog()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ActiveDocView(doc, view))
        return false;
    const int plane = FollowPlane();
    const VX_Rect& box = doc->GetSelectionBox();
    // An empty selection shows zeros instead of the extents of its box.
    const bool any = doc->GetSelectedCount() > 0;
    m_size[0] = any ? Rounded(MmToOthers(box.xmax - box.xmin)) : 0.0;
    m_size[1] = any ? Rounded(MmToOthers(box.ymax - box.ymin)) : 0.0;
    m_size[2] = any ? Rounded(MmToOthers(box.zmax - box.zmin)) : 0.0;
    m_anchor = TransformMath::kAnchorCentre;
    ArrangeRowsForPlane(plane);
    ShowValues();
    return true;
}

void CScalePage::Scale(CLumoraDoc& doc, int plane)
{
    // A view mode that is no plane leaves the selection unscaled.
    if (!TransformMath::IsPlane(plane))
        return;
    const TransformMath::ScaleStep s =
        TransformMath::ScaleFor(doc.GetSelectionBox(), plane, m_anchor, OthersToMm(m_size[0]),
                                OthersToMm(m_size[1]), OthersToMm(m_size[2]), m_proportional);
    doc.ScaleSelection(s.base, s.sx, s.sy, s.sz, true);
}

void CScalePage::OnApply()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ActiveDocView(doc, view) || !ReadPage())
        return;
    const int plane = FollowPlane();
    // Recorded after a successful read, so a bad field leaves no undo step, and before Scale, so
    // the step holds the old sizes.
    doc->RecordModifyUndo();
    Scale(*doc, plane);
}

void CScalePage::OnApplyToCopy()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ActiveDocView(doc, view) || !ReadPage())
        return;
    const int plane = FollowPlane();
    // Scale still needs the typed sizes after the copies are added. The flag stops a refresh
    // during that call from replacing them with the measured ones.
    m_copying = true;
    doc->AddTransformedCopies();
    m_copying = false;
    Scale(*doc, plane);
}

void CScalePage::UpdateFromSelection()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    FollowUnit();
    const int plane = FollowPlane();
    const int h = HorizontalAxis(plane), v = VerticalAxis(plane);
    // Only the plane's two sizes are touched here and below; in XZ (plane 1), h is 0 and v is 2,
    // so m_size[1] for Y keeps its value.
    if (doc->GetSelectedCount() == 0) {
        m_size[h] = m_size[v] = 0.0;
        ShowValues();
        return;
    }
    if (m_copying)
        return;
    const VX_Rect& box = doc->GetSelectionBox();
    const double extent[3] = {box.xmax - box.xmin, box.ymax - box.ymin, box.zmax - box.zmin};
    m_size[h] = Rounded(MmToOthers(extent[h]));
    m_size[v] = Rounded(MmToOthers(extent[v]));
    ShowValues();
}
