/*
 * Holds the offset settings in plain fields and applies them to the active document. Edits in the
 * controls flow into the fields through the signals, and ShowValues carries the fields back to the
 * controls. The distance stays in the display unit throughout; OnApply converts it to millimetres
 * only for the minimum check and for the document.
 */
#include "OffsetBarDlg.h"

#include "AppServices.h"
#include "Globals.h"

#include <document/LumoraDoc.h>
#include <document/VX_Action.h>
#include <marking/PenFieldText.h>
#include <resources/FrameIds.h>
#include <tools/ToolRequest.h>
#include <view/LumoraView.h>

#include <DisplayUnit.h>
#include <LanguageUi.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr double kMinDistance = 0.025; ///< mm
constexpr int kCurveTool = 33;

// Returns the widget with its own type, so creating, tagging and storing it fit in one expression.
template <class W> W* Control(W* w, unsigned id)
{
    w->setProperty("controlId", id);
    return w;
}

} // namespace

COffsetBarDlg::COffsetBarDlg(QWidget* parent) : QWidget(parent)
{
    setProperty("dialogId", unsigned{IDD_OFFSET_BAR});
    auto* row = new QHBoxLayout(this); // owned by the strip
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(Control(new QLabel(QString::fromUtf8("偏移距离"), this), IDC_OFFSET_DISTANCE_LABEL));
    m_distanceEdit = Control(new QLineEdit(this), IDC_OFFSET_DISTANCE);
    m_distanceEdit->setMaximumWidth(80);
    row->addWidget(m_distanceEdit);
    auto* unit = new QLabel(QStringLiteral("mm"), this); // owned by the strip
    unit->setProperty("unitLabel", true);
    row->addWidget(unit);
    m_deleteCheck = Control(new QCheckBox(QString::fromUtf8("删除旧线"), this), IDC_OFFSET_DELETE_OLD);
    row->addWidget(m_deleteCheck);
    m_outward = Control(new QRadioButton(QString::fromUtf8("向外"), this), IDC_OFFSET_OUTWARD);
    m_inward = Control(new QRadioButton(QString::fromUtf8("向内"), this), IDC_OFFSET_INWARD);
    row->addWidget(m_outward);
    row->addWidget(m_inward);
    m_apply = Control(new QPushButton(QString::fromUtf8("应用"), this), IDC_OFFSET_APPLY);
    row->addWidget(m_apply);
    row->addStretch(1);
    // The radio buttons use clicked, which setChecked does not emit, so ShowValues cannot change
    // m_side.
    connect(m_outward, &QRadioButton::clicked, this, [this] { m_side = 0; });
    connect(m_inward, &QRadioButton::clicked, this, [this] { m_side = 1; });
    connect(m_deleteCheck, &QCheckBox::toggled, this, [this](bool on) { m_deleteOld = on; });
    // textEdited fires for typing but not for setText, so the rounded text ShowValues writes does
    // not replace m_distance.
    connect(m_distanceEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The number at the start of the text; none gives 0.
        m_distance = std::atof(text.toLatin1().constData());
    });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    TranslateDialog(this, IDD_OFFSET_BAR);
    TranslateUnitText(this, IDD_OFFSET_BAR, 0, GetUnit() == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
    // Replaces the field's initial 1.0, which is a bare number, with 1 mm in the display unit:
    // about 0.039 in inches.
    m_distance = MmToOthers(1.0);
    ShowValues();
}

void COffsetBarDlg::ShowValues()
{
    m_distanceEdit->setText(NumberText(m_distance));
    m_deleteCheck->setChecked(m_deleteOld);
    // Qt ignores unchecking the checked button of an exclusive pair; checking the other one is
    // what switches them, so both calls are needed.
    m_outward->setChecked(m_side == 0);
    m_inward->setChecked(m_side == 1);
}

void COffsetBarDlg::OnApply()
{
    double distance = 0.0;
    // Text that is no number counts as 1 mm, unlike the 0 stored while typing.
    if (!ParseNumber(m_distanceEdit, distance))
        distance = MmToOthers(1.0);
    m_distance = distance;
    double d = OthersToMm(m_distance);
    // Written as a negation so that NaN also ends at the minimum. An entry of 0.01 mm becomes
    // 0.025 mm, and the field is corrected to match.
    if (!(d >= kMinDistance)) {
        d = kMinDistance;
        m_distance = MmToOthers(kMinDistance);
    }
    m_count = std::max(1, m_count);
    CLumoraDoc* doc = GetActiveDoc();
    if (doc) {
        // A curve being drawn is finished and the Select tool takes over before the offset.
        CLumoraView* view = GetActiveView();
        const VX_Action* tool = doc->GetCurrentAction();
        if (view && tool && tool->GetToolId() == kCurveTool) {
            ToolRequest request;
            request.toolId = ToolId::Select;
            view->SetTool(&request, true);
        }
        doc->OffsetSelection(m_count, m_side, d, m_deleteOld);
    }
    // Shows the corrected distance, even when no document is active.
    ShowValues();
}

void COffsetBarDlg::RefreshApply(const CLumoraDoc* doc, int level)
{
    bool can = doc && level != 0;
    if (can) {
        const VX_EntityList& selection = const_cast<CLumoraDoc*>(doc)->GetSelectionList();
        // The empty test must come first, since front() on an empty list is undefined.
        can = !selection.empty() && !selection.front()->IsLocked();
        for (const VX_Entity* e : selection)
            can = can && e->CanToBezier();
    }
    m_apply->setEnabled(can);
}
