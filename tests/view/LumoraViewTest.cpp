// The editor view: coordinates in the three planes, zoom at the pointer and its limits,
// scrolling, which hints repaint what, routing of input to the current tool, XOR feedback in
// the back buffer and a rendered job checked at its pixels.
#include "ViewFixture.h"

#include <resources/Resource.h>

#include <LanguageText.h>
#include <VX_Line.h>

#include <QEvent>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>

#include <cmath>

namespace {

using Ev = QEvent;

class ViewTest : public ViewFixture
{
};

/// Whether `colour` lies within `radius` pixels of `p` (lines sit on a rounded pixel row).
bool ColourNear(const QImage& img, const QPoint& p, QRgb colour, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && img.pixel(q) == colour)
                return true;
        }
    return false;
}

struct PlaneCase
{
    int mode;
    VX_Point space;     ///< a point of the plane
    VX_Point projected; ///< its projection coordinates
};

TEST_F(ViewTest, CoordinatesRoundTripInTheThreePlanes)
{
    const PlaneCase cases[] = {
        {0, {12.5, -3.0, 0.0}, {12.5, -3.0, 0.0}},
        {1, {12.5, 0.0, 3.0}, {12.5, 3.0, 0.0}},
        {2, {0.0, -7.25, 40.0}, {-7.25, 40.0, 0.0}},
    };
    view->GetZoom().SetScale(8.0);
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.mode);
        view->GetZoom().SetViewMode(c.mode);
        const QPoint lp = view->WPtoLP_3D(c.space);
        EXPECT_EQ(lp, view->WPtoLP(c.projected));
        const VX_Point back = view->LPtoWP_3D(lp);
        // One pixel is 1/8 mm: the round trip lands within half of it.
        EXPECT_NEAR(back.x, c.space.x, 0.0625);
        EXPECT_NEAR(back.y, c.space.y, 0.0625);
        EXPECT_NEAR(back.z, c.space.z, 0.0625);
        const VX_Rect box = view->LPtoWPRect_3D(QRect(lp, QSize(16, 8)));
        const QRect again = view->WPtoLPRect_3D(box);
        EXPECT_NEAR(again.left(), lp.x(), 1);
        EXPECT_NEAR(again.width(), 16, 1);
        EXPECT_NEAR(again.height(), 8, 1);
    }
}

TEST_F(ViewTest, WheelZoomsAboutTheLastPointerPositionAndRedraws)
{
    const QPoint pointer(400, 300);
    SendMouse(Ev::MouseMove, pointer, Qt::NoButton, Qt::NoButton);
    const VX_Point under = view->LPtoWP(pointer);
    const double scale = view->GetZoom().GetScaleExact();
    const QImage before = view->GetBackBuffer();
    SendWheel(QPoint(50, 60), 120); // the wheel's own point is not the centre
    EXPECT_NEAR(view->GetZoom().GetScaleExact(), scale * CVXZoom::ZoomStep, 1e-9);
    const VX_Point after = view->LPtoWP(pointer);
    EXPECT_NEAR(after.x, under.x, 1e-9);
    EXPECT_NEAR(after.y, under.y, 1e-9);
    EXPECT_NE(view->GetBackBuffer(), before);
    SendWheel(QPoint(50, 60), -120);
    EXPECT_NEAR(view->GetZoom().GetScaleExact(), scale, 1e-9);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ViewTest, ZoomLimitsShowTheirMessagesAndStillRedraw)
{
    view->GetZoom().SetScale(CVXZoom::MaxScale);
    view->ZoomInAt();
    view->GetZoom().SetScale(CVXZoom::MinScale);
    view->ZoomOutAt();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], GetLanguageText(IDS_ZOOM_SMALLEST));
    EXPECT_EQ(boxes[1], GetLanguageText(IDS_ZOOM_LARGEST));
    EXPECT_EQ(boxes[1], QString::fromUtf8("已到达最大范围！"));
    EXPECT_FALSE(view->GetBackBuffer().isNull());
}

TEST_F(ViewTest, ScrollingMovesByPixelsAndPinsTheEnds)
{
    QScrollBar* h = nullptr;
    for (QScrollBar* b : view->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Horizontal)
            h = b;
    ASSERT_NE(h, nullptr);
    const int width = view->ClientRect().width();
    const double scale = view->GetZoom().GetScaleExact();
    const VX_Point c0 = view->GetZoom().GetCenter();
    EXPECT_GT(h->pageStep(), 0);

    view->OnHScroll(CVXZoom::LineRight);
    EXPECT_NEAR(view->GetZoom().GetCenter().x, c0.x + std::trunc(width * 0.05) / scale, 1e-9);
    EXPECT_EQ(h->value(), static_cast<int>(width * 10000 * 0.05));
    EXPECT_EQ(h->pageStep(), 0); // smallest thumb from the first scroll on

    view->OnVScroll(CVXZoom::PageRight); // a page down: the world moves up
    EXPECT_NEAR(view->GetZoom().GetCenter().y, c0.y - view->ClientRect().height() / scale, 1e-9);

    view->OnHScroll(CVXZoom::Left);
    EXPECT_NEAR(view->GetZoom().GetCenter().x, -10000 / scale, 1e-9);
    EXPECT_EQ(h->value(), h->minimum());
    view->OnHScroll(CVXZoom::LineLeft); // at the end the bar stays in range
    EXPECT_EQ(h->value(), h->minimum());
    view->OnHScroll(CVXZoom::Right);
    EXPECT_NEAR(view->GetZoom().GetCenter().x, 10000 / scale, 1e-9);
    EXPECT_EQ(h->value(), h->maximum());
    view->OnHScroll(CVXZoom::ThumbTrack, 2500000); // 250 pixels right of the origin
    EXPECT_NEAR(view->GetZoom().GetCenter().x, 250 / scale, 1e-9);
}

TEST_F(ViewTest, HintsRepaintWhatTheyConcern)
{
    RecordingTool* tool = PushRecordingTool();
    view->SetGuideLinesShown(0);
    doc->GetGuideLines().push_back(
        std::make_unique<GuideLine>(GuideLine{{10.0, -50.0, 0.0}, {10.0, 50.0, 0.0}}));
    view->RedrawView();
    const int resets = tool->resets;
    const VX_Rect area(0, 1, 0, 1);

    // 45, 2 and 7-10: the whole scene anew.
    int expected = resets;
    for (long hint : {45L, 2L, 7L, 8L, 9L, 10L}) {
        view->OnUpdate(nullptr, hint, &area);
        EXPECT_EQ(tool->resets, ++expected) << hint;
    }
    // Others: nothing at all.
    const QImage clean = view->GetBackBuffer().copy();
    for (long hint : {0L, 1L, 11L, 23L, 27L, 37L, 46L}) {
        view->OnUpdate(nullptr, hint, &area);
        EXPECT_EQ(tool->resets, expected) << hint;
        EXPECT_EQ(view->GetBackBuffer(), clean) << hint;
    }
    // 24/25: only the guide lines, drawn in copy mode even while they are hidden.
    const QPoint g = view->WPtoLP(VX_Point(10.0, 0.0));
    for (long hint : {24L, 25L}) {
        view->OnUpdate(nullptr, hint, nullptr);
        EXPECT_EQ(tool->resets, expected);
        EXPECT_TRUE(ColourNear(view->GetBackBuffer(), QPoint(g.x(), 200), qRgb(255, 0, 0), 3)) << hint;
        view->RedrawView();
        ++expected;
    }
    // 26, 28-36: only the new object, in its colour.
    VX_Line line(VX_Point(-20.0, 5.0), VX_Point(20.0, 5.0));
    line.SetLayer(3, qRgb(0, 160, 0));
    line.CalculateBorder();
    const QPoint mid = view->WPtoLP(VX_Point(0.0, 5.0));
    for (long hint : {26L, 28L, 31L, 33L, 36L}) {
        view->RedrawView();
        ++expected;
        EXPECT_FALSE(ColourNear(view->GetBackBuffer(), mid, qRgb(0, 160, 0)));
        view->OnUpdate(nullptr, hint, &line);
        EXPECT_EQ(tool->resets, expected) << hint;
        EXPECT_TRUE(ColourNear(view->GetBackBuffer(), mid, qRgb(0, 160, 0))) << hint;
    }
}

TEST_F(ViewTest, InputGoesToTheCurrentToolOfThisView)
{
    PushRecordingTool();
    SendMouse(Ev::MouseMove, {100, 120}, Qt::NoButton, Qt::NoButton);
    SendMouse(Ev::MouseButtonPress, {100, 120}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    SendMouse(Ev::MouseButtonRelease, {101, 121}, Qt::LeftButton, Qt::NoButton);
    SendMouse(Ev::MouseButtonDblClick, {101, 121}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(Ev::MouseButtonPress, {90, 80}, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
    SendMouse(Ev::MouseButtonRelease, {90, 80}, Qt::RightButton, Qt::NoButton);
    SendMouse(Ev::MouseButtonDblClick, {90, 80}, Qt::RightButton, Qt::RightButton); // reaches no tool
    // Without a main window the middle press starts no pan and reaches no tool.
    SendMouse(Ev::MouseButtonPress, {70, 60}, Qt::MiddleButton, Qt::MiddleButton);
    SendMouse(Ev::MouseButtonRelease, {70, 60}, Qt::MiddleButton, Qt::NoButton);
    SendWheel({70, 60}, 120); // the wheel zooms, it never reaches a tool
    SendKey(Ev::KeyPress, Qt::Key_Space);
    SendKey(Ev::KeyRelease, Qt::Key_Escape);
    SendKey(Ev::KeyPress, Qt::Key_Left); // arrows belong to the frame's nudge keys
    const std::vector<std::string> want = {
        "Move 100,120 0", "LDown 100,120 5", "LUp 101,121 0", "LDbl 101,121 1", "RDown 90,80 10",
        "RUp 90,80 0",    "MUp 70,60 0",     "KeyDown 32",    "KeyUp 27",
    };
    EXPECT_EQ(events, want);

    // A tool of another view receives nothing; in 3-D mode only keys reach the tool.
    events.clear();
    CLumoraView other;
    doc->PushAction(new RecordingTool(doc.get(), &other, &events));
    SendMouse(Ev::MouseButtonPress, {100, 120}, Qt::LeftButton, Qt::LeftButton);
    doc->PopAction();
    view->Set3DMode(1);
    SendMouse(Ev::MouseButtonPress, {100, 120}, Qt::LeftButton, Qt::LeftButton);
    SendKey(Ev::KeyPress, Qt::Key_A);
    EXPECT_TRUE(view->BeginBuffer() == nullptr);
    view->Set3DMode(0);
    EXPECT_EQ(events, std::vector<std::string>{"KeyDown 65"});
}

TEST_F(ViewTest, RulerBandPressPushesTheGuideLineTool)
{
    PushRecordingTool(1);
    view->SetRulerShown(1);
    view->RedrawView();
    SendMouse(Ev::MouseButtonPress, {10, 100}, Qt::LeftButton, Qt::LeftButton); // left band
    EXPECT_EQ(doc->GetCurrentAction()->GetToolId(), 24);
    EXPECT_EQ(doc->GetActionDepth(), 2);
    EXPECT_TRUE(events.empty()); // the press went to the guide-line tool
    SendMouse(Ev::MouseButtonRelease, {10, 100}, Qt::LeftButton, Qt::NoButton); // inside: no guide
    EXPECT_EQ(doc->GetActionDepth(), 1);
    EXPECT_TRUE(doc->GetGuideLines().empty());
    EXPECT_EQ(view->RulerBandAt({100, 10}), 1);
    EXPECT_EQ(view->RulerBandAt({10, 10}), 2);
    EXPECT_EQ(view->RulerBandAt({100, 100}), 0);

    view->SetRulerShown(0);
    SendMouse(Ev::MouseButtonPress, {10, 100}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(doc->GetCurrentAction()->GetToolId(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"LDown 10,100 1"});
}

TEST_F(ViewTest, XorFeedbackDrawnTwiceErases)
{
    view->SetRulerShown(1);
    view->RedrawView();
    const QImage clean = view->GetBackBuffer().copy();
    for (int pass = 0; pass < 2; ++pass) {
        QPainter* dc = view->BeginBuffer();
        ASSERT_NE(dc, nullptr);
        dc->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        QPen pen(QColor(255, 0, 0));
        pen.setCosmetic(true);
        dc->setPen(pen);
        dc->drawRect(40, 40, 200, 100);
        dc->drawLine(30, 300, 400, 120);
        view->DrawCrossHair(dc);
        view->EndBuffer();
        if (pass == 0) {
            EXPECT_NE(view->GetBackBuffer(), clean);
            EXPECT_EQ(view->GetBackBuffer().pixel(140, 40), qRgb(255, 0, 0)); // red on white shows red
        }
    }
    EXPECT_EQ(view->GetBackBuffer(), clean);
}

TEST_F(ViewTest, RenderedJobShowsObjectsInTheirPensOnWhite)
{
    view->SetRulerShown(1);
    view->SetGridShown(0);
    AddObject(std::make_unique<VX_Line>(VX_Point(-30.0, 10.0), VX_Point(30.0, 10.0)), 1);
    AddObject(std::make_unique<VX_Line>(VX_Point(-30.0, -10.0), VX_Point(30.0, -10.0)), 2);
    view->OnUpdate(nullptr, HINT_DOCUMENT_CHANGED, nullptr);
    const QImage& img = view->GetBackBuffer();
    ASSERT_EQ(img.size(), view->ClientRect().size());
    EXPECT_TRUE(ColourNear(img, view->WPtoLP(VX_Point(0.0, 10.0)), doc->GetLayerColor(1)));
    EXPECT_TRUE(ColourNear(img, view->WPtoLP(VX_Point(0.0, -10.0)), doc->GetLayerColor(2)));
    EXPECT_EQ(img.pixel(view->WPtoLP(VX_Point(0.0, 0.0))), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(view->WPtoLP(VX_Point(20.0, 30.0))), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(5, 5), qRgb(220, 220, 220)); // the ruler corner
    if (const char* dir = std::getenv("LUMORA_VIEW_PNG"))
        img.save(QString::fromLocal8Bit(dir) + "/view.png");
}

TEST_F(ViewTest, PrintingDrawsTheObjectsAtTheirSizeInMillimetres)
{
    // A 20 mm line in pen 1 on a page of 10 dots per millimetre: 200 dots long, centred.
    AddObject(std::make_unique<VX_Line>(VX_Point(5.0, 7.0), VX_Point(25.0, 7.0)), 1);
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        view->PrintJob(painter, page.rect(), 10.0);
    }
    int first = -1, last = -1;
    for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, 150)) < 250) {
            if (first < 0)
                first = x;
            last = x;
        }
    EXPECT_NEAR(first, 100, 2);
    EXPECT_NEAR(last, 300, 2);
    EXPECT_EQ(page.pixel(200, 20), qRgb(255, 255, 255));
}

TEST_F(ViewTest, PrintedLinesScaleWithThePageLikeThePrintPreviewShowsIt)
{
    // The preview records the page as a picture and draws it scaled to its zoom; the line keeps
    // its tenth of a millimetre at every zoom (4 dots at 40 dots per millimetre), and on screen
    // never gets thinner than one dark pixel.
    AddObject(std::make_unique<VX_Line>(VX_Point(0.0, 0.0), VX_Point(20.0, 0.0)), 1);
    QPicture pictures[2];
    for (bool onScreen : {false, true}) {
        QPainter painter(&pictures[onScreen]);
        view->PrintJob(painter, QRect(0, 0, 1600, 1200), 40.0, onScreen);
    }
    struct Case
    {
        bool onScreen;
        double zoom;
        int thinnest, thickest;
    } cases[] = {{false, 1.0, 3, 6}, {false, 0.5, 1, 3}, {false, 0.1, 0, 1},
                 {true, 1.0, 3, 6},  {true, 0.5, 1, 3},  {true, 0.1, 1, 2}};
    for (const Case& c : cases) {
        QImage shown(static_cast<int>(1600 * c.zoom), static_cast<int>(1200 * c.zoom), QImage::Format_RGB32);
        shown.fill(Qt::white);
        {
            QPainter painter(&shown);
            painter.scale(c.zoom, c.zoom);
            pictures[c.onScreen].play(&painter);
        }
        int thickness = 0;
        for (int y = 0; y < shown.height(); ++y)
            thickness += qGray(shown.pixel(shown.width() / 2, y)) < 160;
        EXPECT_GE(thickness, c.thinnest) << c.onScreen << " " << c.zoom;
        EXPECT_LE(thickness, c.thickest) << c.onScreen << " " << c.zoom;
    }
}

TEST_F(ViewTest, ChangeWhileTheBufferIsOpenKeepsTheCallersPainter)
{
    QPainter* dc = view->BeginBuffer();
    ASSERT_NE(dc, nullptr);
    view->OnUpdate(nullptr, HINT_DOCUMENT_CHANGED, nullptr); // re-renders meanwhile
    dc->setPen(QColor(0, 0, 255));
    dc->drawPoint(300, 200);
    view->EndBuffer();
    EXPECT_EQ(view->GetBackBuffer().pixel(300, 200), qRgb(0, 0, 255));
}

} // namespace
