#pragma once

#include <QComboBox>
#include <QIcon>

/// A drop-down list of 24 x 24 icons; each item stands for the resource id of its icon, which is
/// what callers read and set. Icons come from ":/icons/<id>.png". Each item owns its icon. UI
/// thread only.
class CSmallIconComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kIconSize = 24;
    static constexpr int kItemHeight = 26;

    explicit CSmallIconComboBox(QWidget* parent = nullptr);
    ~CSmallIconComboBox() override;

    /// Appends an item for the icon; -1 and nothing added when the icon cannot be loaded.
    int AddIcon(unsigned iconId);
    /// The id of the selected item; 0 when nothing is selected.
    int GetSelectedIconId() const;
    /// Selects the first item with that id and returns its index; -1 (selection unchanged) when none.
    int SelectIconId(int iconId);

protected:
    /// The 24 x 24 icon for a resource id, or a null icon when there is none.
    virtual QIcon LoadIcon(unsigned resourceId) const;
    void paintEvent(QPaintEvent* event) override;
};

/// Moves an icon id between a dialog member and the combo box (saving: combo -> member).
void DDX_IconCombo(bool saving, CSmallIconComboBox* combo, int& iconId);
