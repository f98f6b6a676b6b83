/*
 * Shears the selection by angles typed for three axes, using the two that belong to the current
 * view plane. ReadPage moves the fields into the members and ShowValues writes the members back,
 * so each step or apply reads first and shows last. Both apply methods need an active document and
 * view and readable fields before they touch the document. They prepare it, by an undo entry or by
 * copies, and then leave the work to Lean.
 */
#include "LeanPage.h"

#include "StepButton.h"

#include <document/LumoraDoc.h>
#include <document/editing/TransformMath.h>
#include <frame/Globals.h>
#include <resources/CommonTextIds.h>
#include <resources/TransformIds.h>

#include <LanguageUi.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CLeanPage::CLeanPage(QWidget* parent) : CTransformPage(IDD_TRANSFORM_LEAN, parent)
{
    const unsigned labels[3] = {IDC_LEAN_X_LABEL, IDC_LEAN_Y_LABEL, IDC_LEAN_Z_LABEL};
    const unsigned edits[3] = {IDC_LEAN_X, IDC_LEAN_Y, IDC_LEAN_Z};
    const unsigned spins[3] = {IDC_LEAN_SPIN_X, IDC_LEAN_SPIN_Y, IDC_LEAN_SPIN_Z};
    // The Z unit has no control id; the 0 makes the loop below give that label a text id instead.
    const unsigned units[3] = {IDC_LEAN_X_UNIT, IDC_LEAN_Y_UNIT, 0};
    const char* names[3] = {"X:", "Y:", "Z:"};
    Row rows[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Half-typed text such as "-" or "." passes this pattern, so a field may hold no number
        // when ReadPage runs. The edit owns its validator.
        QLineEdit* edit = Edit(edits[axis]);
        // A signed decimal in every field.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*")), edit));
        auto* tail = new QWidget(this);
        auto* line = new QHBoxLayout(tail);
        line->setContentsMargins(0, 0, 0, 0);
        m_spin[axis] = new CStepButton(tail);
        m_spin[axis]->setProperty("controlId", spins[axis]);
        m_spin[axis]->SetBuddy(edit);
        line->addWidget(m_spin[axis]);
        auto* unit = new QLabel(QString::fromUtf8("度"), tail);
        if (units[axis])
            unit->setProperty("controlId", units[axis]);
        else
            WithTextId(unit, IDS_UNIT_DEGREE);
        line->addWidget(unit);
        rows[axis] = {Label(QString::fromUtf8(names[axis]), labels[axis]), edit, tail};
    }
    m_spin[0]->SetOnStep([this](int step) { OnDeltaposLeanX(step); });
    m_spin[1]->SetOnStep([this](int step) { OnDeltaposLeanY(step); });
    m_spin[2]->SetOnStep([this](int step) { OnDeltaposLeanZ(step); });
    AddRows("倾斜:", IDC_LEAN_HEADING, rows);
    m_useAnchorCheck = Check("使用锚点", IDC_LEAN_USE_ANCHOR);
    Body()->addWidget(m_useAnchorCheck);
    connect(m_useAnchorCheck, &QCheckBox::toggled, this, [this](bool on) { m_useAnchor = on; });
    FinishPage();
    ShowValues();
}

void CLeanPage::ShowValues()
{
    ShowAxes(m_lean);
    SetAnchor(m_anchor);
    m_useAnchorCheck->setChecked(m_useAnchor);
}

bool CLeanPage::ReadPage()
{
    if (!ReadAxes(m_lean))
        return false;
    m_anchor = Anchor();
    m_useAnchor = m_useAnchorCheck->isChecked();
    return true;
}

bool CLeanPage::OnInitDialog()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ActiveDocView(doc, view))
        return false;
    // Only the anchor is reset here; the angles and the anchor check keep their values.
    m_anchor = TransformMath::kAnchorCentre;
    FollowPlane();
    ShowValues();
    return true;
}

void CLeanPage::StepLean(int axis, int step)
{
    // ShowValues rewrites all the fields, so what was typed in the others has to be read first or
    // it would be lost.
    if (!ReadPage())
        return;
    m_lean[axis] = TransformMath::StepLean(m_lean[axis], step);
    ShowValues();
}

void CLeanPage::OnDeltaposLeanX(int step)
{
    StepLean(0, step);
}

void CLeanPage::OnDeltaposLeanY(int step)
{
    StepLean(1, step);
}

void CLeanPage::OnDeltaposLeanZ(int step)
{
    StepLean(2, step);
}

void CLeanPage::Lean(CLumoraDoc& doc, int plane)
{
    const VX_Rect box = doc.GetSelectionBox();
    // The angles are limited in place, so the closing ShowValues shows what was really applied: a
    // typed 90 turns into 75.
    for (double& angle : m_lean)
        angle = TransformMath::ClampLean(angle);
    // The base point is fixed before the first shear, and both shears use it even though the first
    // may change the selection's box.
    const VX_Point base =
        m_useAnchor ? TransformMath::ToSpace(TransformMath::AnchorPoint(box, m_anchor, plane), plane)
                    : box.Center();
    double first = 0.0, second = 0.0;
    // When LeanPair gives no pair for the plane, nothing is sheared, but the fields still show the
    // limited angles.
    if (TransformMath::LeanPair(plane, m_lean[0], m_lean[1], m_lean[2], first, second)) {
        doc.LeanSelection(0, base, TransformMath::LeanFactor(first), false, plane);
        doc.LeanSelection(1, base, TransformMath::LeanFactor(second), true, plane);
    }
    ShowValues();
}

void CLeanPage::OnApply()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ActiveDocView(doc, view) || !ReadPage())
        return;
    const int plane = FollowPlane();
    // The undo entry has to be recorded before Lean changes the selection.
    doc->RecordModifyUndo();
    Lean(*doc, plane);
}

void CLeanPage::OnApplyToCopy()
{
    CLumoraDoc* doc;
    CLumoraView* view;
    if (!ActiveDocView(doc, view) || !ReadPage())
        return;
    const int plane = FollowPlane();
    // Lean reads the selection box itself, so it works with the box as it stands after the copies
    // were added.
    doc->AddTransformedCopies();
    Lean(*doc, plane);
}
