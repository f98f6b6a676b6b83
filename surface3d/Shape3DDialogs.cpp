/*
 * These dialogs ask for the measures of a 3D shape, or for a move and turn of one. A constructor
 * builds the controls, DoModal copies the members into the fields through OnInitDialog, and accept
 * brings them back once they can be read and pass the tests made on them. When a test fails,
 * accept returns without closing, so the members keep their earlier values. The cone, cylinder and
 * sphere dialogs can also start from the application profile and save accepted values there, with
 * lengths converted to millimetres.
 */
#include "Shape3DDialogs.h"

#include <frame/AppServices.h>
#include <marking/PenFieldText.h>
#include <properties/PropertyPage.h>
#include <resources/Surface3DIds.h>
#include <view/dialogs/ModalRun.h>

#include <DisplayUnit.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <WinApp.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Reading and writing share this section name; changing it would cut off the values already saved.
constexpr const char* kSection = "Mark3DSetting";
// The lower limit lies above zero to keep out bodies without extent. The cone's top radius is the
// exception and is tested from 0, so that a cone may end in a point.
constexpr double kMinLength = 0.01;
constexpr double kMaxLength = 10000.0;

// An id of 0 means the label gets no control id and cannot be found by one later.
QLabel* Label(QWidget* parent, unsigned id, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent); // owned by the dialog
    if (id)
        WithControlId(l, id);
    return l;
}

QLabel* UnitLabel(QWidget* parent)
{
    QLabel* l = Label(parent, 0, "mm");
    // With no control id, this property is what marks the label as a unit text.
    l->setProperty("unitLabel", true);
    return l;
}

QLineEdit* Edit(QWidget* parent, unsigned id)
{
    return WithControlId(new QLineEdit(parent), id); // owned by the dialog
}

QCheckBox* Check(QWidget* parent, unsigned id, const char* text)
{
    return WithControlId(new QCheckBox(QString::fromUtf8(text), parent), id); // owned by the dialog
}

// Two numbers are involved: id is the control id, while value is the button's number within its
// group and the one checkedId() returns.
QRadioButton* Radio(QWidget* parent, QButtonGroup* group, unsigned id, int value, const char* text)
{
    auto* r = WithControlId(new QRadioButton(QString::fromUtf8(text), parent), id); // owned by the dialog
    group->addButton(r, value);
    return r;
}

/// A row of the grid: label, edit and (for lengths) the unit label.
QLineEdit* Row(QWidget* dlg, QGridLayout* grid, int row, unsigned labelId, const char* label, unsigned editId,
               bool length)
{
    // The parent may also be a group box, as in the modify dialog; the grid passed in must then be
    // that box's own layout.
    grid->addWidget(Label(dlg, labelId, label), row, 0);
    QLineEdit* e = Edit(dlg, editId);
    grid->addWidget(e, row, 1);
    // Angles leave the third column empty.
    if (length)
        grid->addWidget(UnitLabel(dlg), row, 2);
    return e;
}

// Sets up the outer layout with the grid on top and, if wanted, OK and Cancel below. The modify
// dialog passes false because it brings its own buttons.
QGridLayout* Body(QDialog* dlg, bool okCancel = true)
{
    auto* outer = new QVBoxLayout(dlg); // owned by the dialog
    auto* grid = new QGridLayout;       // owned by the outer layout
    outer->addLayout(grid);
    if (okCancel)
        AddOkCancelButtons(dlg, outer);
    return grid;
}

// Tells whether an application object exists. It has to be tested before the four profile
// functions below, which use GetApp() without a check of their own.
bool ProfileOn()
{
    return AfxGetApp() != nullptr;
}

// The fallback is given in millimetres and the result is in the display unit, ready for a field.
double ProfileLength(const char* key, double mm)
{
    return MmToOthers(GetApp().GetProfileDouble(kSection, key, mm));
}

// Angles are stored in degrees and need no conversion, whatever the display unit.
double ProfileAngle(const char* key, double degrees)
{
    return GetApp().GetProfileDouble(kSection, key, degrees);
}

// The reverse of ProfileLength. Storing millimetres keeps a saved length the same size when the
// display unit is changed before the next use.
void WriteLength(const char* key, double value)
{
    GetApp().WriteProfileDouble(kSection, key, OthersToMm(value));
}

void WriteAngle(const char* key, double degrees)
{
    GetApp().WriteProfileDouble(kSection, key, degrees);
}

// The format must contain exactly two floating-point conversions. "%f - %f" with 0 and 360 gives
// "0.000000 - 360.000000".
QString Limits(const char* format, double low, double high)
{
    return QString::asprintf(format, low, high);
}

} // namespace

// --- the common part ---

CShape3DDlg::CShape3DDlg(unsigned dialogId, const char* caption, QWidget* parent)
    : QDialog(parent), m_dialogId(dialogId)
{
    setProperty("dialogId", dialogId);
    setWindowTitle(QString::fromUtf8(caption));
}

// The fields are filled here rather than in the constructor, so values the caller sets between
// construction and this call still show up.
bool CShape3DDlg::DoModal()
{
    OnInitDialog();
    return ModalRun::Run(*this);
}

// Called at the end of the constructors, once the controls to be translated exist.
void CShape3DDlg::Translate(bool units)
{
    TranslateDialog(this, m_dialogId);
    // The unit codes run downwards from the millimetre code: unit 0 keeps UNIT_CODE_MM, unit 1
    // gives UNIT_CODE_MM - 1.
    if (units)
        TranslateUnitText(this, m_dialogId, UNIT_CODE_MM, UNIT_CODE_MM - static_cast<unsigned>(GetUnit()));
}

bool CShape3DDlg::Read(QLineEdit* edit, double& value)
{
    return ParseNumber(edit, value);
}

void CShape3DDlg::Write(QLineEdit* edit, double value)
{
    edit->setText(NumberText(value));
}

// Shows the permitted range, worded with the field's label when that label is found. The result is
// a constant false, so that a failed test can return it directly.
bool CShape3DDlg::RangeMessage(unsigned labelId, double low, double high) const
{
    const auto* label = FindControl<QLabel>(this, labelId);
    AfxMessageBox(label ? RangeText(label, Limits("%f - %f", low, high)) : Limits("%f - %f", low, high));
    return false;
}

namespace {

/// The range test of an exchange: the field's range message when the value lies outside.
bool InLimits(const QDialog* dlg, unsigned labelId, double v, double low, double high)
{
    // A value within the range passes silently, which lets several tests be chained with || so
    // that only the first failure shows a message.
    if (InRange(v, low, high))
        return true;
    const auto* label = FindControl<QLabel>(dlg, labelId);
    const QString limits = Limits("%f--%f", low, high);
    // Without the label the bare limits are still shown, so a refusal is not silent.
    AfxMessageBox(label ? RangeText(label, limits) : limits);
    return false;
}

} // namespace

// --- Cone (6009) ---

CConeDlg::CConeDlg(QWidget* parent) : CShape3DDlg(IDD_3D_CONE, "Cone", parent)
{
    // The three lengths get a unit label, the two angles do not. The check boxes span two columns
    // below them.
    QGridLayout* grid = Body(this);
    m_topEdit = Row(this, grid, 0, IDC_CONE_TOP_LABEL, "Top Radius:", IDC_CONE_TOP, true);
    m_bottomEdit = Row(this, grid, 1, IDC_CONE_BOTTOM_LABEL, "Bottom Radius:", IDC_CONE_BOTTOM, true);
    m_heightEdit = Row(this, grid, 2, IDC_CONE_HEIGHT_LABEL, "Height:", IDC_CONE_HEIGHT, true);
    m_startEdit = Row(this, grid, 3, IDC_CONE_START_LABEL, "Start angle:", IDC_CONE_START, false);
    m_endEdit = Row(this, grid, 4, IDC_CONE_END_LABEL, "End angle:", IDC_CONE_END, false);
    m_insideCheck = Check(this, IDC_3D_INSIDE_MARK, "Inside Mark");
    grid->addWidget(m_insideCheck, 5, 0, 1, 2);
    m_verticalCheck = Check(this, IDC_CONE_VERTICAL, "Vertical");
    grid->addWidget(m_verticalCheck, 6, 0, 1, 2);
    Translate(true);
}

// With the profile in use, the saved values replace the measures in the members, so a caller that
// wants its own values shown must turn m_useProfile off. The two check boxes are not part of the
// profile and follow the members in both cases.
void CConeDlg::OnInitDialog()
{
    if (m_useProfile && ProfileOn()) {
        // The fallbacks, 10 mm at the top and 20 mm at the bottom, meet the rule that accept
        // applies to a cone that is not vertical.
        m_topRadius = ProfileLength("ConeSRadius", 10.0);
        m_bottomRadius = ProfileLength("ConeBRadius", 20.0);
        m_height = ProfileLength("ConeHeight", 100.0);
        m_startAngle = ProfileAngle("ConeStartAngle", 0.0);
        m_endAngle = ProfileAngle("ConeEndAngle", 180.0);
    }
    m_insideCheck->setChecked(m_bInside != 0);
    m_verticalCheck->setChecked(m_bVertical != 0);
    Write(m_topEdit, m_topRadius);
    Write(m_bottomEdit, m_bottomRadius);
    Write(m_heightEdit, m_height);
    Write(m_startEdit, m_startAngle);
    Write(m_endEdit, m_endAngle);
}

// Reads all five fields first, then tests the lengths, the angles and last the relation between
// the radii. The members are assigned only after the final test, so a refused entry changes
// nothing.
void CConeDlg::accept()
{
    double top = 0.0, bottom = 0.0, height = 0.0, start = 0.0, end = 0.0;
    if (!Read(m_bottomEdit, bottom) || !Read(m_endEdit, end) || !Read(m_heightEdit, height) ||
        !Read(m_topEdit, top) || !Read(m_startEdit, start))
        return;
    // What the wrapping cannot follow is refused here rather than drawn wrong.
    if (!InLimits(this, IDC_CONE_BOTTOM_LABEL, bottom, kMinLength, kMaxLength) ||
        !InLimits(this, IDC_CONE_TOP_LABEL, top, 0.0, kMaxLength) ||
        !InLimits(this, IDC_CONE_HEIGHT_LABEL, height, kMinLength, kMaxLength))
        return;
    if (!InRange(start, 0.0, 360.0)) {
        RangeMessage(IDC_CONE_START_LABEL, 0.0, 360.0);
        return;
    }
    // The end angle must lie strictly above the start and may reach 360. With a start of 90, an
    // end of 90 or 361 is refused and 180 passes. A start of exactly 360 passes its own test but
    // leaves no possible end, so it is refused here.
    if (!(end <= 360.0 && end > start)) {
        RangeMessage(IDC_CONE_END_LABEL, start, 360.0);
        return;
    }
    const bool vertical = m_verticalCheck->isChecked();
    // Only a cone that is not vertical needs a top smaller than its bottom; equal radii, such as
    // 20 and 20, are refused too. With Vertical checked, the two radii may have any relation.
    if (!vertical && !(top < bottom)) {
        AfxMessageBox(IDS_CONE_TOP_NOT_BELOW_BOTTOM);
        // Puts the cursor in the field that has to be changed.
        m_topEdit->setFocus();
        return;
    }
    m_topRadius = top;
    m_bottomRadius = bottom;
    m_height = height;
    m_startAngle = start;
    m_endAngle = end;
    m_bInside = m_insideCheck->isChecked() ? 1 : 0;
    m_bVertical = vertical ? 1 : 0;
    // Written after all the tests, so the profile receives accepted values only and offers them
    // the next time. The two flags are left out.
    if (m_useProfile && ProfileOn()) {
        WriteLength("ConeSRadius", m_topRadius);
        WriteLength("ConeBRadius", m_bottomRadius);
        WriteLength("ConeHeight", m_height);
        WriteAngle("ConeStartAngle", m_startAngle);
        WriteAngle("ConeEndAngle", m_endAngle);
    }
    // The base call closes the dialog with the accepted result; the early returns above leave it
    // open.
    QDialog::accept();
}

// --- Cylinder (6006) ---

CCylinderDlg::CCylinderDlg(QWidget* parent) : CShape3DDlg(IDD_3D_CYLINDER, "Cylinder", parent)
{
    QGridLayout* grid = Body(this);
    m_radiusEdit = Row(this, grid, 0, IDC_CYL_RADIUS_LABEL, "Radius:", IDC_CYL_RADIUS, true);
    m_heightEdit = Row(this, grid, 1, IDC_CYL_HEIGHT_LABEL, "Height:", IDC_CYL_HEIGHT, true);
    m_startEdit = Row(this, grid, 2, IDC_CYL_START_LABEL, "Start angle:", IDC_CYL_START, false);
    m_endEdit = Row(this, grid, 3, IDC_CYL_END_LABEL, "End angle:", IDC_CYL_END, false);
    QLabel* note = Label(this, IDC_CYL_NOTE, "起始角大于180的圆柱将被认为是内圆柱！");
    // The note is a long sentence, so it wraps and spans all three columns instead of widening the
    // dialog.
    note->setWordWrap(true);
    grid->addWidget(note, 4, 0, 1, 3);
    Translate(true);
}

// Without saved values, the profile fallbacks describe a full turn from 0 to 360 degrees.
void CCylinderDlg::OnInitDialog()
{
    if (m_useProfile && ProfileOn()) {
        m_radius = ProfileLength("CylinderRadius", 20.0);
        m_height = ProfileLength("CylinderHeight", 100.0);
        m_startAngle = ProfileAngle("CylinderStartAngle", 0.0);
        m_endAngle = ProfileAngle("CylinderEndAngle", 360.0);
    }
    Write(m_radiusEdit, m_radius);
    Write(m_heightEdit, m_height);
    Write(m_startEdit, m_startAngle);
    Write(m_endEdit, m_endAngle);
}

void CCylinderDlg::accept()
{
    double radius = 0.0, height = 0.0, start = 0.0, end = 0.0;
    // Unlike the cone, each field is tested right after it is read. The order matters, since a
    // limit test needs the number that Read has just filled in, and the first faulty field from
    // the top stops the chain.
    if (!Read(m_radiusEdit, radius) ||
        !InLimits(this, IDC_CYL_RADIUS_LABEL, radius, kMinLength, kMaxLength) ||
        !Read(m_heightEdit, height) ||
        !InLimits(this, IDC_CYL_HEIGHT_LABEL, height, kMinLength, kMaxLength) || !Read(m_startEdit, start) ||
        !InLimits(this, IDC_CYL_START_LABEL, start, 0.0, 360.0) || !Read(m_endEdit, end) ||
        !InLimits(this, IDC_CYL_END_LABEL, end, 0.0, 360.0))
        return;
    // The exchange has kept both angles within 0 to 360; the end must lie above the start.
    if (end <= start) {
        // The message gives the entered start as the lower limit: for a start of 90 and an end of
        // 45 it shows the range 90 to 360.
        RangeMessage(IDC_CYL_END_LABEL, start, 360.0);
        return;
    }
    m_radius = radius;
    m_height = height;
    m_startAngle = start;
    m_endAngle = end;
    if (m_useProfile && ProfileOn()) {
        WriteLength("CylinderRadius", m_radius);
        WriteLength("CylinderHeight", m_height);
        WriteAngle("CylinderStartAngle", m_startAngle);
        WriteAngle("CylinderEndAngle", m_endAngle);
    }
    QDialog::accept();
}

// --- Sphere (6007) ---

CSphereDlg::CSphereDlg(QWidget* parent) : CShape3DDlg(IDD_3D_SPHERE, "Sphere", parent)
{
    QGridLayout* grid = Body(this);
    m_radiusEdit = Row(this, grid, 0, IDC_SPHERE_RADIUS_LABEL, "Radius:", IDC_SPHERE_RADIUS, true);
    m_insideCheck = Check(this, IDC_3D_INSIDE_MARK, "Inside Mark");
    grid->addWidget(m_insideCheck, 1, 0, 1, 2);
    Translate(true);
}

// Only the radius can come from the profile; the check box follows the member.
void CSphereDlg::OnInitDialog()
{
    if (m_useProfile && ProfileOn())
        m_radius = ProfileLength("SphereRadius", 100.0);
    Write(m_radiusEdit, m_radius);
    m_insideCheck->setChecked(m_bInside != 0);
}

void CSphereDlg::accept()
{
    double radius = 0.0;
    // Read comes first in the chain because the limit test uses the radius it fills in.
    if (!Read(m_radiusEdit, radius) ||
        !InLimits(this, IDC_SPHERE_RADIUS_LABEL, radius, kMinLength, kMaxLength))
        return;
    m_radius = radius;
    m_bInside = m_insideCheck->isChecked() ? 1 : 0;
    if (m_useProfile && ProfileOn())
        WriteLength("SphereRadius", m_radius);
    QDialog::accept();
}

// --- Inclined plane (6010) ---

CInclinedPlaneDlg::CInclinedPlaneDlg(QWidget* parent)
    : CShape3DDlg(IDD_3D_INCLINED_PLANE, "Inclined Plane", parent)
{
    QGridLayout* grid = Body(this);
    grid->addWidget(Label(this, 0, "X"), 0, 1);
    grid->addWidget(Label(this, 0, "Y"), 0, 2);
    grid->addWidget(Label(this, 0, "Z"), 0, 3);
    grid->addWidget(Label(this, IDC_PLANE_POINT0_LABEL, "坐标0"), 1, 0);
    grid->addWidget(Label(this, IDC_PLANE_POINT1_LABEL, "坐标1"), 2, 0);
    // The order is by axis, then by point: X0, X1, Y0, Y1, Z0, Z1. OnInitDialog and accept use the
    // same order for their value arrays, so all three must change together.
    const unsigned ids[6] = {IDC_PLANE_X0, IDC_PLANE_X1, IDC_PLANE_Y0,
                             IDC_PLANE_Y1, IDC_PLANE_Z0, IDC_PLANE_Z1};
    for (int i = 0; i < 6; ++i) {
        m_edits[i] = Edit(this, ids[i]);
        // The remainder selects the row of the point and the quotient the column of the axis. For
        // i = 3, the Y1 field, this gives row 1 + 1 = 2 and column 1 + 1 = 2.
        grid->addWidget(m_edits[i], 1 + i % 2, 1 + i / 2);
    }
    m_axisGroup = new QButtonGroup(this); // owned by the dialog
    grid->addWidget(Radio(this, m_axisGroup, IDC_PLANE_ABOUT_X, 0, "绕X轴"), 3, 1);
    grid->addWidget(Radio(this, m_axisGroup, IDC_PLANE_ABOUT_Y, 1, "绕Y轴"), 3, 2);
    Translate(false);
}

void CInclinedPlaneDlg::OnInitDialog()
{
    const double values[6] = {m_x0, m_x1, m_y0, m_y1, m_z0, m_z1};
    for (int i = 0; i < 6; ++i)
        Write(m_edits[i], values[i]);
    // A value of m_axis other than 1 selects the X axis, so one of the two buttons is checked at
    // the start.
    if (QAbstractButton* b = m_axisGroup->button(m_axis == 1 ? 1 : 0))
        b->setChecked(true);
}

// Collects all six numbers before storing any, so one unreadable field leaves the plane unchanged.
// No range test is made here, and the profile is not used.
void CInclinedPlaneDlg::accept()
{
    double values[6] = {};
    for (int i = 0; i < 6; ++i)
        if (!Read(m_edits[i], values[i]))
            return;
    m_x0 = values[0];
    m_x1 = values[1];
    m_y0 = values[2];
    m_y1 = values[3];
    m_z0 = values[4];
    m_z1 = values[5];
    // checkedId() is -1 when no button is checked; that also becomes 0, the X axis.
    m_axis = m_axisGroup->checkedId() == 1 ? 1 : 0;
    QDialog::accept();
}

// --- Modify (6008) ---

CModel3DModifyDlg::CModel3DModifyDlg(QWidget* parent) : CShape3DDlg(IDD_3D_MODIFY, "Modify", parent)
{
    QGridLayout* grid = Body(this, false);
    auto* move =
        WithControlId(new QGroupBox(QString::fromUtf8("移动"), this), unsigned{IDC_MODIFY_MOVE_GROUP});
    auto* moveGrid = new QGridLayout(move); // owned by the group
    // The group only manages which button is checked. Using separate groups for mode and axis lets
    // one button of each be checked at the same time.
    m_modeGroup = new QButtonGroup(this);   // owned by the dialog
    QRadioButton* absolute = Radio(move, m_modeGroup, IDC_MODIFY_ABSOLUTE, 0, "绝对位置");
    moveGrid->addWidget(absolute, 0, 0, 1, 2);
    moveGrid->addWidget(Radio(move, m_modeGroup, IDC_MODIFY_RELATIVE, 1, "相对位置"), 0, 2, 1, 2);
    m_xEdit = Row(move, moveGrid, 1, IDC_MODIFY_X_LABEL, "X", IDC_MODIFY_X, true);
    m_yEdit = Row(move, moveGrid, 2, IDC_MODIFY_Y_LABEL, "Y", IDC_MODIFY_Y, true);
    m_zEdit = Row(move, moveGrid, 3, IDC_MODIFY_Z_LABEL, "Z", IDC_MODIFY_Z, true);
    grid->addWidget(move, 0, 0);

    auto* turn =
        WithControlId(new QGroupBox(QString::fromUtf8("旋转"), this), unsigned{IDC_MODIFY_ROTATE_GROUP});
    auto* turnGrid = new QGridLayout(turn); // owned by the group
    m_axisGroup = new QButtonGroup(this);   // owned by the dialog
    turnGrid->addWidget(Radio(turn, m_axisGroup, IDC_MODIFY_ABOUT_X, 0, "绕X"), 0, 0);
    turnGrid->addWidget(Radio(turn, m_axisGroup, IDC_MODIFY_ABOUT_Y, 1, "绕Y"), 0, 1);
    turnGrid->addWidget(Radio(turn, m_axisGroup, IDC_MODIFY_ABOUT_Z, 2, "绕Z"), 0, 2);
    turnGrid->addWidget(Label(turn, IDC_MODIFY_ANGLE_LABEL, "Angle"), 1, 0);
    m_angleEdit = Edit(turn, IDC_MODIFY_ANGLE);
    turnGrid->addWidget(m_angleEdit, 1, 1);
    turnGrid->addWidget(Label(turn, IDC_MODIFY_DEGREE, "Degree"), 1, 2);
    grid->addWidget(turn, 1, 0);

    auto* buttons = new QDialogButtonBox(this); // owned by the dialog
    QPushButton* apply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    WithControlId(apply, 1u);
    WithControlId(buttons->addButton(QStringLiteral("Exit"), QDialogButtonBox::RejectRole), 2u);
    // accept is virtual, so although the base function is named here, Apply runs the override of
    // this class and its reading of the fields.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 2, 0);
    // The clicked signal does not fire when OnInitDialog checks the button from code, so the
    // coordinates set by the caller are not overwritten at the start.
    connect(absolute, &QRadioButton::clicked, this, [this] { OnAbsolutePosition(); });
    Translate(true);
}

void CModel3DModifyDlg::OnInitDialog()
{
    Write(m_angleEdit, m_angle);
    Write(m_xEdit, m_x);
    Write(m_yEdit, m_y);
    Write(m_zEdit, m_z);
    // No choice shown: a group with none checked stays exclusive once one is clicked.
    for (QButtonGroup* g : {m_modeGroup, m_axisGroup}) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // while the old choice is cleared and then put back.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons())
            b->setChecked(false);
        g->setExclusive(true);
    }
    // A mode without a matching button, such as the -1 stored when nothing was checked, gives a
    // null pointer and leaves the group without a choice.
    if (QAbstractButton* b = m_modeGroup->button(m_positionMode))
        b->setChecked(true);
    if (QAbstractButton* b = m_axisGroup->button(m_rotateAxis))
        b->setChecked(true);
}

// Takes over the numbers and both choices, but only when all four fields can be read. The choices
// may be -1 for none, which OnInitDialog can restore.
bool CModel3DModifyDlg::Exchange()
{
    double angle = 0.0, x = 0.0, y = 0.0, z = 0.0;
    if (!Read(m_angleEdit, angle) || !Read(m_xEdit, x) || !Read(m_yEdit, y) || !Read(m_zEdit, z))
        return false;
    m_angle = angle;
    m_x = x;
    m_y = y;
    m_z = z;
    m_positionMode = m_modeGroup->checkedId();
    m_rotateAxis = m_axisGroup->checkedId();
    return true;
}

// Puts the current position into the coordinate fields, so that an absolute move starts from where
// the shape is. Exchange runs first to keep the angle and the choices; the coordinates it read are
// replaced straight away.
void CModel3DModifyDlg::OnAbsolutePosition()
{
    if (!Exchange())
        return;
    // m_current is in millimetres, while the fields and their members use the display unit.
    m_x = MmToOthers(m_current.x);
    m_y = MmToOthers(m_current.y);
    m_z = MmToOthers(m_current.z);
    Write(m_xEdit, m_x);
    Write(m_yEdit, m_y);
    Write(m_zEdit, m_z);
}

// Closes only when all fields could be read, so after an accepted run the members hold what was
// entered.
void CModel3DModifyDlg::accept()
{
    if (Exchange())
        QDialog::accept();
}
