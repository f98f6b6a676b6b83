/*
 * Keeps a flat two-column table of objects and turns mouse, wheel and key input on it into
 * selection changes, a row drag and callbacks to the owner. A drag begins in startDrag or
 * BeginDrag, which fixes the dragged rows and grabs the mouse. Pointer moves, wheel turns and
 * timer ticks then pass through takeDropRow, which records the drop row, the insertion row and the
 * mark that paintEvent draws. Drop ends the drag and reports the move through onDrop without
 * touching the model. The rows change places only when MoveRows is called, which works out the new
 * order, permutes the model and restores the selection.
 */
#include "ObjectListCtrl.h"

#include "ObjectListDlg.h"

#include <resources/ObjectListIds.h>

#include <QApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kScrollTimerMs = 100;

} // namespace

// --- model ---

int CObjectListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children. Answering 0 here keeps the tree view
    // from finding a subtree under a row.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CObjectListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CObjectListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ObjectListRow& r = Row(index.row());
    // The kind name is looked up on each request and not stored, so Relabel only has to announce a
    // change for the view to fetch new names.
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? r.name : GetEntityTypeName(r.type);
    if (role == Qt::DecorationRole && index.column() == 0)
        return ObjectKindIcon(GetEntityTypeIcon(r.type));
    return {};
}

QVariant CObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2)
        return m_titles[section];
    return {};
}

Qt::ItemFlags CObjectListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void CObjectListModel::SetTitles(const QString& name, const QString& type)
{
    m_titles[0] = name;
    m_titles[1] = type;
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}

void CObjectListModel::Reset(std::vector<ObjectListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// The row may equal the row count, which appends. The begin and end calls must enclose the change
// so that attached views and selections shift their row numbers with it.
void CObjectListModel::Insert(int row, ObjectListRow value)
{
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(m_rows.begin() + row, std::move(value));
    endInsertRows();
}

void CObjectListModel::Remove(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void CObjectListModel::SetName(int row, const QString& name)
{
    m_rows[static_cast<std::size_t>(row)].name = name;
    emit dataChanged(index(row, 0), index(row, 0));
}

void CObjectListModel::Relabel()
{
    // An empty list has no last row to name in the signal, so nothing is emitted.
    if (!m_rows.empty())
        emit dataChanged(index(0, 1), index(rowCount() - 1, 1));
}

// Each former row number must occur exactly once in the order: the rows are moved out of the old
// list, so a repeated number would yield an emptied row and an omitted one would be lost. Ends in
// a model reset, which clears the view's selection.
void CObjectListModel::Permute(const std::vector<int>& order)
{
    std::vector<ObjectListRow> rows;
    rows.reserve(order.size());
    for (int from : order)
        rows.push_back(std::move(m_rows[static_cast<std::size_t>(from)]));
    Reset(std::move(rows));
}

// --- control ---

CObjectListCtrl::CObjectListCtrl(QWidget* parent) : QTreeView(parent), m_model(new CObjectListModel(this))
{
    setModel(m_model);
    setProperty("controlId", IDC_OBJECT_LIST);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt's drag start (with its deferred selection); the drag itself is the list's own.
    setDragEnabled(true);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
    m_scrollTimer.setInterval(kScrollTimerMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] {
        // Scrolling brings another row under a resting pointer, so the drop row is taken again
        // from the last known position after each step.
        verticalScrollBar()->triggerAction(m_scrollDir == 1 ? QAbstractSlider::SliderSingleStepSub
                                                            : QAbstractSlider::SliderSingleStepAdd);
        if (m_dragging)
            takeDropRow(m_pointer);
    });
}

std::vector<int> CObjectListCtrl::SelectedRows() const
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(r);
    // Selection ranges come in no fixed row order and may overlap, hence the sort and the removal
    // of duplicates.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Expects ascending rows: {2, 3, 4, 7} gives the ranges 2-4 and 7-7, and row 7 becomes current. A
// run that reaches outside the list is skipped as a whole. An empty list clears the selection and
// leaves the current row alone.
void CObjectListCtrl::SetSelectedRows(const std::vector<int>& rows)
{
    // Runs of neighbouring rows as one range each: selecting a whole job stays one call.
    QItemSelection selection;
    const int count = m_model->rowCount();
    const int last = m_model->columnCount() - 1;
    int lastRow = -1;
    for (std::size_t i = 0; i < rows.size();) {
        const int first = rows[i];
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        if (first >= 0 && rows[j] < count) {
            selection.select(m_model->index(first, 0), m_model->index(rows[j], last));
            lastRow = rows[j];
        }
        i = j + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the focus without disturbing the selection just made.
    if (lastRow >= 0)
        selectionModel()->setCurrentIndex(m_model->index(lastRow, 0), QItemSelectionModel::NoUpdate);
}

void CObjectListCtrl::SetRowSelected(int row, bool select)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->select(index, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
    if (select)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// Moving rows {1, 2} of five to insertion row 4 leaves 0, 3, 4. DropIndex gives 1, so the pair
// goes in at position 2 and the result is 0, 3, 1, 2, 4. Duplicate and out-of-range dragged rows
// are ignored, and the clamp keeps the position inside the remaining rows for any insertion row.
std::vector<int> CObjectListCtrl::MovedOrder(int count, const std::vector<int>& dragged, int insertion)
{
    std::vector<char> isDragged(static_cast<std::size_t>(std::max(count, 0)), 0);
    std::vector<int> moved;
    for (int r : dragged)
        if (r >= 0 && r < count && !isDragged[static_cast<std::size_t>(r)]) {
            isDragged[static_cast<std::size_t>(r)] = 1;
            moved.push_back(r);
        }
    std::sort(moved.begin(), moved.end());
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int r = 0; r < count; ++r)
        if (!isDragged[static_cast<std::size_t>(r)])
            order.push_back(r);
    const int place = std::clamp(DropIndex(insertion, moved) + 1, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + place, moved.begin(), moved.end());
    return order;
}

// Dragged rows above the insertion row vanish from the count once taken out, so they are
// subtracted. Row 2 dragged alone gives 1 for insertion row 2 as well as 3, so dropping it on
// either of its own edges changes nothing.
int CObjectListCtrl::DropIndex(int insertion, const std::vector<int>& dragged)
{
    const auto above =
        std::count_if(dragged.begin(), dragged.end(), [insertion](int r) { return r < insertion; });
    return insertion - 1 - static_cast<int>(above);
}

int CObjectListCtrl::InsertionRow(int dropRow, int rowCount, int top, int bottom, int y)
{
    if (dropRow < 0)
        return rowCount;
    // For a row from 20 to 39 the middle is 29: y = 28 inserts before the row, y = 29 after it.
    return (top + bottom) / 2 <= y ? dropRow + 1 : dropRow;
}

void CObjectListCtrl::MoveRows(const std::vector<int>& dragged, int insertion)
{
    const int count = m_model->rowCount();
    const std::vector<int> order = MovedOrder(count, dragged, insertion);
    // The selection is noted by former row number before Permute, whose reset clears it.
    // Afterwards order[i] tells which former row now stands at i.
    std::vector<char> selected(static_cast<std::size_t>(count), 0);
    for (int r : SelectedRows())
        selected[static_cast<std::size_t>(r)] = 1;
    m_model->Permute(order);
    std::vector<int> rows;
    for (int i = 0; i < count; ++i)
        if (selected[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])])
            rows.push_back(i);
    SetSelectedRows(rows);
}

// --- drag ---

bool CObjectListCtrl::BeginDrag(const QPoint& pos)
{
    m_dragRows = SelectedRows();
    if (m_dragRows.empty())
        return false;
    m_dragging = true;
    // With the mouse grabbed, moves and the release still arrive when the pointer leaves the
    // viewport, which auto-scrolling depends on. endDrag must release it again.
    viewport()->grabMouse();
    m_pointer = pos;
    takeDropRow(pos);
    setDragCursor(m_dragRows.size() == 1 ? IDC_CURSOR_DRAG_ROW : IDC_CURSOR_DRAG_ROWS);
    return true;
}

void CObjectListCtrl::takeDropRow(const QPoint& pos)
{
    // Only the height matters: probing at x = 0 finds the row even when the pointer is to the
    // right of the last column.
    const QModelIndex index = indexAt(QPoint(0, pos.y()));
    m_dropRow = index.isValid() ? index.row() : -1;
    if (m_dropRow < 0) {
        m_insertRow = m_model->rowCount();
        m_markY = -1;
    } else {
        const QRect rect = visualRect(index);
        m_insertRow = InsertionRow(m_dropRow, m_model->rowCount(), rect.top(), rect.bottom(), pos.y());
        // QRect::bottom() is the last pixel inside the row, so one more gives the edge shared with
        // the next row.
        m_markY = m_insertRow == m_dropRow ? rect.top() : rect.bottom() + 1;
    }
    viewport()->update();
}

void CObjectListCtrl::DragTo(const QPoint& pos)
{
    if (!m_dragging)
        return;
    m_pointer = pos;
    // To the side of the list the no-drop cursor shows and scrolling stops, while the drop row and
    // mark stay as last taken.
    if (pos.x() < 0 || pos.x() > viewport()->width()) {
        setDragCursor(IDC_CURSOR_NO_DROP);
        setAutoScroll(0);
        return;
    }
    setDragCursor(m_dragRows.size() == 1 ? IDC_CURSOR_DRAG_ROW : IDC_CURSOR_DRAG_ROWS);
    takeDropRow(pos);
    if (pos.y() < 0)
        setAutoScroll(1);
    else if (pos.y() > viewport()->height())
        setAutoScroll(2);
    else
        setAutoScroll(0);
}

void CObjectListCtrl::Drop(const QPoint& pos)
{
    if (!m_dragging)
        return;
    m_pointer = pos;
    const bool overRow = m_dropRow >= 0;
    // Copied first because endDrag empties the row list and resets the drop row. The drag is over
    // before onDrop runs, so the handler finds the mouse released and IsDragging false.
    const std::vector<int> dragged = m_dragRows;
    const int insertion = m_insertRow;
    endDrag();
    if (overRow && onDrop)
        onDrop(dragged, insertion);
}

void CObjectListCtrl::endDrag()
{
    setAutoScroll(0);
    viewport()->releaseMouse();
    m_dragging = false;
    m_markY = -1;
    m_dropRow = -1;
    m_dragRows.clear();
    setDragCursor(0);
    viewport()->update();
}

void CObjectListCtrl::setAutoScroll(int direction)
{
    m_scrollDir = direction;
    // A running timer is left alone: starting it again on every mouse move would restart the
    // interval and could hold off the next scroll step.
    if (direction == 0)
        m_scrollTimer.stop();
    else if (!m_scrollTimer.isActive())
        m_scrollTimer.start();
}

void CObjectListCtrl::setDragCursor(int id)
{
    m_cursorId = id;
    switch (id) {
    case IDC_CURSOR_DRAG_ROW:
        viewport()->setCursor(Qt::DragMoveCursor);
        break;
    case IDC_CURSOR_DRAG_ROWS:
        viewport()->setCursor(Qt::DragCopyCursor);
        break;
    case IDC_CURSOR_NO_DROP:
        viewport()->setCursor(Qt::ForbiddenCursor);
        break;
    default:
        viewport()->unsetCursor();
        break;
    }
}

void CObjectListCtrl::startDrag(Qt::DropActions)
{
    // Replaces Qt's own drag-and-drop, so moves keep coming to mouseMoveEvent. Qt passes no
    // position here, so it is read from the cursor.
    BeginDrag(viewport()->mapFromGlobal(QCursor::pos()));
}

void CObjectListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base class is not called, so a right click leaves the selection as it is.
    if (event->button() == Qt::RightButton) {
        if (onRightButton)
            onRightButton(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void CObjectListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        DragTo(event->position().toPoint());
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void CObjectListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    if (m_dragging) {
        Drop(event->position().toPoint());
        return;
    }
    // The base class goes first so that onClick sees the final selection.
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && onClick)
        onClick();
}

void CObjectListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && onDoubleClick)
        onDoubleClick();
}

void CObjectListCtrl::wheelEvent(QWheelEvent* event)
{
    if (!m_dragging) {
        QTreeView::wheelEvent(event);
        return;
    }
    if (m_pointer.x() < 0 || m_pointer.x() > viewport()->width()) {
        event->accept();
        return;
    }
    // The wheel scrolls during a drag too. The pointer has not moved but the rows have, so the
    // drop row is taken again.
    QTreeView::wheelEvent(event);
    takeDropRow(m_pointer);
}

void CObjectListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        if (onDeleteKey)
            onDeleteKey();
        event->accept();
        return;
    }
    // Comparing the selected rows before and after tells whether the key changed the selection;
    // keys that leave it alone do not call onClick.
    const std::vector<int> before = SelectedRows();
    QTreeView::keyPressEvent(event);
    // The view follows a selection moved with the keys as it follows a click.
    if (SelectedRows() != before && onClick)
        onClick();
}

void CObjectListCtrl::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (!m_dragging || m_markY < 0)
        return;
    QPainter p(viewport());
    // The line straddles the edge: a mark at 40 fills pixel rows 39 and 40. It is painted after
    // the base class so that it lies over the rows.
    p.fillRect(QRect(0, m_markY - 1, viewport()->width(), 2), QColor(0, 0, 255));
}
