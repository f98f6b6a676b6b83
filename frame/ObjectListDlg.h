#pragma once
// The object list panel (dialog 130 in the object-list bar): one row per object of the active
// job in job order. The document keeps the rows in step through the row services below; a
// click selects the rows' objects in the job, dragging or the pop-up menu (237) reorders the
// job, "设置名称" renames, Delete deletes, a double click edits a command object in its
// dialog. At user level 0 there is no pop-up menu and no editing.
// Owned by its docking bar. User-interface thread.

#include <VX_Entity.h>

#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class CObjectListCtrl;
class QMenu;

/// The kind's name as the list shows it ("未知" for a type it does not name).
QString GetEntityTypeName(int type);
/// The kind's icon index 0-18 (0 for a type it does not name).
int GetEntityTypeIcon(int type);
/// The 16 x 16 icon of an index (index 0 for any other number).
QIcon ObjectKindIcon(int index);

class CObjectListDlg : public QWidget
{
public:
    explicit CObjectListDlg(QWidget* parent = nullptr);

    CObjectListCtrl* GetListCtrl() const { return m_list; }
    int GetRowCount() const;
    QString RowText(int row, int column) const;

    // --- row services ---
    void AddEntityRow(VX_Entity* entity);
    void InsertEntityRow(int row, VX_Entity* entity);
    void DeleteRow(int row);
    void SetRowName(int row, const QString& name);
    void SelectRow(int row, bool select);
    void UnselectAll();
    void SelectRows(const std::vector<int>& rows);
    void DeleteAllRows();
    /// The rows of the active job, selected as its objects are.
    void RebuildList();
    /// The rows of the objects, in their order, selected as they are.
    void RefreshRows(const VX_EntityList& order);
    /// Column titles and kind names in the current language, selection as the job's.
    void RelabelList();

    // --- what the user does ---
    void OnClickList();
    /// The right button over the panel: the pop-up menu when a job is active, something is
    /// selected and the user level is not 0.
    void OnRightButton(const QPoint& globalPos);
    void OnMenuCommand(unsigned command);
    void MoveToTop();
    void MoveToPrevious();
    void MoveToNext();
    void MoveToBottom();
    void OnKeyDownDelete();
    void OnSetName();
    /// The first selected object, when it is an automation command, in its command dialog;
    /// on OK the fields changed go into it as one undo step.
    void OnDblClkList();

    /// Chooses a command of the pop-up menu instead of showing it (0: none); empty: real menus
    /// again. Returns the answerer it replaces.
    using PopupMenuAnswerer = std::function<unsigned(QMenu*)>;
    static PopupMenuAnswerer SetPopupMenuAnswerer(PopupMenuAnswerer answerer);

private:
    /// The document moves the selected rows' objects to the insertion row; the rows follow.
    void moveSelected(int insertion);
    void moveRows(const std::vector<int>& rows, int insertion);

    CObjectListCtrl* m_list = nullptr;
};
