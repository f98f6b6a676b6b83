#pragma once
// CTransformDlg (274, "变换"): the modeless transform dialog with its five pages, position,
// rotate, mirror, scale and lean, on a tab control. The main frame makes it on the first
// Arrange > Transform and owns it; hiding it (Cancel, the close box) keeps the tab and every
// page's values. Enter and Esc do nothing. User-interface thread.

#include <QDialog>

class CLeanPage;
class CMirrorPage;
class CPositionPage;
class CRotatePage;
class CScalePage;
class CTransformPage;
class QTabWidget;

class CTransformDlg : public QDialog
{
public:
    explicit CTransformDlg(QWidget* parent);

    /// Shows the dialog centred over its parent, rows and unit labels brought up to date.
    void ShowCentred();
    /// A tab was chosen: the position and rotate pages refresh from the selection.
    void OnSelchangeTab(int index);
    /// The visible page follows the selection: position before rotate before scale.
    void UpdateFromSelection();
    /// Rows of every page but the mirror page for the view plane (0 XY, 1 XZ, 2 YZ).
    void ArrangeRowsForPlane(int plane);
    /// After a change of the display unit: labels and shown lengths in the new unit.
    void ApplyUnitLabels();
    /// After a language switch: caption, tabs and every page.
    void Retranslate();

    QTabWidget* Tabs() const { return m_tabs; }
    CPositionPage* PositionPage() const { return m_position; }
    CRotatePage* RotatePage() const { return m_rotate; }
    CMirrorPage* MirrorPage() const { return m_mirror; }
    CScalePage* ScalePage() const { return m_scale; }
    CLeanPage* LeanPage() const { return m_lean; }

    /// OK does nothing: Enter never closes the dialog.
    void accept() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CTransformPage* Page(int index) const;

    QTabWidget* m_tabs = nullptr; ///< child widgets
    CPositionPage* m_position = nullptr;
    CRotatePage* m_rotate = nullptr;
    CMirrorPage* m_mirror = nullptr;
    CScalePage* m_scale = nullptr;
    CLeanPage* m_lean = nullptr;
};
