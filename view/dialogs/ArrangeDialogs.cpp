// The Align and Distribute dialogs: two groups of exclusive choices with their pictures.
#include "AlignDlg.h"
#include "ArrangePictures.h"
#include "DistributeDlg.h"

#include <resources/EditIds.h>

#include <LanguageUi.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Dynamic property under which each control keeps its resource id. Other dialogs write the same
// name as a literal, so the spelling has to stay the same.
constexpr const char* kControlId = "controlId";

// One radio of a group. Its place in the list, not its id, becomes the value that Horizontal() or
// Vertical() returns.
struct Choice
{
    const char* text;
    unsigned id;
};

/// A group box of radios (id = index in the group, none checked) with a picture beside each.
QButtonGroup* ChoiceGroup(QDialog* dlg, QVBoxLayout* into, const char* title, unsigned groupId,
                          std::initializer_list<Choice> choices, bool vertical, bool distribute)
{
    auto* box = new QGroupBox(QString::fromUtf8(title), dlg); // owned by the dialog
    box->setProperty(kControlId, groupId);
    auto* grid = new QGridLayout(box);   // owned by the box
    auto* group = new QButtonGroup(dlg); // owned by the dialog
    group->setExclusive(false);          // so that "no choice" stays possible; kept exclusive below
    int index = 0;
    for (const Choice& c : choices) {
        auto* radio = new QRadioButton(QString::fromUtf8(c.text), box);
        // Radio buttons with the same parent are exclusive by default; this is switched off so
        // that the handler below alone decides which ones go off.
        radio->setAutoExclusive(false);
        radio->setProperty(kControlId, c.id);
        group->addButton(radio, index);
        auto* picture = new QLabel(box);
        // The picture mode is the same index as the radio's id, so the order of the choices must
        // match the modes ArrangePictures draws: in Align the third choice is 2, right or bottom.
        picture->setPixmap(distribute ? ArrangePictures::Distribute(vertical, index)
                                      : ArrangePictures::Align(vertical, index));
        grid->addWidget(picture, 0, index);
        grid->addWidget(radio, 1, index);
        ++index;
    }
    // Keeps at most one radio on. Switching the others off fires this signal again with on =
    // false, which returns at once, so the calls do not chain. With 0 on and 2 clicked, 2 goes on,
    // then 0 goes off and 2 stays.
    QObject::connect(group, &QButtonGroup::buttonToggled, group, [group](QAbstractButton* b, bool on) {
        if (!on)
            return;
        for (QAbstractButton* other : group->buttons())
            if (other != b)
                other->setChecked(false);
    });
    into->addWidget(box);
    return group;
}

void AddButtons(QDialog* dlg, QVBoxLayout* into)
{
    auto* buttons = new QDialogButtonBox(dlg); // owned by the dialog
    QPushButton* ok = buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
    ok->setProperty(kControlId, 1u);
    cancel->setProperty(kControlId, 2u);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    into->addWidget(buttons);
}

// The group is not exclusive for Qt, but the toggle handler leaves at most one radio on, so the
// checked id is unambiguous.
int Checked(const QButtonGroup* group)
{
    return group->checkedId(); // -1 when none
}

// Clears the whole group first, so an id without a button, such as -1, ends with no choice. With 1
// on, Check(group, -1) leaves all off and Checked() then gives -1.
void Check(QButtonGroup* group, int id)
{
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

} // namespace

CAlignDlg::CAlignDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("对齐"));
    auto* layout = new QVBoxLayout(this); // owned by the dialog
    // The two flags at the end are vertical and distribute. They pick the pictures only; the axis
    // itself comes from the member the group is stored in.
    m_h = ChoiceGroup(this, layout, "水平方向", IDC_ALIGN_H_GROUP,
                      {{"左", IDC_ALIGN_LEFT}, {"中", IDC_ALIGN_H_CENTRE}, {"右", IDC_ALIGN_RIGHT}}, false,
                      false);
    m_v = ChoiceGroup(this, layout, "垂直方向", IDC_ALIGN_V_GROUP,
                      {{"上", IDC_ALIGN_TOP}, {"中", IDC_ALIGN_V_CENTRE}, {"下", IDC_ALIGN_BOTTOM}}, true,
                      false);
    AddButtons(this, layout);
    // Called last, when every control exists and carries its id.
    TranslateDialog(this, IDD_ALIGN);
}

int CAlignDlg::Horizontal() const
{
    return Checked(m_h);
}

int CAlignDlg::Vertical() const
{
    return Checked(m_v);
}

// Sets both axes each time; to keep one as it is, pass its present value.
void CAlignDlg::SetChoice(int horizontal, int vertical)
{
    Check(m_h, horizontal);
    Check(m_v, vertical);
}

CDistributeDlg::CDistributeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("分布"));
    auto* layout = new QVBoxLayout(this); // owned by the dialog
    // The radio ids are counted up from the first one of each axis, so the four resource ids per
    // axis must stay consecutive: h + 2 is the equal-gap choice.
    const unsigned h = IDC_DISTRIBUTE_H_FIRST, v = IDC_DISTRIBUTE_V_FIRST;
    m_h = ChoiceGroup(this, layout, "水平方向", IDC_DISTRIBUTE_H_GROUP,
                      {{"左", h}, {"中", h + 1}, {"间距", h + 2}, {"右", h + 3}}, false, true);
    m_v = ChoiceGroup(this, layout, "垂直方向", IDC_DISTRIBUTE_V_GROUP,
                      {{"上", v}, {"中", v + 1}, {"间距", v + 2}, {"下", v + 3}}, true, true);
    m_within = new QCheckBox(QString::fromUtf8("按选取范围分布"), this);
    m_within->setProperty(kControlId, unsigned(IDC_DISTRIBUTE_WITHIN));
    layout->addWidget(m_within);
    AddButtons(this, layout);
    TranslateDialog(this, IDD_DISTRIBUTE);
}

int CDistributeDlg::Horizontal() const
{
    return Checked(m_h);
}

int CDistributeDlg::Vertical() const
{
    return Checked(m_v);
}

// Gives the check box as 1 or 0, not as a bool.
int CDistributeDlg::WithinSelection() const
{
    return m_within->isChecked() ? 1 : 0;
}

void CDistributeDlg::SetChoice(int horizontal, int vertical, bool withinSelection)
{
    Check(m_h, horizontal);
    Check(m_v, vertical);
    m_within->setChecked(withinSelection);
}
