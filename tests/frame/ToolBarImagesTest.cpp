// Every tool-bar button shows an image of its own, at 16 and 24 pixels, on screen and in each look.
#include <AppFixture.h>

#include <frame/ImageToolBar.h>
#include <frame/MainFrame.h>
#include <resources/FrameIds.h>
#include <resources/ToolBarIcons.h>
#include <resources/ToolBars.h>

#include <MDIChildWnd.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>
#include <map>

namespace {

using ToolBarImagesTest = AppFixture;

/// The bar's buttons that carry a command, with their actions.
std::vector<std::pair<unsigned, QAction*>> Buttons(CMainFrame* main, unsigned barId)
{
    std::vector<std::pair<unsigned, QAction*>> out;
    QWidget* w = main->GetControlBar(barId);
    // The control bar may be a tool bar itself or a widget that holds one, so the cast is tried
    // first and the children are searched next. An unknown bar gives an empty list.
    auto* bar = qobject_cast<QToolBar*>(w);
    if (!bar && w)
        bar = w->findChild<QToolBar*>();
    if (!bar)
        return out;
    // Separators and actions without a command give 0 for the property and are left out, so
    // positions in the result count real buttons only.
    for (QAction* a : bar->actions())
        if (const unsigned id = a->property("commandId").toUInt())
            out.emplace_back(id, a);
    return out;
}

// Counts pixels with alpha above 128, so faint anti-aliased edges do not help an almost empty
// image over a threshold.
int OpaquePixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            n += qAlpha(argb.pixel(x, y)) > 128;
    return n;
}

// Turns an image into a key that can be compared and used in a map. Converting to ARGB32 first
// makes the bytes independent of the source format, and the byte array takes its own copy, so it
// outlives the converted image.
QByteArray Bytes(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char*>(argb.constBits()), static_cast<int>(argb.sizeInBytes()));
}

/// Pixels of the grab that differ from its corner, the button's own background.
int DrawnPixels(const QImage& grab)
{
    const QRgb background = grab.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x)
            n += grab.pixel(x, y) != background;
    return n;
}

} // namespace

TEST_F(ToolBarImagesTest, EveryCommandHasItsOwnImageInEveryLookAndSize)
{
    ASSERT_TRUE(Start());
    // One map for each size, shared by all bars, so an image is also compared with those of other
    // bars. The stored command id names the twin when two are alike.
    std::map<QByteArray, unsigned> seen[2];
    int buttons = 0;
    for (const ToolBarDef& def : GetToolBarDefs()) {
        const auto list = Buttons(Main(), def.barId);
        // Zero entries in a definition are separators. The counts must agree, or the loop below
        // would pass while silently skipping a button.
        ASSERT_EQ(list.size(), static_cast<std::size_t>(std::count_if(def.buttons.begin(), def.buttons.end(),
                                                                      [](unsigned id) { return id != 0; })));
        for (const auto& [id, action] : list) {
            ++buttons;
            ASSERT_FALSE(ToolBarIconPath(id).isEmpty()) << id;
            const QIcon icon = action->icon();
            for (int s = 0; s < 2; ++s) {
                const int size = s == 0 ? 16 : 24;
                const QImage normal = icon.pixmap(size, QIcon::Normal).toImage();
                ASSERT_EQ(normal.size(), QSize(size, size)) << id; // drawn at this size, not scaled
                // Even the thinnest image (a line) covers a sixteenth of its square.
                EXPECT_GT(OpaquePixels(normal), size * size / 16) << id << " at " << size;
                // emplace inserts nothing when the key is already there: fresh is then false and
                // at points to the earlier command with the same pixels.
                const auto [at, fresh] = seen[s].emplace(Bytes(normal), id);
                EXPECT_TRUE(fresh) << id << " looks the same as " << at->second << " at " << size;
                if (!def.trueColour)
                    continue;
                const QImage disabled =
                    icon.pixmap(size, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
                bool grey = true;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        const QRgb p = disabled.pixel(x, y);
                        // Fully transparent pixels are passed over, since their colour is not
                        // seen. The others need equal red, green and blue.
                        grey = grey && (qAlpha(p) == 0 || (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)));
                    }
                EXPECT_TRUE(grey) << id << " disabled at " << size;
                EXPECT_NE(Bytes(icon.pixmap(size, QIcon::Active).toImage()), Bytes(normal)) << id;
            }
        }
    }
    // Guards against a run in which the loops found little or nothing to check.
    EXPECT_GE(buttons, 70);
}

TEST_F(ToolBarImagesTest, ButtonsShowTheirStripsAsDrawnAndFiltered)
{
    // Whether a start drew the looks or found them in the image cache, they are the same pixels.
    ASSERT_TRUE(Start());
    // Sends the expected image through a pixmap, as the icon's images were. Both sides then carry
    // the same rounding of half-transparent colours, without which a comparison byte by byte could
    // fail.
    const auto shown = [](const QImage& image) { return Bytes(QPixmap::fromImage(image).toImage()); };
    for (const ToolBarDef& def : GetToolBarDefs()) {
        if (!def.trueColour)
            continue;
        const auto list = Buttons(Main(), def.barId);
        for (int size : {16, 24}) {
            // The expected looks are made afresh from the definition's commands at the size under
            // test, then compared with what the running buttons hold.
            const CImageToolBar::Looks looks =
                CImageToolBar::MakeLooks(DrawToolBarStrip(def.buttons, size), kToolBarMaskColour & 0xFFFFFF);
            for (std::size_t i = 0; i < list.size(); ++i) {
                const QIcon icon = list[i].second->icon();
                // Neither the list nor the strip has a place for separators, so button i matches
                // square i: at size 24, button 3 starts at x = 72.
                const int x = static_cast<int>(i) * size;
                EXPECT_EQ(Bytes(icon.pixmap(size, QIcon::Normal).toImage()),
                          shown(looks.normal.copy(x, 0, size, size)))
                    << list[i].first << " at " << size;
                EXPECT_EQ(Bytes(icon.pixmap(size, QIcon::Active).toImage()),
                          shown(looks.hot.copy(x, 0, size, size)))
                    << list[i].first << " at " << size;
                EXPECT_EQ(Bytes(icon.pixmap(size, QIcon::Disabled).toImage()),
                          shown(looks.disabled.copy(x, 0, size, size)))
                    << list[i].first << " at " << size;
            }
        }
    }
}

TEST_F(ToolBarImagesTest, ButtonsOnScreenShowDistinctImages)
{
    ASSERT_TRUE(Start());
    // Optional output folder for pictures of the bars. When the variable is not set, getenv
    // returns null and nothing is saved.
    const char* dir = std::getenv("LUMORA_ICON_PNG");
    for (int size : {16, 24}) {
        std::map<QByteArray, unsigned> seen;
        for (const ToolBarDef& def : GetToolBarDefs()) {
            const auto list = Buttons(Main(), def.barId);
            if (list.empty())
                continue;
            // The bar is reached through the parent of its first action, which also works for a
            // bar that sits inside another widget.
            auto* bar = qobject_cast<QToolBar*>(list.front().second->parent());
            ASSERT_NE(bar, nullptr);
            // The icon size is set and the bar and button are resized before the grab, so that the
            // picture is taken at the size under test.
            bar->setIconSize(QSize(size, size));
            bar->adjustSize();
            for (const auto& [id, action] : list) {
                QWidget* button = bar->widgetForAction(action);
                ASSERT_NE(button, nullptr) << id;
                button->adjustSize();
                const QImage grab = button->grab().toImage();
                EXPECT_GT(DrawnPixels(grab), size * size / 16) << id << " at " << size;
                const auto [at, fresh] = seen.emplace(Bytes(grab), id);
                EXPECT_TRUE(fresh) << id << " shows the same as " << at->second << " at " << size;
            }
            // Saving does not create the folder, so it has to exist already. Bar 1002 at 16 pixels
            // becomes bar-1002-16.png.
            if (dir)
                bar->grab().save(QDir(QString::fromLocal8Bit(dir))
                                     .filePath(QStringLiteral("bar-%1-%2.png").arg(def.barId).arg(size)));
        }
    }
}

TEST_F(ToolBarImagesTest, WindowsCarryTheProgramAndDocumentIcons)
{
    ASSERT_TRUE(Start());
    const QImage program = ProgramIcon().pixmap(32).toImage();
    const QImage document = DocumentIcon().pixmap(32).toImage();
    // More than 512 of the 1024 pixels must be opaque for the program icon, and more than 256 for
    // the document icon.
    EXPECT_GT(OpaquePixels(program), 32 * 32 / 2);
    EXPECT_GT(OpaquePixels(document), 32 * 32 / 4);
    EXPECT_NE(Bytes(program), Bytes(document));
    // Equal bytes show that the window carries this very icon and not merely some icon. The child
    // window is held to the document icon in the same way.
    EXPECT_EQ(Bytes(Main()->windowIcon().pixmap(32).toImage()), Bytes(program));
    CMDIChildWnd* child = Main()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Bytes(child->windowIcon().pixmap(32).toImage()), Bytes(document));
}

TEST_F(ToolBarImagesTest, StripLeavesTheMaskWhereNothingIsDrawnAndNowhereElse)
{
    // A separator takes no place; a command without an image leaves its square empty.
    const QImage strip = DrawToolBarStrip({ID_FILE_NEW, 0, 1u, ID_DRAW_POINT}, 16);
    // Four entries, one of them a separator, leave three squares of 16, so the strip is 48 wide.
    ASSERT_EQ(strip.size(), QSize(48, 16));
    const QRgb mask = kToolBarMaskColour & 0xFFFFFF;
    int drawn[3] = {0, 0, 0};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x) {
            const QRgb p = strip.pixel(x, y);
            // Ties the two marks of an empty pixel together: alpha 0 must come with the mask
            // colour, and a drawn pixel must never have it, or masking by colour would punch a
            // hole in the image.
            if (qAlpha(p) == 0) {
                EXPECT_EQ(p & 0xFFFFFF, mask) << x << "," << y;
            } else {
                EXPECT_NE(p & 0xFFFFFF, mask) << x << "," << y;
                // The square is x / 16, so x = 40 counts for square 2, the point command.
                ++drawn[x / 16];
            }
        }
    EXPECT_GT(drawn[0], 16 * 16 / 8);
    // Command 1 has no image, yet its square is kept. Dropping it would shift the images of the
    // commands after it.
    EXPECT_EQ(drawn[1], 0);
    EXPECT_GT(drawn[2], 10);
}
