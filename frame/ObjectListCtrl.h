#pragma once
// The object list's control: one row per object (name with the kind's icon, kind name), several
// rows selectable. Rows are dragged to a new place: the drop mark (a 2-pixel blue line) shows
// where they go, the list scrolls by itself every 100 ms while the pointer is above or below
// it, and on release the owner moves the objects (onDrop) and the rows follow (MoveRows).
// User-interface thread.

#include <QAbstractTableModel>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <vector>

/// What a row shows: the name, and the kind by its entity type.
struct ObjectListRow
{
    QString name;
    int type = 0;
};

class CObjectListModel final : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetTitles(const QString& name, const QString& type);
    void Reset(std::vector<ObjectListRow> rows);
    void Insert(int row, ObjectListRow value);
    void Remove(int row);
    void SetName(int row, const QString& name);
    /// The kind names again (after a language switch).
    void Relabel();
    /// Puts the rows in the order given by their former numbers.
    void Permute(const std::vector<int>& order);
    const ObjectListRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }

private:
    std::vector<ObjectListRow> m_rows;
    QString m_titles[2];
};

class CObjectListCtrl final : public QTreeView
{
public:
    explicit CObjectListCtrl(QWidget* parent = nullptr);

    CObjectListModel* Model() const { return m_model; }

    /// Selected rows, ascending.
    std::vector<int> SelectedRows() const;
    /// Exactly these rows selected; the last one gets the focus.
    void SetSelectedRows(const std::vector<int>& rows);
    void SetRowSelected(int row, bool select);

    /// The rows after moving `dragged` (ascending) to the insertion row, as former row numbers:
    /// they end up together, in their order, where the insertion row was.
    static std::vector<int> MovedOrder(int count, const std::vector<int>& dragged, int insertion);
    /// The document's index for the move: the place after which the rows go in the order that
    /// remains once they are taken out (-1: at the head).
    static int DropIndex(int insertion, const std::vector<int>& dragged);
    /// Where dragged rows go for a pointer at height y over a row from top to bottom (-1: no
    /// row, then the row count): after the row when its middle is at or above the pointer.
    static int InsertionRow(int dropRow, int rowCount, int top, int bottom, int y);
    /// Moves the dragged rows to the insertion row, keeping their selection.
    void MoveRows(const std::vector<int>& dragged, int insertion);

    // --- the drag, also driven directly by tests (viewport coordinates) ---
    /// Starts dragging the selected rows; false without a selection.
    bool BeginDrag(const QPoint& pos);
    void DragTo(const QPoint& pos);
    /// Ends the drag: onDrop hears of the move unless there is no row under the pointer.
    void Drop(const QPoint& pos);
    bool IsDragging() const { return m_dragging; }
    int DropRow() const { return m_dropRow; }
    int InsertionRowNow() const { return m_insertRow; }
    /// 0 none, 1 up, 2 down.
    int ScrollDirection() const { return m_scrollDir; }
    /// The cursor shown while dragging: 241 one row, 239 several, 238 no drop; 0 none.
    int CursorId() const { return m_cursorId; }

    /// A click (button up, not ending a drag) or a keyboard move of the selection.
    std::function<void()> onClick;
    /// The drag ended over a row: (dragged rows, insertion row).
    std::function<void(const std::vector<int>&, int)> onDrop;
    std::function<void()> onDeleteKey;
    /// A double click of the left button.
    std::function<void()> onDoubleClick;
    /// Any right-button press; the right button's messages go nowhere else.
    std::function<void(const QPoint& globalPos)> onRightButton;

protected:
    void startDrag(Qt::DropActions actions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void takeDropRow(const QPoint& pos);
    void setAutoScroll(int direction);
    void setDragCursor(int id);
    void endDrag();

    CObjectListModel* m_model = nullptr;
    std::vector<int> m_dragRows;
    int m_dropRow = -1;
    int m_insertRow = 0;
    bool m_dragging = false;
    int m_scrollDir = 0;
    int m_cursorId = 0;
    int m_markY = -1; ///< the drop mark's height in the viewport, -1 none
    QPoint m_pointer;
    QTimer m_scrollTimer;
};
