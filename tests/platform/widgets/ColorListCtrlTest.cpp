// The colour list: column set-up, rows and their colour records, notifications, and how rows are painted.

#include <ColorListCtrl.h>

#include <TestApplication.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The background a new cell starts with, and so the colour expected wherever no pen colour was
// set.
QRgb WindowColor()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Base).rgb();
}

// The middle text stays empty because that column shows only a colour. Three texts match the three
// columns of the pen list.
QStringList Texts(const QString& pen)
{
    return {pen, QString(), QStringLiteral("on")};
}

// A three-column pen list, 220 pixels wide, with pens 0..count-1.
void FillPenList(CColorListCtrl& list, int count)
{
    // The size must be set first, since the column widths are worked out from it at the call: 220
    // less 20 leaves 200, shared as 80, 60 and 60.
    list.resize(220, 200);
    const QStringList titles{QStringLiteral("Pen"), QStringLiteral("Colour"), QStringLiteral("On/off")};
    const std::vector<unsigned char> percents{40, 30, 30};
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(list.SetColumns(&titles, &percents), 0);
    for (int pen = 0; pen < count; ++pen) {
        const QStringList texts = Texts(QString::number(pen));
        list.InsertRow(&texts, -1);
    }
}

TEST(ColorListCtrl, SetColumnsChecksItsArguments)
{
    EnsureApplication();
    const QStringList two{QStringLiteral("a"), QStringLiteral("b")};
    const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const std::vector<unsigned char> fortyFifty{40, 50};
    const std::vector<unsigned char> fortySixty{40, 60};
    const std::vector<unsigned char> hundred{100};
    struct Case
    {
        const QStringList* titles;
        const std::vector<unsigned char>* percents;
        // 1 is a null argument, 2 a number of titles other than the list's columns, 3 a number of
        // percents that does not match, 4 a sum other than 100. The last row adds up to 90.
        int expected;
    };
    const Case cases[] = {
        {nullptr, &fortySixty, 1}, {&two, nullptr, 1},     {&three, &fortySixty, 2},
        {&two, &hundred, 3},       {&two, &fortyFifty, 4},
    };
    for (const Case& c : cases) {
        CColorListCtrl list(2);
        list.resize(220, 100);
        // A marker width that the shares could not produce, as 40 percent of 200 is 80; it shows
        // whether a refused call touched the columns.
        list.setColumnWidth(0, 33);
        EXPECT_EQ(list.SetColumns(c.titles, c.percents), c.expected);
        EXPECT_EQ(list.columnWidth(0), 33) << "a refused set-up leaves the columns alone";
        EXPECT_TRUE(list.headerItem()->text(0).isEmpty());
    }

    CColorListCtrl empty(0);
    const QStringList none;
    const std::vector<unsigned char> noPercents;
    // Nothing is missing or mismatched here, but no percents add up to 0, so the sum check refuses
    // it.
    EXPECT_EQ(empty.SetColumns(&none, &noPercents), 4);
}

TEST(ColorListCtrl, ColumnWidthsShareTheWidthLessTwentyPixels)
{
    EnsureApplication();
    CColorListCtrl list(2);
    list.resize(220, 100);
    const QStringList titles{QStringLiteral("Pen"), QStringLiteral("Colour")};
    const std::vector<unsigned char> percents{40, 60};
    ASSERT_EQ(list.SetColumns(&titles, &percents), 0);
    EXPECT_EQ(list.columnWidth(0), 80);
    EXPECT_EQ(list.columnWidth(1), 120);
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("Colour"));

    CColorListCtrl odd(3);
    odd.resize(123, 100); // 103 pixels to share: 34.99 and 30.9 truncate
    const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const std::vector<unsigned char> split{34, 30, 36};
    ASSERT_EQ(odd.SetColumns(&three, &split), 0);
    // Of 103 pixels, 34 percent is 35.02, 30 percent 30.9 and 36 percent 37.08. Dropping the
    // fractions gives 35, 30 and 37, and the one pixel left over goes to no column.
    EXPECT_EQ(odd.columnWidth(0), 35);
    EXPECT_EQ(odd.columnWidth(1), 30);
    EXPECT_EQ(odd.columnWidth(2), 37);

    const QStringList texts{QStringLiteral("0"), QString()};
    list.InsertRow(&texts, 0);
    const QRect row = list.GetRowRect(0, true);
    // With true the rectangle is the full cell, starting after the 80 pixels of column 0. With
    // false it is drawn in by one pixel on each side, so 120 wide becomes 118.
    EXPECT_EQ(list.GetCellRect(0, 1, true), QRect(row.left() + 80, row.top(), 120, row.height()));
    EXPECT_EQ(list.GetCellRect(0, 1, false), QRect(row.left() + 81, row.top() + 1, 118, row.height() - 2));
    EXPECT_EQ(list.GetRowRect(0, false), row.adjusted(1, 1, -1, -1));
    // Row 1 does not exist, which gives a null rectangle.
    EXPECT_TRUE(list.GetRowRect(1, true).isNull());
}

TEST(ColorListCtrl, InsertRowPlacesOrAppendsAndRefusesWrongTexts)
{
    EnsureApplication();
    CColorListCtrl list(3);
    FillPenList(list, 2); // rows "0", "1"
    struct Case
    {
        int index;
        int expectedRow;
    };
    // The cases run in order on one growing list. It starts with 2 rows, so -1 appends as row 2
    // and 99, past the end, as row 3; 0 and 2 insert in place. By then there are 6 rows, so 5
    // lands before the last one.
    const Case cases[] = {{-1, 2}, {99, 3}, {0, 0}, {2, 2}, {5, 5}};
    for (const Case& c : cases) {
        const QStringList texts = Texts(QStringLiteral("at %1").arg(c.index));
        EXPECT_EQ(list.InsertRow(&texts, c.index), c.expectedRow) << c.index;
        EXPECT_EQ(list.GetItemText(c.expectedRow, 0), texts[0]);
        EXPECT_EQ(list.GetItemText(c.expectedRow, 2), QStringLiteral("on"));
        ASSERT_NE(list.GetRowData(c.expectedRow), nullptr);
        // Inserting a row also creates its colour record, sized to the list's columns.
        EXPECT_EQ(list.GetRowData(c.expectedRow)->m_columnCount, 3);
    }
    EXPECT_EQ(list.GetItemCount(), 7);

    const QStringList two{QStringLiteral("x"), QStringLiteral("y")};
    // Two texts for three columns, or none at all, are refused before anything is inserted.
    EXPECT_EQ(list.InsertRow(&two, 0), -1);
    EXPECT_EQ(list.InsertRow(nullptr, 0), -1);
    EXPECT_EQ(list.GetItemCount(), 7);
}

TEST(ColorListCtrl, CellColoursFollowTheRowRecord)
{
    EnsureApplication();
    CColorListCtrl list(2);
    const QStringList texts{QStringLiteral("0"), QString()};
    list.InsertRow(&texts, -1);
    list.InsertRow(&texts, -1);

    EXPECT_EQ(list.GetCellColor(0, 1), WindowColor());
    EXPECT_EQ(list.GetRowData(0)->m_textColors[1],
              QGuiApplication::palette().color(QPalette::Active, QPalette::Text).rgb());
    EXPECT_TRUE(list.SetCellColor(qRgb(255, 0, 0), 0, 1));
    EXPECT_EQ(list.GetCellColor(0, 1), qRgb(255, 0, 0));
    // A column outside the record reads as the window colour, whereas a row without a record, or
    // no row at all, reads as 0.
    EXPECT_EQ(list.GetCellColor(0, 5), WindowColor());

    for (int column : {2, 5, -1}) {
        EXPECT_FALSE(list.SetCellColor(qRgb(0, 255, 0), 0, column)) << column;
    }
    // The refused writes neither changed a colour nor made the record longer.
    EXPECT_EQ(list.GetRowData(0)->m_backColors, (std::vector<QRgb>{WindowColor(), qRgb(255, 0, 0)}));

    // Null takes the record away but leaves the row, which then has nowhere to store a colour.
    ASSERT_TRUE(list.SetRowData(1, nullptr));
    EXPECT_EQ(list.GetCellColor(1, 0), 0u);
    EXPECT_FALSE(list.SetCellColor(qRgb(0, 255, 0), 1, 0));
    EXPECT_FALSE(list.SetCellColor(qRgb(0, 255, 0), 7, 0));
    EXPECT_EQ(list.GetCellColor(7, 0), 0u);
}

class CCountedRecord : public CColorListItemData
{
public:
    CCountedRecord(int columns, int* destroyed) : CColorListItemData(columns), m_destroyed(destroyed) {}
    // The list holds records through the base type, so this runs only because the base destructor
    // is virtual. The counter must outlive the list.
    ~CCountedRecord() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST(ColorListCtrl, DeletingRowsOrTheListFreesTheirRecords)
{
    EnsureApplication();
    int destroyed = 0;
    // Created on the heap so that the test decides when the list is destroyed.
    auto* list = new CColorListCtrl(3);
    FillPenList(*list, 5);
    // The list takes ownership, and the plain records made on insertion are replaced by counted
    // ones.
    for (int row = 0; row < 5; ++row)
        list->SetRowData(row, std::make_unique<CCountedRecord>(3, &destroyed));

    EXPECT_FALSE(list->DeleteRow(5));
    EXPECT_FALSE(list->DeleteRow(-1));
    EXPECT_TRUE(list->DeleteRow(1));
    EXPECT_EQ(destroyed, 1);
    // The rows below move up, so pen 2 is now in row 1.
    EXPECT_EQ(list->GetItemText(1, 0), QStringLiteral("2"));

    list->SetRowData(0, nullptr); // a row without record is deleted all the same
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(list->DeleteAllRows());
    EXPECT_EQ(list->GetItemCount(), 0);
    // One record went with the deleted row, one when it was replaced by null, and three with the
    // remaining rows.
    EXPECT_EQ(destroyed, 5);

    FillPenList(*list, 2);
    for (int row = 0; row < 2; ++row)
        list->SetRowData(row, std::make_unique<CCountedRecord>(3, &destroyed));
    delete list;
    // The two records of the refilled list are freed by its destructor, which makes 5 + 2.
    EXPECT_EQ(destroyed, 7);
}

TEST(ColorListCtrl, ReportsClicksSelectionAndRightClicksWithRowAndColumn)
{
    EnsureApplication();
    CColorListCtrl list(3);
    FillPenList(list, 4);
    list.show();
    // One log for all four callbacks, so their order is checked as well as their content.
    std::vector<QString> log;
    list.onClick = [&](int row, int column) {
        log.push_back(QStringLiteral("click %1,%2").arg(row).arg(column));
    };
    list.onDoubleClick = [&](int row, int column) {
        log.push_back(QStringLiteral("double %1,%2").arg(row).arg(column));
    };
    list.onRowChanged = [&](int row) { log.push_back(QStringLiteral("row %1").arg(row)); };
    list.onRightClick = [&](int row, int column, const QPoint&) {
        log.push_back(QStringLiteral("right %1,%2").arg(row).arg(column));
    };

    const QPoint onOff = list.GetCellRect(2, 2, false).center();
    // The press selects the row before the click is reported, hence "row 2" ahead of "click 2,2".
    // The double click then adds a single "double" entry and no further click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onOff);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onOff);
    list.SelectRow(2, true); // already the selected row: no change to report
    // A right click also moves the selection first, so "row 0" comes before "right 0,1", and no
    // plain click is reported.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.GetCellRect(0, 1, false).center());
    list.SelectRow(3, true);

    const std::vector<QString> expected{
        QStringLiteral("row 2"), QStringLiteral("click 2,2"), QStringLiteral("double 2,2"),
        QStringLiteral("row 0"), QStringLiteral("right 0,1"), QStringLiteral("row 3"),
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(list.GetSelectedRow(), 3);
    int column = 0;
    // An x of 5 lies within the first column, which is 80 pixels wide.
    EXPECT_EQ(list.HitTest(QPoint(5, list.GetRowRect(1, true).center().y()), &column), 1);
    EXPECT_EQ(column, 0);

    // Deselecting the only selected row leaves none, reported as -1.
    EXPECT_TRUE(list.SelectRow(3, false));
    EXPECT_EQ(list.GetSelectedRow(), -1);
    EXPECT_FALSE(list.SelectRow(-1, true));
    EXPECT_FALSE(list.SelectRow(4, true));
}

// Colour list whose pixels are read back from a grab of its rows.
class ColorListLooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        m_list = std::make_unique<CColorListCtrl>(3);
        // A child of the list, so the list deletes it and the plain pointer needs no cleanup.
        m_other = new QWidget(m_list.get()); // takes the focus away from the rows
        FillPenList(*m_list, 3);
        // Rows 0 and 1 get the pen colour; row 2 keeps the window colour for comparison.
        m_list->SetCellColor(kPenColor, 0, 1);
        m_list->SetCellColor(kPenColor, 1, 1);
        m_list->show();
        m_other->show();
        m_list->activateWindow();
        // Focus, and with it the highlight colour, depends on an active window. If this fails, the
        // test body does not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_list.get()));
    }

    // Samples close to the right edge at mid-height, clear of the text on the left and of the
    // separator in the last pixel column. Each call grabs afresh, so it sees the current selection
    // and focus. Cell coordinates serve as image coordinates, which needs a device pixel ratio of
    // 1.
    QColor Pixel(int row, int column)
    {
        const QImage image = m_list->viewport()->grab().toImage();
        const QRect cell = m_list->GetCellRect(row, column, true);
        return image.pixelColor(cell.right() - 4, cell.center().y());
    }
    QColor Highlight(QPalette::ColorGroup group) const
    {
        return m_list->palette().color(group, QPalette::Highlight);
    }

    static constexpr QRgb kPenColor = qRgb(200, 30, 40);
    std::unique_ptr<CColorListCtrl> m_list;
    QWidget* m_other = nullptr;
};

TEST_F(ColorListLooks, SelectedPenKeepsShowingItsColourWithAndWithoutFocus)
{
    m_list->SelectRow(1, true);
    m_list->setFocus();
    ASSERT_TRUE(m_list->hasFocus());
    EXPECT_EQ(Pixel(1, 0), Highlight(QPalette::Active)) << "focused row in the active caption colour";
    EXPECT_EQ(Pixel(1, 1), QColor(kPenColor));
    EXPECT_EQ(Pixel(0, 1), QColor(kPenColor)) << "plain row shows its cells";
    EXPECT_EQ(Pixel(0, 0), QColor(WindowColor()));

    // The focus moves to a child, so the window stays active and only the list's own focus
    // changes.
    m_other->setFocus();
    ASSERT_FALSE(m_list->hasFocus());
    // Taken from the picture because the exact shade is not fixed here. It must differ from both
    // the active highlight and the window colour, and column 2 must match it.
    const QColor inactive = Pixel(1, 0);
    EXPECT_NE(inactive, Highlight(QPalette::Active)) << "an unfocused selection looks unfocused";
    EXPECT_NE(inactive, QColor(WindowColor()));
    EXPECT_EQ(Pixel(1, 1), QColor(kPenColor));
    EXPECT_EQ(Pixel(1, 2), inactive);
    EXPECT_EQ(Pixel(2, 0), QColor(WindowColor()));
}

TEST_F(ColorListLooks, SelectedRowWithoutTheFocusRowCoversItsColourCell)
{
    m_list->SelectRow(1, true);
    // NoUpdate moves the current row to 2 while the selection stays on row 1, which separates the
    // two states that normally go together.
    m_list->selectionModel()->setCurrentIndex(m_list->model()->index(2, 0), QItemSelectionModel::NoUpdate);
    m_list->setFocus();
    EXPECT_EQ(Pixel(1, 0), Highlight(QPalette::Active));
    // A selected row that is not the focus row is highlighted right across, pen colour included.
    EXPECT_EQ(Pixel(1, 1), Highlight(QPalette::Active));
    EXPECT_EQ(Pixel(2, 1), QColor(WindowColor())) << "the focus row shows its own cell colour";
    // The focus row is highlighted although it is not selected; only its colour cell is left out.
    EXPECT_EQ(Pixel(2, 0), Highlight(QPalette::Active));
}

TEST_F(ColorListLooks, DottedSeparatorsEndEachColumn)
{
    m_list->SelectRow(1, true);
    m_list->setFocus();
    const QImage image = m_list->viewport()->grab().toImage();
    const QRect row = m_list->GetRowRect(1, true);
    // Row 1 is selected, so its separators take the colour of highlighted text.
    const QColor separator = m_list->palette().color(QPalette::HighlightedText);
    // Counts separator pixels down one pixel column, leaving out the two pixel rows at the top and
    // at the bottom of the row.
    auto dots = [&](int x) {
        int count = 0;
        for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
            count += image.pixelColor(x, y) == separator;
        return count;
    };
    // The third column's left edge is its own first pixel, so one less is the last pixel of the
    // second.
    const int lastOfSecondColumn = m_list->GetCellRect(1, 2, true).left() - 1;
    EXPECT_GT(dots(lastOfSecondColumn), 2);
    EXPECT_LT(dots(lastOfSecondColumn), row.height() - 3) << "dotted, not solid";
    // The separator is a single pixel wide, so the column beside it has no dots.
    EXPECT_EQ(dots(lastOfSecondColumn - 1), 0);
}

class CRedrawCountingList : public CColorListCtrl
{
public:
    CRedrawCountingList() : CColorListCtrl(3) {}
    int m_redraws = 0;

protected:
    // Counts and then passes the call on, so the list still repaints as usual.
    void RedrawAll() override
    {
        ++m_redraws;
        CColorListCtrl::RedrawAll();
    }
};

TEST(ColorListCtrl, ResizeRepaintsTheWholeListOnlyOnceARowWasDrawn)
{
    EnsureApplication();
    CRedrawCountingList list;
    list.resize(300, 200);
    list.show();
    // A grab paints at once, without waiting for the event loop, so the drawn state is settled
    // before the resize.
    list.viewport()->grab(); // no rows: nothing is drawn
    list.resize(310, 200);
    // Lets delayed events arrive first; otherwise a late repaint could slip past the zero expected
    // below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(list.IsDrawn());
    EXPECT_EQ(list.m_redraws, 0);

    const QStringList texts = Texts(QStringLiteral("0"));
    list.InsertRow(&texts, 0);
    list.viewport()->grab();
    EXPECT_TRUE(list.IsDrawn());
    list.resize(320, 200);
    list.resize(330, 210);
    // Once a row has been drawn, each of the two resizes asks for one full repaint, without the
    // event loop running in between.
    EXPECT_EQ(list.m_redraws, 2);
}

} // namespace
