#pragma once
// The node editor's dialogs: node align (207: horizontally, vertically, control points), node
// coordinates (358: X, Y, Z of the first selected node; only Z for several) and precise move
// (359: dx, dy, dz). Numbers in the display unit, read in the C locale; an entry that is not a
// number keeps the dialog open. 358 and 359 open at the cursor, moved to the side of it that
// faces the view's middle, and stay on the screen. User-interface thread.

#include <QDialog>
#include <QRect>

class QCheckBox;
class QLabel;
class QLineEdit;

class CNodeAlignDlg : public QDialog
{
public:
    explicit CNodeAlignDlg(QWidget* parent = nullptr);
    void accept() override;

    bool m_horizontal = false;
    bool m_controlPoints = false;
    bool m_vertical = false;

private:
    QCheckBox* m_boxes[3] = {}; ///< horizontal, control points, vertical; children
};

/// The common part of 358 and 359: three number fields with unit labels, placed at the cursor.
class CNodeNumbersDlg : public QDialog
{
public:
    /// The screen rectangle of the view the dialog belongs to.
    QRect m_viewRect;

protected:
    CNodeNumbersDlg(QWidget* parent, unsigned dialogId, const char* const labels[3], const unsigned ids[3]);
    void showEvent(QShowEvent* event) override;
    /// The fields read back; false (focus on the bad field) when one is not a number.
    bool ReadFields(double* values[3]);
    void ShowFields(const double values[3]);

    QLineEdit* m_edits[3] = {}; ///< children
    unsigned m_dialogId;
};

class CNodeCoordinateDlg : public CNodeNumbersDlg
{
public:
    explicit CNodeCoordinateDlg(QWidget* parent = nullptr);
    void accept() override;

    double m_x = 0, m_y = 0, m_z = 0;
    bool m_singleNode = true;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_position = nullptr; ///< child
};

class CNodePreciseMoveDlg : public CNodeNumbersDlg
{
public:
    explicit CNodePreciseMoveDlg(QWidget* parent = nullptr);
    void accept() override;

    double m_dx = 0, m_dy = 0, m_dz = 0;

protected:
    void showEvent(QShowEvent* event) override;
};
