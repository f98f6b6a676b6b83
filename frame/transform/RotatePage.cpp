/*
 * Rotates the selection by a typed angle about a typed centre, given either as coordinates or as
 * an offset from a stored box centre. FillFromAnchor computes the centre fields and, where needed,
 * m_storedCentre; Rotate later adds the two together. Selection changes arrive through
 * UpdateFromSelection, which reads the page without messages and refills the fields unless
 * m_copying is set. Field values are in the display unit, the stored centre in millimetres.
 */
#include "RotatePage.h"

#include <document/LumoraDoc.h>
#include <document/editing/TransformMath.h>
#include <frame/Globals.h>
#include <resources/CommonTextIds.h>
#include <resources/TransformIds.h>

#include <DisplayUnit.h>
#include <LanguageUi.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CRotatePage::CRotatePage(QWidget* parent) : CTransformPage(IDD_TRANSFORM_ROTATE, parent)
{
    const unsigned labels[3] = {IDC_ROT_X_LABEL, IDC_ROT_Y_LABEL, IDC_ROT_Z_LABEL};
    const unsigned edits[3] = {IDC_ROT_X, IDC_ROT_Y, IDC_ROT_Z};
    const char* const names[3] = {"X", "Y", "Z"};
    AddLengthRows("中心:", IDC_ROT_HEADING, names, labels, edits, m_value);
    auto* angleRow = new QHBoxLayout;
    m_angleLabel = Label(QString::fromUtf8("角度:"), IDC_ROT_ANGLE_LABEL);
    m_angleEdit = Edit(IDC_ROT_ANGLE);
    angleRow->addWidget(m_angleLabel);
    angleRow->addWidget(m_angleEdit);
    angleRow->addWidget(WithTextId(Label(QString::fromUtf8("度"), 0), IDS_UNIT_DEGREE));
    angleRow->addStretch(1);
    Body()->addLayout(angleRow);
    m_relativeCheck = Check("相对中心", IDC_ROT_RELATIVE);
    Body()->addWidget(m_relativeCheck);
    connect(m_relativeCheck, &QCheckBox::clicked, this, [this] { OnRelativeCenter(); });
    FinishPage();
    ShowValues();
}

void CRotatePage::ShowValues()
{
    ShowAxes(m_value);
    m_angleEdit->setText(NumberText(m_angle));
    SetAnchor(m_anchor);
    m_relativeCheck->setChecked(m_relative);
}

bool CRotatePage::ReadPage(bool quiet)
{
    FollowUnit();
    // Reading goes into copies, so in the normal mode an unreadable field leaves the members as
    // they were.
    double v[3] = {m_value[0], m_value[1], m_value[2]};
    double angle = m_angle;
    bool ok = true;
    // The normal mode stops at the first bad field and so reports just one; the quiet mode goes
    // through them all. ReadNumber stands before "&& ok" so that it still runs after an earlier
    // failure.
    for (int axis = 0; axis < 3 && (ok || quiet); ++axis)
        ok = ReadNumber(AxisEdit(axis), AxisLabel(axis), v[axis], quiet) && ok;
    if (ok || quiet)
        ok = ReadNumber(m_angleEdit, m_angleLabel, angle, quiet) && ok;
    if (!ok && !quiet)
        return false;
    // The quiet mode gets here even after a failure: it stores the values and still returns false.
    std::copy(v, v + 3, m_value);
    m_angle = angle;
    m_anchor = Anchor();
    m_relative = m_relativeCheck->isChecked();
    return ok;
}

bool CRotatePage::OnInitDialog()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ActiveDocView(doc, view))
        return false;
    const int plane = FollowPlane();
    const VX_Rect& box = doc->GetSelectionBox();
    const bool any = doc->GetSelectedCount() > 0;
    m_value[0] = any ? Rounded(MmToOthers(box.xmin)) : 0.0;
    m_value[1] = any ? Rounded(MmToOthers(box.ymin)) : 0.0;
    m_value[2] = any ? Rounded(MmToOthers(box.zmin)) : 0.0;
    m_anchor = TransformMath::kAnchorBottomLeft;
    ArrangeRowsForPlane(plane);
    ShowValues();
    return true;
}

void CRotatePage::FillFromAnchor(CLumoraDoc& doc, int plane, bool storeAllAxes)
{
    const VX_Rect& box = doc.GetSelectionBox();
    const int h = HorizontalAxis(plane), v = VerticalAxis(plane);
    TransformMath::PlanePoint p;
    if (m_relative) {
        p = TransformMath::RotateOffset(box, m_anchor, plane);
        const VX_Point c = box.Center();
        // An anchor click replaces the whole stored centre. The other callers pass false, which
        // updates the two plane axes and leaves the hidden axis at its earlier value.
        if (storeAllAxes) {
            m_storedCentre = c;
        } else {
            const double centre[3] = {c.x, c.y, c.z};
            // Pointers to the members let the axis numbers h and v select which coordinates are
            // stored.
            double* stored[3] = {&m_storedCentre.x, &m_storedCentre.y, &m_storedCentre.z};
            *stored[h] = centre[h];
            *stored[v] = centre[v];
        }
    } else {
        p = TransformMath::AnchorPoint(box, m_anchor, plane);
        // Rotate ignores this centre until the relative box is ticked; it is kept ready for that.
        if (storeAllAxes)
            m_storedCentre = box.Center();
    }
    m_value[h] = MmToOthers(p.h);
    m_value[v] = MmToOthers(p.v);
}

void CRotatePage::OnAnchorClicked(int)
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ReadPage() || !ActiveDocView(doc, view))
        return;
    FillFromAnchor(*doc, FollowPlane(), true);
    ShowValues();
}

void CRotatePage::OnRelativeCenter()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc || !ReadPage())
        return;
    FillFromAnchor(*doc, FollowPlane(), false);
    ShowValues();
}

void CRotatePage::Rotate(CLumoraDoc& doc, int plane)
{
    VX_Point c(OthersToMm(m_value[0]), OthersToMm(m_value[1]), OthersToMm(m_value[2]));
    const double angle = TransformMath::DegreesToRadians(m_angle);
    // The offset is added to the stored centre, not to that of the present box: a stored 50 with
    // an offset of -20 turns about 30.
    if (m_relative) {
        c.x += m_storedCentre.x;
        c.y += m_storedCentre.y;
        c.z += m_storedCentre.z;
    }
    if (TransformMath::IsPlane(plane))
        doc.RotateSelection(c, angle, true, plane);
}

void CRotatePage::OnApply()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ActiveDocView(doc, view) || !ReadPage())
        return;
    const int plane = FollowPlane();
    doc->RecordModifyUndo();
    // While Rotate runs, a refresh must not refill the fields from the turned box, so the typed
    // centre stays for the next apply.
    m_copying = true;
    Rotate(*doc, plane);
    m_copying = false;
}

void CRotatePage::OnApplyToCopy()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ActiveDocView(doc, view) || !ReadPage())
        return;
    const int plane = FollowPlane();
    // The flag covers both calls: the typed centre must survive the adding of the copies, and it
    // stays in the fields after the rotation.
    m_copying = true;
    doc->AddTransformedCopies();
    Rotate(*doc, plane);
    m_copying = false;
}

void CRotatePage::UpdateFromSelection()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const int plane = FollowPlane();
    const int h = HorizontalAxis(plane), v = VerticalAxis(plane);
    // With nothing selected, the plane fields become 0 and the page is not read.
    if (doc->GetSelectedCount() == 0) {
        m_value[h] = m_value[v] = 0.0;
        ShowValues();
        return;
    }
    // The typed angle, flag and anchor stay in effect.
    ReadPage(true);
    // During an apply the centre just read is kept; at other times it is computed again from the
    // new selection.
    if (!m_copying)
        FillFromAnchor(*doc, plane, false);
    // This rounds either source, the typed centre or the computed one.
    m_value[h] = Rounded(m_value[h]);
    m_value[v] = Rounded(m_value[v]);
    ShowValues();
}
