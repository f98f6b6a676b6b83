// The tiled style paints tool bars (horizontal and vertical, with handles, separators and an
// extension button) and headers (with a sort indicator) to the same pixels as the style it wraps.

#include <BandedPaintStyle.h>

#include <TestApplication.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A main window with a long horizontal tool bar, a vertical one too short for its buttons and
/// a sorted three-column list, drawn with `style`.
QImage Drawn(QStyle* style)
{
    QMainWindow window;
    window.resize(900, 420);
    QPixmap icon(16, 16);
    icon.fill(QColor(40, 120, 200));
    for (Qt::ToolBarArea area : {Qt::TopToolBarArea, Qt::LeftToolBarArea}) {
        auto* bar = new QToolBar(&window);
        for (int i = 0; i < 24; ++i) {
            bar->addAction(QIcon(icon), QStringLiteral("command %1").arg(i));
            if (i % 5 == 4)
                bar->addSeparator();
        }
        window.addToolBar(area, bar);
    }
    auto* list = new QTreeWidget(&window);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Pen")});
    list->setSortingEnabled(true);
    list->sortByColumn(1, Qt::DescendingOrder);
    window.setCentralWidget(list);
    window.setStyle(style);
    for (QWidget* w : window.findChildren<QWidget*>())
        w->setStyle(style);
    window.show();
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    window.render(&image);
    return image;
}

TEST(BandedPaintStyle, ToolBarsAndHeadersKeepTheirPixels)
{
    EnsureApplication();
    CBandedPaintStyle tiled;
    const QImage plain = Drawn(tiled.baseStyle());
    const QImage inTiles = Drawn(&tiled);
    ASSERT_EQ(plain.size(), inTiles.size());
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            differing += plain.pixel(x, y) != inTiles.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The window has tall and wide bars, so the tiles were in use.
    EXPECT_GT(plain.height(), 4 * CBandedPaintStyle::kTileSide);
}

} // namespace
