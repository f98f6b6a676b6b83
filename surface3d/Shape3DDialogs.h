#pragma once
// The dialogs of the 3-D work piece's shapes (6006-6011): the values of a new cylinder, sphere,
// cone, inclined plane or ladder of planes, and the move and turn of a surface (Modify). Lengths
// are in the display unit, angles in degrees. The cylinder, sphere and cone dialogs remember
// their last values in the profile section "Mark3DSetting" (in millimetres) while their profile
// switch is on; the properties command turns it off and fills the members itself. Every number
// is read with ParseNumber, so text, "nan" and "inf" are refused and the dialog stays open.
//
// Use: construct, set members, DoModal (OnInitDialog shows the members, then the modal run
// through ModalRun so tests can answer it). Built in code; controls carry their ids.
// User-interface thread.

#include <Point3D.h>

#include <QDialog>

class CLadderPlane;
class COnePlane;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QTreeWidget;

class CShape3DDlg : public QDialog
{
public:
    /// Shows the members; true when the operator answered OK (or Apply).
    bool DoModal();
    /// Puts the members into the controls (and reads the profile where the dialog uses it).
    virtual void OnInitDialog() = 0;

protected:
    CShape3DDlg(unsigned dialogId, const char* caption, QWidget* parent);
    /// The caption's and controls' texts and, with `units`, the unit labels in the display unit.
    void Translate(bool units);
    /// Reads an edit as a number (the message and focus when it is none).
    static bool Read(QLineEdit* edit, double& value);
    static void Write(QLineEdit* edit, double value);
    /// The range message of a field: its label's text, "的范围是:" and "%f - %f"; false.
    bool RangeMessage(unsigned labelId, double low, double high) const;

    unsigned m_dialogId;
};

/// Cone (6009). No limits of its own in the exchange; OK refuses what the wrapping cannot take.
class CConeDlg : public CShape3DDlg
{
public:
    explicit CConeDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void accept() override;

    int m_bInside = 0;
    int m_bVertical = 0;
    double m_bottomRadius = 0.0;
    double m_endAngle = 0.0;
    double m_height = 0.0;
    double m_topRadius = 0.0;
    double m_startAngle = 0.0;
    int m_useProfile = 1;

private:
    QCheckBox* m_insideCheck;
    QCheckBox* m_verticalCheck;
    QLineEdit* m_topEdit;
    QLineEdit* m_bottomEdit;
    QLineEdit* m_heightEdit;
    QLineEdit* m_startEdit;
    QLineEdit* m_endEdit;
};

/// Cylinder (6006): radius and height 0.01 to 10000, angles 0 to 360 with the end above the start.
class CCylinderDlg : public CShape3DDlg
{
public:
    explicit CCylinderDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void accept() override;

    double m_radius = 20.0;
    double m_height = 100.0;
    double m_startAngle = 0.0;
    double m_endAngle = 360.0;
    int m_useProfile = 1;

private:
    QLineEdit* m_radiusEdit;
    QLineEdit* m_heightEdit;
    QLineEdit* m_startEdit;
    QLineEdit* m_endEdit;
};

/// Sphere (6007): radius 0.01 to 10000.
class CSphereDlg : public CShape3DDlg
{
public:
    explicit CSphereDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void accept() override;

    double m_radius = 100.0;
    int m_bInside = 0;
    int m_useProfile = 1;

private:
    QLineEdit* m_radiusEdit;
    QCheckBox* m_insideCheck;
};

/// Inclined plane (6010): two corner points and the tilt axis (0 about X, 1 about Y).
class CInclinedPlaneDlg : public CShape3DDlg
{
public:
    explicit CInclinedPlaneDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void accept() override;

    double m_x0 = 0.0;
    double m_x1 = 10.0;
    double m_y0 = 0.0;
    double m_y1 = 10.0;
    double m_z0 = 0.0;
    double m_z1 = 10.0;
    int m_axis = 0;

private:
    QLineEdit* m_edits[6]; ///< x0, x1, y0, y1, z0, z1
    QButtonGroup* m_axisGroup;
};

/// Ladder plane (6011): edits the steps of the caller's ladder at once on Add, Modify and
/// Delete; Cancel keeps those changes.
class CLadderPlaneDlg : public CShape3DDlg
{
public:
    explicit CLadderPlaneDlg(QWidget* parent = nullptr);
    /// One row per step, step 0 in the edits and its row selected.
    void OnInitDialog() override;

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnClickList();
    /// The first selected row, or -1.
    int GetSelectedIndex() const;
    /// Only row i selected (none outside the rows).
    void SelectRow(int row);
    void InsertPlaneRow(const COnePlane* plane);
    void UpdatePlaneRow(const COnePlane* plane, int row);
    /// The step's values in the edits (display unit).
    void LoadPlane(const COnePlane* plane);

    double m_length = 10.0;
    double m_width = 20.0;
    double m_x = 10.0;
    double m_y = 10.0;
    double m_z = 10.0;
    CLadderPlane* m_pLadder = nullptr; ///< not owned; set before DoModal

private:
    /// Reads the edits into the members; false (a message) when one holds no number.
    bool Exchange();
    /// The edits' step in millimetres.
    COnePlane EditedPlane() const;
    void ShowMembers();

    QTreeWidget* m_list;
    QLineEdit* m_xEdit;
    QLineEdit* m_yEdit;
    QLineEdit* m_zEdit;
    QLineEdit* m_lengthEdit;
    QLineEdit* m_widthEdit;
};

/// Modify (6008): a move (absolute, relative or none) and a turn about X, Y or Z (or none).
class CModel3DModifyDlg : public CShape3DDlg
{
public:
    explicit CModel3DModifyDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void accept() override;
    /// "Absolute position": the surface's current position in the edits.
    void OnAbsolutePosition();

    double m_angle = 0.0;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    int m_positionMode = -1; ///< 0 absolute, 1 relative, -1 none
    int m_rotateAxis = -1;   ///< 0 X, 1 Y, 2 Z, -1 none
    CPoint3D m_current;      ///< mm; set before DoModal

private:
    bool Exchange();

    QLineEdit* m_angleEdit;
    QLineEdit* m_xEdit;
    QLineEdit* m_yEdit;
    QLineEdit* m_zEdit;
    QButtonGroup* m_modeGroup;
    QButtonGroup* m_axisGroup;
};
