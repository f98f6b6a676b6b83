/*
 * Flips the selection about one or more lines and then scales it by two percentages. The fields
 * are read into members by ReadPage and written back by ShowValues; spin steps and both apply
 * methods start with that read. An apply goes on only with an active document and with ratios that
 * CheckRatios accepts. Transform then does the flips and the scaling for both, told by its flag
 * whether it works for copies.
 */
#include "MirrorPage.h"

#include "StepButton.h"

#include <document/LumoraDoc.h>
#include <document/editing/TransformMath.h>
#include <frame/Globals.h>
#include <resources/TransformIds.h>

#include <LanguageText.h>
#include <MessageBox.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CMirrorPage::CMirrorPage(QWidget* parent) : CTransformPage(IDD_TRANSFORM_MIRROR, parent)
{
    auto* ratios = new QGroupBox(QString::fromUtf8("镜像比例"), this);
    ratios->setProperty("controlId", unsigned(IDC_MIR_RATIO_GROUP));
    auto* grid = new QGridLayout(ratios);
    const unsigned labels[2] = {IDC_MIR_X_LABEL, IDC_MIR_Y_LABEL};
    const unsigned units[2] = {IDC_MIR_X_UNIT, IDC_MIR_Y_UNIT};
    const unsigned edits[2] = {IDC_MIR_RATIO_X, IDC_MIR_RATIO_Y};
    const unsigned spins[2] = {IDC_MIR_SPIN_X, IDC_MIR_SPIN_Y};
    const char* names[2] = {"X", "Y"};
    for (int axis = 0; axis < 2; ++axis) {
        m_ratioLabel[axis] = Label(QString::fromUtf8(names[axis]), labels[axis]);
        m_ratioEdit[axis] = Edit(edits[axis]);
        // Digits alone rule out a minus sign and a fraction, but an empty field or 0 can still be
        // entered; CheckRatios deals with the 0.
        m_ratioEdit[axis]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_ratioEdit[axis]));
        m_spin[axis] = new CStepButton(this);
        m_spin[axis]->setProperty("controlId", spins[axis]);
        m_spin[axis]->SetBuddy(m_ratioEdit[axis]);
        grid->addWidget(m_ratioLabel[axis], axis, 0);
        grid->addWidget(m_ratioEdit[axis], axis, 1);
        grid->addWidget(m_spin[axis], axis, 2);
        grid->addWidget(Label(QStringLiteral("%"), units[axis]), axis, 3);
    }
    m_spin[0]->SetOnStep([this](int step) { OnDeltaposRatioX(step); });
    m_spin[1]->SetOnStep([this](int step) { OnDeltaposRatioY(step); });
    Body()->addWidget(ratios);

    auto* modes = new QGroupBox(QString::fromUtf8("镜像方式"), this);
    modes->setProperty("controlId", unsigned(IDC_MIR_MODE_GROUP));
    auto* column = new QVBoxLayout(modes);
    m_horizontalCheck = Check("水平镜像", IDC_MIR_HORIZONTAL);
    m_verticalCheck = Check("垂直镜像", IDC_MIR_VERTICAL);
    column->addWidget(m_horizontalCheck);
    column->addWidget(m_verticalCheck);
    // toggled also fires when ShowValues sets the box, which merely stores the same value again.
    connect(m_horizontalCheck, &QCheckBox::toggled, this, [this](bool on) { m_horizontal = on; });
    connect(m_verticalCheck, &QCheckBox::toggled, this, [this](bool on) { m_vertical = on; });
    Body()->addWidget(modes);
    FinishPage();
    ShowValues();
}

void CMirrorPage::ShowValues()
{
    for (int axis = 0; axis < 2; ++axis)
        m_ratioEdit[axis]->setText(QString::number(m_ratio[axis]));
    SetAnchor(m_anchor);
    m_verticalCheck->setChecked(m_vertical);
    m_horizontalCheck->setChecked(m_horizontal);
}

bool CMirrorPage::ReadPage()
{
    // Both ratios go into a temporary first, so an unreadable Y does not leave a new X stored
    // beside the old Y.
    int r[2];
    for (int axis = 0; axis < 2; ++axis)
        if (!ReadInteger(m_ratioEdit[axis], m_ratioLabel[axis], r[axis]))
            return false;
    m_ratio[0] = r[0];
    m_ratio[1] = r[1];
    m_anchor = Anchor();
    m_vertical = m_verticalCheck->isChecked();
    m_horizontal = m_horizontalCheck->isChecked();
    return true;
}

void CMirrorPage::StepRatio(int axis, int step)
{
    // The other ratio may have been typed but not yet stored; reading it first keeps ShowValues
    // from overwriting it.
    if (!ReadPage())
        return;
    m_ratio[axis] = TransformMath::StepMirrorRatio(m_ratio[axis], step);
    ShowValues();
}

void CMirrorPage::OnDeltaposRatioX(int step)
{
    StepRatio(0, step);
}

void CMirrorPage::OnDeltaposRatioY(int step)
{
    StepRatio(1, step);
}

bool CMirrorPage::CheckRatios()
{
    const unsigned messages[2] = {IDS_MIRROR_RATIO_X_BELOW_1, IDS_MIRROR_RATIO_Y_BELOW_1};
    for (int axis = 0; axis < 2; ++axis) {
        // One axis is reported at a time. With both ratios at 0, the first apply reports X and
        // sets it to 1, the second reports Y, and the third goes through.
        if (m_ratio[axis] < 1) {
            AfxMessageBox(GetLanguageText(messages[axis]));
            m_ratio[axis] = 1;
            ShowValues();
            return false;
        }
    }
    return true;
}

void CMirrorPage::Transform(CLumoraDoc& doc, bool onBox)
{
    // The box is copied before the flips, and the scaling below uses this copy too. Its fixed
    // point therefore comes from where the selection was before mirroring, not from the flipped
    // result.
    const VX_Rect box = doc.GetSelectionBox();
    const auto lines = TransformMath::MirrorLines(box, m_anchor, m_vertical, m_horizontal, onBox);
    // The last argument is true for the final line only: two lines pass false, then true.
    for (std::size_t i = 0; i < lines.size(); ++i)
        doc.MirrorSelection(lines[i].p1, lines[i].p2, i + 1 == lines.size());
    // Ratios of 100 and 100 would change nothing, so the scaling is skipped; Z keeps its size
    // through the factor 1.0.
    if (m_ratio[0] != 100 || m_ratio[1] != 100)
        doc.ScaleSelection(TransformMath::MirrorAnchor(box, m_anchor),
                           TransformMath::MirrorRatioFactor(m_ratio[0]),
                           TransformMath::MirrorRatioFactor(m_ratio[1]), 1.0, true);
}

void CMirrorPage::OnApply()
{
    CLumoraDoc* doc = GetActiveDoc();
    // CheckRatios stands last, so its message and its correction to 1 come only when there is a
    // document to work on.
    if (!ReadPage() || !doc || !CheckRatios())
        return;
    // With no flip chosen and both ratios at 100 there is nothing to undo, so no entry is
    // recorded.
    if (m_vertical || m_horizontal || m_ratio[0] != 100 || m_ratio[1] != 100) {
        doc->RecordModifyUndo();
        Transform(*doc, false);
    }
}

void CMirrorPage::OnApplyToCopy()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!ReadPage() || !doc || !CheckRatios())
        return;
    // Adding copies is a change in itself, so this runs even with no flip and ratios of 100.
    doc->AddTransformedCopies();
    Transform(*doc, true);
}
