// The ladder dialog (6011): the step list and the edits of one step.
#include "Shape3DDialogs.h"

#include <properties/PropertyPage.h>
#include <resources/Surface3DIds.h>

#include <DisplayUnit.h>
#include <LadderPlane.h>
#include <LanguageText.h>
#include <LanguageUi.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Gives the new field its control id and passes the same pointer on, so creation and numbering
// stay one step.
QLineEdit* Edit(QWidget* parent, unsigned id)
{
    return WithControlId(new QLineEdit(parent), id); // owned by the dialog
}

// Takes millimetres and returns text in the current display unit with three decimals.
QString Mm3(double mm)
{
    return QString::asprintf("%.3f", MmToOthers(mm));
}

} // namespace

// Builds the step list, the fields and the buttons from top to bottom. No step is loaded here;
// that waits for OnInitDialog, when the ladder pointer has been set.
CLadderPlaneDlg::CLadderPlaneDlg(QWidget* parent) : CShape3DDlg(IDD_3D_LADDER_PLANE, "Ladder Plane", parent)
{
    auto* outer = new QVBoxLayout(this); // owned by the dialog
    m_list = WithControlId(new QTreeWidget(this), unsigned{IDC_LADDER_LIST});
    // The tree serves as a flat table, so the space for expand arrows is taken away.
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setFrameShadow(QFrame::Sunken);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({GetLanguageText(IDS_LADDER_COLUMN_ORIGIN),
                             GetLanguageText(IDS_LADDER_COLUMN_LENGTH),
                             GetLanguageText(IDS_LADDER_COLUMN_WIDTH)});
    m_list->setColumnWidth(0, 160);
    m_list->setColumnWidth(1, 60);
    m_list->setColumnWidth(2, 60);
    m_list->setMinimumWidth(300);
    outer->addWidget(m_list);

    auto* grid = new QGridLayout; // owned by the outer layout
    outer->addLayout(grid);
    auto label = [this](unsigned id, const char* text) {
        return WithControlId(new QLabel(QString::fromUtf8(text), this), id); // owned by the dialog
    };
    grid->addWidget(label(IDC_LADDER_ORIGIN_LABEL, "坐标"), 0, 0);
    m_xEdit = Edit(this, IDC_LADDER_X);
    m_yEdit = Edit(this, IDC_LADDER_Y);
    m_zEdit = Edit(this, IDC_LADDER_Z);
    grid->addWidget(m_xEdit, 0, 1);
    grid->addWidget(m_yEdit, 0, 2);
    grid->addWidget(m_zEdit, 0, 3);
    grid->addWidget(label(IDC_LADDER_LENGTH_LABEL, "长度"), 1, 0);
    m_lengthEdit = Edit(this, IDC_LADDER_LENGTH);
    grid->addWidget(m_lengthEdit, 1, 1);
    grid->addWidget(label(IDC_LADDER_WIDTH_LABEL, "宽度"), 1, 2);
    m_widthEdit = Edit(this, IDC_LADDER_WIDTH);
    grid->addWidget(m_widthEdit, 1, 3);

    auto* row = new QHBoxLayout; // owned by the outer layout
    outer->addLayout(row);
    // Makes a button that calls the given member function. The layout pointer is captured by value
    // and used only while the constructor runs.
    auto button = [this, row](unsigned id, const char* text, void (CLadderPlaneDlg::*handler)()) {
        auto* b = WithControlId(new QPushButton(QString::fromUtf8(text), this), id); // owned by the dialog
        // Buttons in a QDialog are auto-default at first; without this, Enter in a field could
        // trigger one of these edits.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        row->addWidget(b);
    };
    button(IDC_LADDER_ADD, "Add", &CLadderPlaneDlg::OnAdd);
    button(IDC_LADDER_MODIFY, "Modify", &CLadderPlaneDlg::OnModify);
    button(IDC_LADDER_DELETE, "Delete", &CLadderPlaneDlg::OnDelete);
    AddOkCancelButtons(this, outer);
    // This signal comes from the user's clicks only, so selecting a row from code does not load
    // fields again.
    connect(m_list, &QTreeWidget::itemClicked, this, [this] { OnClickList(); });
    // Comes last, when all the controls exist. No unit labels are made in this dialog, so the unit
    // text is left out.
    Translate(false);
}

// Refills the list from the ladder in step order, so that row i stands for step i. The other
// handlers depend on this match. Without a ladder the list stays empty and the fields show the
// members.
void CLadderPlaneDlg::OnInitDialog()
{
    ShowMembers();
    m_list->clear();
    if (!m_pLadder)
        return;
    for (int i = 0; i < m_pLadder->GetPlaneArraySize(); ++i)
        InsertPlaneRow(m_pLadder->GetPlane(i));
    // Selecting a row does not fill the fields, so the first step is loaded separately.
    if (m_pLadder->GetPlaneArraySize() > 0) {
        LoadPlane(m_pLadder->GetPlane(0));
        SelectRow(0);
    }
}

// Copies the members to the fields. The members are in the display unit, so no conversion takes
// place here.
void CLadderPlaneDlg::ShowMembers()
{
    Write(m_xEdit, m_x);
    Write(m_yEdit, m_y);
    Write(m_zEdit, m_z);
    Write(m_lengthEdit, m_length);
    Write(m_widthEdit, m_width);
}

// Reads the fields into locals and stores them only when all five could be read, so a failure
// leaves the members as they were. Reading stops at the first field that fails, beginning with the
// length.
bool CLadderPlaneDlg::Exchange()
{
    double x = 0.0, y = 0.0, z = 0.0, length = 0.0, width = 0.0;
    if (!Read(m_lengthEdit, length) || !Read(m_widthEdit, width) || !Read(m_xEdit, x) || !Read(m_yEdit, y) ||
        !Read(m_zEdit, z))
        return false;
    m_x = x;
    m_y = y;
    m_z = z;
    m_length = length;
    m_width = width;
    return true;
}

// Builds a step in millimetres from the members, not from the fields, so Exchange has to succeed
// first.
COnePlane CLadderPlaneDlg::EditedPlane() const
{
    return COnePlane(CPoint3D(OthersToMm(m_x), OthersToMm(m_y), OthersToMm(m_z)), OthersToMm(m_length),
                     OthersToMm(m_width));
}

// Returns the first selected row, which is also the step index, or -1 when nothing is selected.
int CLadderPlaneDlg::GetSelectedIndex() const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

// Makes the row both selected and current. A row out of range, such as -1, just clears the
// selection.
void CLadderPlaneDlg::SelectRow(int row)
{
    m_list->clearSelection();
    if (row >= 0 && row < m_list->topLevelItemCount()) {
        m_list->topLevelItem(row)->setSelected(true);
        m_list->setCurrentItem(m_list->topLevelItem(row));
    }
}

// Appends an empty row and lets UpdatePlaneRow fill it, so new and changed steps are formatted
// alike.
void CLadderPlaneDlg::InsertPlaneRow(const COnePlane* plane)
{
    if (!plane)
        return;
    m_list->addTopLevelItem(new QTreeWidgetItem); // owned by the list
    UpdatePlaneRow(plane, m_list->topLevelItemCount() - 1);
}

void CLadderPlaneDlg::UpdatePlaneRow(const COnePlane* plane, int row)
{
    if (!plane || row < 0 || row >= m_list->topLevelItemCount())
        return;
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    const CPoint3D& o = plane->m_origin;
    // This text is for display only. Fields are loaded from the step itself, so rounding to three
    // decimals does not feed back into the geometry.
    item->setText(0,
                  QString::asprintf("(%.3f,%.3f,%.3f)", MmToOthers(o.x), MmToOthers(o.y), MmToOthers(o.z)));
    item->setText(1, Mm3(plane->m_length));
    item->setText(2, Mm3(plane->m_width));
}

// Overwrites the members and the fields with the step's values, converted from millimetres to the
// display unit.
void CLadderPlaneDlg::LoadPlane(const COnePlane* plane)
{
    if (!plane)
        return;
    m_x = MmToOthers(plane->m_origin.x);
    m_y = MmToOthers(plane->m_origin.y);
    m_z = MmToOthers(plane->m_origin.z);
    m_length = MmToOthers(plane->m_length);
    m_width = MmToOthers(plane->m_width);
    ShowMembers();
}

void CLadderPlaneDlg::OnAdd()
{
    if (!Exchange() || !m_pLadder)
        return;
    // Steps that are too small are dropped without a message: 0.005 is refused, 0.01 is accepted.
    if (m_length < 0.01 || m_width < 0.01)
        return;
    auto plane = std::make_unique<COnePlane>(EditedPlane());
    // The address is taken before the move, because afterwards the unique_ptr is empty.
    const COnePlane* added = plane.get();
    m_pLadder->AddPlane(std::move(plane));
    InsertPlaneRow(added);
    SelectRow(m_list->topLevelItemCount() - 1);
}

// Replaces the selected step with the edited values. The index is checked against the ladder, not
// just against the list.
void CLadderPlaneDlg::OnModify()
{
    if (!Exchange() || !m_pLadder)
        return;
    const int i = GetSelectedIndex();
    if (i < 0 || i > m_pLadder->GetPlaneArraySize() - 1)
        return;
    // The same object goes to the ladder and to the row, so the list shows what was stored without
    // reading it back.
    const COnePlane step = EditedPlane();
    m_pLadder->ModifyPlane(i, step);
    UpdatePlaneRow(&step, i);
}

void CLadderPlaneDlg::OnDelete()
{
    if (!Exchange() || !m_pLadder)
        return;
    const int i = GetSelectedIndex();
    if (i < 0 || i > m_pLadder->GetPlaneArraySize() - 1)
        return;
    // The step and its row are removed together to keep the row and step indices equal.
    m_pLadder->DeletePlane(i);
    // Taking an item out of the tree passes its ownership to the caller, so it must be deleted
    // here.
    delete m_list->takeTopLevelItem(i);
    // Moves to the row above: after deleting row 2, row 1 is selected. After deleting row 0 the
    // argument is -1 and nothing is selected.
    SelectRow(i - 1);
}

void CLadderPlaneDlg::OnClickList()
{
    if (!Exchange() || !m_pLadder)
        return;
    const int i = GetSelectedIndex();
    if (i >= 0 && i < m_pLadder->GetPlaneArraySize())
        LoadPlane(m_pLadder->GetPlane(i));
}
