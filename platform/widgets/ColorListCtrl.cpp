/*
 * Shows a flat, single-selection list whose rows carry their own colours per column, and paints
 * those rows itself. InsertRow gives each new item a colour record, which GetRowData finds again
 * through the item, so records need no index of their own. drawRow combines the record with
 * selection, current row and focus to choose a look, and places its output with GetRowRect and
 * GetCellRect. Clicks and selection changes reach the owner through callbacks; m_lastSelectedRow
 * filters out repeats and must be refreshed whenever rows are added or removed.
 */
#include "ColorListCtrl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

// A list's cells stand on the item-view background (Base), not on the dialog face (Window).
QRgb SystemWindowColor()
{
    // The Active group is named explicitly, so the colour does not depend on whether the window is
    // active. Records store the value, so a later palette change does not reach colours already
    // stored.
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Base).rgb();
}

QRgb SystemWindowTextColor()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Text).rgb();
}

// Counted from 0, so the second column. It keeps its record colour in the Focus and Inactive
// looks, where the rest of the row is covered by a highlight.
constexpr int kColorColumn = 1;

// A row item that owns the row's colour record, so the record goes wherever the row goes.
class CColorListItem : public QTreeWidgetItem
{
public:
    // A type number of its own lets AsColorItem recognise these items and use static_cast without
    // run-time type information.
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    CColorListItem() : QTreeWidgetItem(kType) {}
    std::unique_ptr<CColorListItemData> m_data;
};

// Gives null both for a missing item and for an item of another type, so callers need one check
// only.
CColorListItem* AsColorItem(QTreeWidgetItem* item)
{
    return item && item->type() == CColorListItem::kType ? static_cast<CColorListItem*>(item) : nullptr;
}

// The four ways drawRow can paint a row. Focus is the current row of a focused list, Selected a
// highlighted row there that is not current, Inactive a highlighted row of an unfocused list, and
// Plain any other.
enum class RowLook
{
    Plain,
    Selected,
    Focus,
    Inactive
};

} // namespace

// A negative count is raised to 0 before the conversion to size_t; otherwise -1 would ask for an
// enormous vector.
CColorListItemData::CColorListItemData(int columnCount)
    : m_backColors(static_cast<size_t>(std::max(columnCount, 0)), SystemWindowColor()),
      m_textColors(static_cast<size_t>(std::max(columnCount, 0)), SystemWindowTextColor()),
      m_columnCount(std::max(columnCount, 0))
{
}

CColorListItemData::~CColorListItemData() = default;

CColorListCtrl::CColorListCtrl(int columnCount, QWidget* parent)
    : QTreeWidget(parent), m_columnCount(std::max(columnCount, 0))
{
    setColumnCount(m_columnCount);
    // Empty titles replace the numbers Qt shows for headings that have not been set.
    setHeaderLabels(QStringList(m_columnCount, QString()));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Without indentation the first cell begins at the row's left edge, which is where GetCellRect
    // places it.
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    // GetCellRect adds up widths in logical order, so the columns must stay in that order.
    header()->setSectionsMovable(false);

    connect(this, &QTreeWidget::clicked, this, [this](const QModelIndex& index) {
        if (onClick)
            onClick(index.row(), index.column());
    });
    connect(this, &QTreeWidget::doubleClicked, this, [this](const QModelIndex& index) {
        if (onDoubleClick)
            onDoubleClick(index.row(), index.column());
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        const int row = GetSelectedRow();
        // Losing the selection stores -1 but is not reported, so selecting row 2, clearing, and
        // selecting row 2 again calls onRowChanged twice. The new row is stored before the
        // callback, so a selection made inside it is compared with the current state.
        const bool isNew = row >= 0 && row != m_lastSelectedRow;
        m_lastSelectedRow = row;
        if (isNew && onRowChanged)
            onRowChanged(row);
    });
}

CColorListCtrl::~CColorListCtrl()
{
    // The owner is usually half destroyed by now: no notification may reach it.
    onClick = nullptr;
    onDoubleClick = nullptr;
    onRowChanged = nullptr;
    onRightClick = nullptr;
    blockSignals(true);
    // All rows at once: taken one by one (each a model change) they cost a shut-down of the
    // program a tenth of its time.
    clear();
}

// Returns 0 on success, 1 when an argument is null, 2 when the titles do not match the column
// count, 3 when the percentages do not match the titles, and 4 when there are no columns or the
// sum is not 100. All checks precede the first change, so a refused call leaves the header as it
// was.
int CColorListCtrl::SetColumns(const QStringList* titles, const std::vector<unsigned char>* widthPercents)
{
    if (!titles || !widthPercents)
        return 1;
    if (titles->size() != m_columnCount)
        return 2;
    if (widthPercents->size() != static_cast<size_t>(titles->size()))
        return 3;
    int sum = 0;
    for (unsigned char percent : *widthPercents)
        sum += percent;
    if (titles->isEmpty() || sum != 100)
        return 4;

    // Twenty pixels are held back from the columns. A list 420 wide shares out 400, so 25 percent
    // gives 100 pixels; a list narrower than 20 would give negative widths, which are raised to 0.
    // The widths are computed only here and do not follow a later resize.
    const int usable = width() - 20;
    for (int i = 0; i < titles->size(); ++i) {
        headerItem()->setText(i, titles->at(i));
        headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
        setColumnWidth(i, std::max(0, usable * (*widthPercents)[static_cast<size_t>(i)] / 100));
    }
    return 0;
}

int CColorListCtrl::InsertRow(const QStringList* texts, int index)
{
    if (!texts || texts->size() != m_columnCount)
        return -1;
    const int count = topLevelItemCount();
    // As unsigned, a negative index becomes very large, so one comparison catches both ends. With
    // three rows, 3 is a valid place at the end, while -1 and 4 are turned into 3.
    if (static_cast<unsigned>(index) > static_cast<unsigned>(count))
        index = count;

    auto* item = new CColorListItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    for (int column = 0; column < m_columnCount; ++column)
        item->setText(column, texts->at(column));
    // The record is attached before the row enters the list, so anything that reacts to the
    // insertion already finds it through GetRowData.
    item->m_data = std::make_unique<CColorListItemData>(m_columnCount);
    insertTopLevelItem(index, item);
    // Inserting above the selected row shifts it without changing the selection: row 2 becomes row
    // 3 after an insertion at 0. The stored number has to follow, or the next comparison would be
    // made with the wrong row.
    m_lastSelectedRow = GetSelectedRow();
    return index;
}

bool CColorListCtrl::DeleteRow(int row)
{
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(topLevelItemCount()))
        return false;
    // Taking the item out passes its ownership to this method, which therefore has to delete it.
    QTreeWidgetItem* item = takeTopLevelItem(row);
    if (CColorListItem* colorItem = AsColorItem(item))
        colorItem->m_data.reset();
    delete item;
    // Rows below the deleted one move up: with row 5 selected, deleting row 2 leaves row 4
    // selected.
    m_lastSelectedRow = GetSelectedRow();
    return true;
}

bool CColorListCtrl::DeleteAllRows()
{
    // Row 0 is deleted until none is left, so the remaining rows move up each time and DeleteRow
    // keeps m_lastSelectedRow in step.
    while (topLevelItemCount() > 0)
        DeleteRow(0);
    return true;
}

// The list keeps ownership. The pointer holds until the row is deleted or SetRowData replaces the
// record.
CColorListItemData* CColorListCtrl::GetRowData(int row) const
{
    CColorListItem* item = AsColorItem(topLevelItem(row));
    return item ? item->m_data.get() : nullptr;
}

bool CColorListCtrl::SetRowData(int row, std::unique_ptr<CColorListItemData> record)
{
    QTreeWidgetItem* plain = topLevelItem(row);
    if (!plain)
        return false;
    CColorListItem* item = AsColorItem(plain);
    if (!item)
        return false;
    // The former record is destroyed here, and pointers from GetRowData to it become invalid. A
    // null record is accepted: drawRow then paints nothing for the row and SetCellColor returns
    // false.
    item->m_data = std::move(record);
    InvalidateRow(row, false);
    return true;
}

bool CColorListCtrl::SetCellColor(QRgb colour, int row, int column)
{
    CColorListItemData* record = GetRowData(row);
    // The limit is the record's own column count, since a record set through SetRowData may have
    // fewer columns than the list.
    if (!record || column < 0 || column >= record->m_columnCount)
        return false;
    record->m_backColors[static_cast<size_t>(column)] = colour;
    InvalidateRow(row, false);
    return true;
}

QRgb CColorListCtrl::GetCellColor(int row, int column) const
{
    const CColorListItemData* record = GetRowData(row);
    // A row without a record gives 0, whereas a column outside the record gives the normal
    // background, so the two cases can be told apart.
    if (!record)
        return 0;
    if (column < 0 || column >= record->m_columnCount)
        return SystemWindowColor();
    return record->m_backColors[static_cast<size_t>(column)];
}

QRect CColorListCtrl::GetRowRect(int row, bool outer) const
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return {};
    // Only the vertical position comes from the item. Left edge and width come from the header, so
    // the rectangle spans all columns and follows horizontal scrolling: scrolled by 30 pixels, it
    // starts at -30.
    const QRect first = visualItemRect(item);
    QRect rect(header()->sectionViewportPosition(0), first.top(), header()->length(), first.height());
    // The inner form loses one pixel on each side: 100 by 20 at (0, 0) becomes 98 by 18 at (1, 1).
    return outer ? rect : rect.adjusted(1, 1, -1, -1);
}

QRect CColorListCtrl::GetLabelRect(int row, bool outer) const
{
    // The label area is the whole row, not just its first column.
    return GetRowRect(row, outer);
}

QRect CColorListCtrl::GetCellRect(int row, int column, bool outer) const
{
    const QRect rowRect = GetRowRect(row, true);
    if (rowRect.isNull())
        return {};
    // The start already includes the scroll offset. With widths 80 and 40 and no scrolling, column
    // 1 starts at 80 and is 40 wide.
    int left = rowRect.left();
    for (int c = 0; c < column; ++c)
        left += columnWidth(c);
    QRect rect(left, rowRect.top(), columnWidth(column), rowRect.height());
    return outer ? rect : rect.adjusted(1, 1, -1, -1);
}

void CColorListCtrl::InvalidateRow(int row, bool)
{
    // Qt always repaints the background of an invalidated area, so erasing needs nothing more.
    const QRect rect = GetRowRect(row, true);
    if (!rect.isNull())
        viewport()->update(rect);
}

bool CColorListCtrl::SelectRow(int row, bool select)
{
    if (row == -1)
        return false;
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return false;
    InvalidateRow(row, true);
    // Selecting clears the previous selection as well. Deselecting leaves the current index in
    // place, so in a focused list the row still gets the Focus look. Either change can reach
    // onRowChanged through itemSelectionChanged.
    const QModelIndex index = indexFromItem(item);
    // A selected row also takes the focus, so the keyboard goes on from the row the owner chose.
    if (select)
        selectionModel()->setCurrentIndex(index,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    InvalidateRow(row, false);
    return true;
}

void CColorListCtrl::EnsureVisible(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        scrollToItem(item);
}

void CColorListCtrl::RepaintSelection()
{
    // The current row and the selected row can differ after a deselection, and drawRow treats both
    // specially, so the region covers both. repaint() paints at once, unlike the update() in
    // InvalidateRow.
    QRegion region;
    if (currentIndex().isValid())
        region += GetRowRect(currentIndex().row(), true);
    for (QTreeWidgetItem* item : selectedItems())
        region += GetRowRect(indexOfTopLevelItem(item), true);
    if (!region.isEmpty())
        viewport()->repaint(region);
}

int CColorListCtrl::GetItemCount() const
{
    return topLevelItemCount();
}

int CColorListCtrl::GetColumnCount() const
{
    return m_columnCount;
}

QString CColorListCtrl::GetItemText(int row, int column) const
{
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CColorListCtrl::SetItemText(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, text);
}

void CColorListCtrl::SetColumnTitle(int column, const QString& title)
{
    if (column >= 0 && column < m_columnCount)
        headerItem()->setText(column, title);
}

int CColorListCtrl::GetSelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

// Expects viewport coordinates. Outside the cells both row and column are -1; `column` may be null
// when only the row matters.
int CColorListCtrl::HitTest(const QPoint& viewportPos, int* column) const
{
    const QModelIndex index = indexAt(viewportPos);
    if (column)
        *column = index.isValid() ? index.column() : -1;
    return index.isValid() ? index.row() : -1;
}

// Paints the complete row without calling the base class, so item delegates and the style's own
// selection drawing play no part here.
void CColorListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Tells resizeEvent that rows have been painted and a full redraw is worthwhile.
    m_drawn = true;
    const int row = index.row();
    const CColorListItemData* record = GetRowData(row);
    if (!record)
        return;
    const QTreeWidgetItem* item = topLevelItem(row);

    const bool highlighted = selectionModel()->isRowSelected(row, index.parent());
    const bool focused = hasFocus();
    const bool hasFocusState = currentIndex().isValid() && currentIndex().row() == row;
    RowLook look = RowLook::Plain;
    // Focus is tested before the highlight, so the current row of a focused list gets the Focus
    // look even when it is not selected. Without focus only the selection counts.
    if (!focused)
        look = highlighted ? RowLook::Inactive : RowLook::Plain;
    else if (hasFocusState)
        look = RowLook::Focus;
    else if (highlighted)
        look = RowLook::Selected;

    const QPalette& pal = palette();
    const QColor activeCaption = pal.color(QPalette::Active, QPalette::Highlight);
    QColor inactiveCaption = pal.color(QPalette::Inactive, QPalette::Highlight);
    // Many styles give both groups one highlight; an unfocused selection must still look unfocused.
    if (inactiveCaption == activeCaption) {
        // Halfway between highlight and background, per channel: 0 and 255 give 127.
        const QColor base = pal.color(QPalette::Active, QPalette::Base);
        inactiveCaption =
            QColor((activeCaption.red() + base.red()) / 2, (activeCaption.green() + base.green()) / 2,
                   (activeCaption.blue() + base.blue()) / 2);
    }

    const QRect rowRect = GetRowRect(row, true);
    const bool hasColorCell = m_columnCount > kColorColumn;
    // A record shorter than the list falls back to the normal background instead of being read
    // past its end.
    auto cellColor = [&](int column) {
        return QColor(column < record->m_columnCount ? record->m_backColors[static_cast<size_t>(column)]
                                                     : SystemWindowColor());
    };
    // Called after the row highlight is filled in, so the colour cell lies on top and stays
    // visible.
    auto paintColorCell = [&] {
        if (hasColorCell)
            painter->fillRect(GetCellRect(row, kColorColumn, true), record->m_columnCount > kColorColumn
                                                                        ? cellColor(kColorColumn)
                                                                        : QColor(SystemWindowColor()));
    };
    auto drawText = [&](int column, const QRect& rect) {
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item->text(column));
    };

    // Pen and brush change below, and the same painter goes on to the next row, so its state is
    // restored at the end.
    painter->save();
    switch (look) {
    case RowLook::Focus: {
        painter->fillRect(rowRect, activeCaption);
        QStyleOptionFocusRect focusOption;
        focusOption.initFrom(this);
        focusOption.rect = rowRect;
        focusOption.backgroundColor = activeCaption;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focusOption, painter, this);
        paintColorCell();
        painter->setPen(pal.color(QPalette::HighlightedText));
        for (int column = 0; column < m_columnCount; ++column) {
            if (column == kColorColumn) {
                paintColorCell();
                drawText(column, GetCellRect(row, column, true));
            } else {
                drawText(column, GetCellRect(row, column, false));
            }
        }
        break;
    }
    case RowLook::Selected:
        // This is the one highlighted look that covers the colour cell too.
        painter->fillRect(rowRect, activeCaption);
        painter->setPen(pal.color(QPalette::HighlightedText));
        for (int column = 0; column < m_columnCount; ++column)
            drawText(column, GetCellRect(row, column, false));
        break;
    case RowLook::Plain:
        for (int column = 0; column < m_columnCount; ++column) {
            // The fill takes the outer rectangle so neighbouring cells meet without a gap, while
            // the text keeps one pixel of distance from the edges.
            painter->fillRect(GetCellRect(row, column, true), cellColor(column));
            painter->setPen(QColor(column < record->m_columnCount
                                       ? record->m_textColors[static_cast<size_t>(column)]
                                       : SystemWindowTextColor()));
            drawText(column, GetCellRect(row, column, false));
        }
        break;
    case RowLook::Inactive:
        painter->fillRect(rowRect, inactiveCaption);
        painter->setPen(QPen(inactiveCaption, 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // An outline drawn with a thin pen reaches one pixel beyond its rectangle on the right and
        // bottom. For a row 100 wide, the correction keeps it on pixels 0 to 99.
        painter->drawRect(rowRect.adjusted(0, 0, -1, -1));
        paintColorCell();
        painter->setPen(pal.color(QPalette::Text));
        for (int column = 0; column < m_columnCount; ++column)
            drawText(column, GetCellRect(row, column, false));
        break;
    }
    painter->restore();
}

void CColorListCtrl::paintEvent(QPaintEvent* event)
{
    // The rows come first so that the separators lie over them.
    QTreeWidget::paintEvent(event);

    // Dotted column separators over the rows and the empty area below them.
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    const int right = viewport()->width();
    // Begins left of the viewport when the list is scrolled. With widths 80 and 40 scrolled by 30,
    // x becomes 50 and then 90, and the lines stand at 49 and 89, the last pixel of each column.
    int x = -horizontalScrollBar()->value();
    for (int visual = 0; visual < header()->count(); ++visual) {
        x += header()->sectionSize(header()->logicalIndex(visual));
        if (x >= right)
            break;
        painter.drawLine(x - 1, 0, x - 1, viewport()->height() - 1);
    }
}

void CColorListCtrl::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    if (m_drawn)
        RedrawAll();
}

void CColorListCtrl::RedrawAll()
{
    // The viewport and the header's viewport are widgets of their own, so each is asked to repaint
    // as well.
    update();
    viewport()->update();
    header()->viewport()->update();
}

void CColorListCtrl::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    // drawRow asks hasFocus(), so the affected rows must be painted again to change from Inactive
    // to Focus.
    RepaintSelection();
}

void CColorListCtrl::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    // Focus moving into a child of the list (an editor) keeps the rows as they are.
    QWidget* next = QApplication::focusWidget();
    if (!next || !isAncestorOf(next))
        RepaintSelection();
}

void CColorListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first, so any selection change caused by the press has happened before
    // onRightClick is called. A press on the empty area reports row and column -1, and the
    // position is passed on in global coordinates.
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton && onRightClick) {
        int column = -1;
        const int row = HitTest(event->position().toPoint(), &column);
        onRightClick(row, column, event->globalPosition().toPoint());
    }
}
