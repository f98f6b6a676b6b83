/*
 * Lets the user choose a Boolean kind and which originals stay, and keeps the choice in the
 * application profile. showEvent loads the three settings into the members and controls. OnBoolean
 * goes the other way: it stores what the controls show, then gives the active view a request in
 * which it sets only the tool id. Nothing here watches the selection, so besides the refresh on
 * show, RefreshBoolean has to be called from outside when the selection changes.
 */
#include "SculptDlg.h"

#include "AppServices.h"
#include "Globals.h"

#include <document/LumoraDoc.h>
#include <resources/FrameIds.h>
#include <tools/ToolRequest.h>
#include <view/LumoraView.h>

#include <LanguageUi.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

constexpr const char* kSection = "CurrentSettings";

/// Two overlapping squares with the kind's result filled (pictures 301-304).
QPixmap KindPicture(int kind)
{
    QPixmap pixmap(40, 32);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath a, b;
    // The squares span x 4-24, y 4-22 and x 15-35, y 11-29, so they overlap in an area 9 wide and
    // 11 high.
    a.addRect(4, 4, 20, 18);
    b.addRect(15, 11, 20, 18);
    QPainterPath result;
    switch (kind) {
    case 0:
        result = a.united(b);
        break;
    case 1:
        result = a.intersected(b);
        break;
    case 2:
        // The second square without the overlap; swapping the operands would show the first one
        // instead.
        result = b.subtracted(a);
        break;
    default:
        // Exclusion is the union minus the overlap. Any kind outside 0-2 ends here as well.
        result = a.united(b).subtracted(a.intersected(b));
        break;
    }
    p.fillPath(result, QColor(90, 140, 220));
    // The outlines come after the fill, so both whole squares stay visible whatever part is
    // coloured.
    p.setPen(QPen(Qt::black, 1));
    p.drawPath(a);
    p.drawPath(b);
    return pixmap;
}

} // namespace

CSculptDlg::CSculptDlg(QWidget* parent) : QDialog(parent)
{
    setProperty("dialogId", unsigned{IDD_SCULPT});
    setWindowTitle(QStringLiteral("Sculpt(造型)"));
    auto* grid = new QGridLayout(this); // owned by the window
    m_kinds = new QButtonGroup(this);   // owned by the window
    struct Kind
    {
        unsigned id, textId;
        const char* text;
        int kind;
    } kinds[] = {
        {IDC_SCULPT_UNION, IDC_SCULPT_UNION_TEXT, "Union", 0},
        {IDC_SCULPT_INTERSECTION, IDC_SCULPT_INTERSECTION_TEXT, "Intersect", 1},
        {IDC_SCULPT_DIFFERENCE, IDC_SCULPT_DIFFERENCE_TEXT, "Diff", 2},
        {IDC_SCULPT_EXCLUSION, IDC_SCULPT_EXCLUSION_TEXT, "Exclusion", 3},
    };
    int column = 0;
    for (const Kind& k : kinds) {
        auto* button = new QPushButton(this); // owned by the window
        button->setProperty("controlId", k.id);
        button->setCheckable(true);
        button->setIcon(QIcon(KindPicture(k.kind)));
        button->setIconSize(QSize(40, 32));
        // The kind doubles as the button's id in the group, so checkedId() gives the value to
        // store and button(kind) finds the button. The group is exclusive by default, which keeps
        // one kind checked at a time.
        m_kinds->addButton(button, k.kind);
        grid->addWidget(button, 0, column);
        auto* caption = new QLabel(QString::fromUtf8(k.text), this); // owned by the window
        caption->setProperty("controlId", k.textId);
        caption->setAlignment(Qt::AlignHCenter);
        grid->addWidget(caption, 1, column);
        ++column;
    }
    auto* keep = new QLabel(QString::fromUtf8("保留原件:"), this); // owned by the window
    keep->setProperty("controlId", unsigned{IDC_SCULPT_KEEP_LABEL});
    // The rows from here on span all four kind columns.
    grid->addWidget(keep, 2, 0, 1, 4);
    m_keepSourceCheck = new QCheckBox(QString::fromUtf8("保留来源对象"), this); // owned by the window
    m_keepSourceCheck->setProperty("controlId", unsigned{IDC_SCULPT_KEEP_SOURCE});
    grid->addWidget(m_keepSourceCheck, 3, 0, 1, 4);
    m_keepTargetCheck = new QCheckBox(QString::fromUtf8("保留目标对象"), this); // owned by the window
    m_keepTargetCheck->setProperty("controlId", unsigned{IDC_SCULPT_KEEP_TARGET});
    grid->addWidget(m_keepTargetCheck, 4, 0, 1, 4);
    m_boolean = new QPushButton(QString::fromUtf8("布尔计算"), this); // owned by the window
    m_boolean->setProperty("controlId", unsigned{IDC_SCULPT_BOOLEAN});
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then start
    // the target picking.
    m_boolean->setAutoDefault(false);
    grid->addWidget(m_boolean, 5, 0, 1, 4);
    connect(m_boolean, &QPushButton::clicked, this, [this] { OnBoolean(); });
    m_kinds->button(0)->setChecked(true);
    TranslateDialog(this, IDD_SCULPT);
}

// Changes made in the controls but not confirmed with the button are replaced by the stored
// settings at the next show.
void CSculptDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (AfxGetApp()) {
        // A stored 7 becomes 3 and a -1 becomes 0. Without the clamp, button(m_kind) could return
        // null in the call below.
        m_kind = std::clamp(GetApp().GetProfileInt(kSection, "SculptType", 0), 0, 3);
        // Only a stored 1 means keep; a missing entry or another number means off.
        m_keepTarget = GetApp().GetProfileInt(kSection, "SculptLeaveDes", 0) == 1;
        m_keepSource = GetApp().GetProfileInt(kSection, "SculptLeaveSrc", 0) == 1;
        m_kinds->button(m_kind)->setChecked(true);
        m_keepTargetCheck->setChecked(m_keepTarget);
        m_keepSourceCheck->setChecked(m_keepSource);
    }
    RefreshBoolean(GetActiveDoc());
}

void CSculptDlg::OnBoolean()
{
    if (!AfxGetApp())
        return;
    // checkedId() is -1 when no button is checked; that becomes 0, the union.
    m_kind = std::max(0, m_kinds->checkedId());
    m_keepTarget = m_keepTargetCheck->isChecked();
    m_keepSource = m_keepSourceCheck->isChecked();
    // The settings are written before the tool is set, so the profile is already up to date when
    // the tool starts.
    GetApp().WriteProfileInt(kSection, "SculptType", m_kind);
    GetApp().WriteProfileInt(kSection, "SculptLeaveDes", m_keepTarget ? 1 : 0);
    GetApp().WriteProfileInt(kSection, "SculptLeaveSrc", m_keepSource ? 1 : 0);
    if (CLumoraView* view = GetActiveView()) {
        // The pick tool goes over the current one and pops itself when the target is picked.
        ToolRequest request;
        request.toolId = ToolId::Sculpt;
        view->SetTool(&request, false);
        view->setFocus();
    }
}

void CSculptDlg::RefreshBoolean(const CLumoraDoc* doc)
{
    bool can = doc != nullptr;
    if (doc) {
        // The cast is there only to call GetSelectionList; the document is not changed here.
        const VX_EntityList& selection = const_cast<CLumoraDoc*>(doc)->GetSelectionList();
        // The empty test must come first, because front() needs an element. Only the first
        // entity's lock is looked at.
        can = !selection.empty() && !selection.front()->IsLocked();
    }
    m_boolean->setEnabled(can);
}
