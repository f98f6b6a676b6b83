#pragma once

#include <QRect>
#include <QRgb>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

/// The colours of one row of a CColorListCtrl, one entry per column. The list owns one record per
/// row and destroys it with the row.
class CColorListItemData
{
public:
    explicit CColorListItemData(int columnCount);
    virtual ~CColorListItemData();

    std::vector<QRgb> m_backColors; ///< cell backgrounds, the window colour initially
    std::vector<QRgb> m_textColors; ///< cell texts, the window-text colour
    int m_columnCount;              ///< length of both arrays
};

/// A report list whose cells carry their own background colours. Column 1 is the colour column:
/// it keeps showing the cell colour in a highlighted row, so a pen list shows the pen colour of
/// the selected pen too. Single selection, the selection always shown. UI thread only.
class CColorListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CColorListCtrl(int columnCount, QWidget* parent = nullptr);
    ~CColorListCtrl() override;

    /// 0 done; 1 an argument is null; 2 titles differ from the column count; 3 percentages differ
    /// from the titles; 4 no columns or percentages not adding up to 100.
    int SetColumns(const QStringList* titles, const std::vector<unsigned char>* widthPercents);
    /// The new row's index, or -1 when the texts do not match the columns. A negative index or
    /// one past the end appends.
    int InsertRow(const QStringList* texts, int index);
    bool DeleteRow(int row);
    bool DeleteAllRows();

    CColorListItemData* GetRowData(int row) const;
    /// Replaces the row's record (null leaves the row without one); false for a row that does not exist.
    bool SetRowData(int row, std::unique_ptr<CColorListItemData> record);

    bool SetCellColor(QRgb colour, int row, int column);
    QRgb GetCellColor(int row, int column) const;

    /// Rectangles in viewport coordinates; without outer shrunk by one pixel on every side.
    QRect GetRowRect(int row, bool outer) const;
    QRect GetLabelRect(int row, bool outer) const;
    QRect GetCellRect(int row, int column, bool outer) const;

    void InvalidateRow(int row, bool erase);
    bool SelectRow(int row, bool select);
    /// Scrolls the row into view (also while the list is hidden, for when it shows).
    void EnsureVisible(int row);
    void RepaintSelection();

    int GetItemCount() const;
    int GetColumnCount() const;
    QString GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);
    void SetColumnTitle(int column, const QString& title);
    int GetSelectedRow() const;
    /// The row under a viewport point, or -1; column gets the column there (-1 when none).
    int HitTest(const QPoint& viewportPos, int* column) const;

    /// True once a row has been drawn; from then on every resize repaints the whole list.
    bool IsDrawn() const { return m_drawn; }

    // Notifications, set by the owner, called on the UI thread.
    std::function<void(int row, int column)> onClick, onDoubleClick;
    std::function<void(int row)> onRowChanged; ///< a new row became selected
    std::function<void(int row, int column, const QPoint& globalPos)> onRightClick;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    /// Repaints the list with its header; the resize rule calls it.
    virtual void RedrawAll();

private:
    int m_columnCount;
    mutable bool m_drawn = false;
    int m_lastSelectedRow = -1;
};
