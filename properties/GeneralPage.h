#pragma once
// The general page (228) of the object-property sheet, shown for every selection: the
// position (box centre in x and y, lowest z) and size of the selection box in the display
// unit. Apply moves the selection to the typed position and scales it about its new centre to
// the typed size; with the ratio lock on, typing one size sets the two others in proportion.
// The virtual-array button sets the grid the selected objects are marked on repeatedly
// (dialog 229). User-interface thread.

#include "PropertyPage.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class CGeneralPage : public CPropertyPage
{
public:
    explicit CGeneralPage(QWidget* parent);

    void LoadFromSelection() override;
    void OnApply() override;
    /// A size typed by the user (axis 0 x, 1 y, 2 z): the others follow with the ratio lock.
    void OnChangeSize(int axis);
    /// Dialog 229 for the selection's virtual array; on OK the grid goes to the selection.
    void OnVirtualArray();
    /// The virtual-array button is enabled for any selection but groups and automation-only
    /// selections (noFill).
    void SetObjectType(int entityType, bool noFill);

    QPushButton* ArrayButton() const { return m_array; }

private:
    bool ReadControls();
    void WriteControls();

    bool m_ratioLock = false;
    double m_pos[3] = {0.0, 0.0, 0.0}; ///< display unit
    double m_size[3] = {0.0, 0.0, 0.0};
    int m_objectType = 0;
    QCheckBox* m_lock = nullptr; ///< child widgets
    QLineEdit* m_posEdit[3] = {};
    QLineEdit* m_sizeEdit[3] = {};
    QPushButton* m_array = nullptr;
};
