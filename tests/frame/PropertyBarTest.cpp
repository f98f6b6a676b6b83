// The property panel and the pen bar: pen buttons drawn and clicked, the pen shown where the
// selection is, the tabs with their scroll bars and mark buttons, and their texts by language.
#include <DocFixture.h>

#include <frame/MainFrame.h>
#include <frame/PenBarDlg.h>
#include <frame/PenDialogBar.h>
#include <frame/PropertyBarDlg.h>
#include <marking/MarkPanelDlg.h>
#include <marking/MarkParamDlg.h>
#include <properties/ObjectPropertyDlg.h>
#include <resources/FrameIds.h>
#include <resources/PanelIds.h>
#include <resources/PenParamIds.h>

#include <AppDirectory.h>
#include <CmdUI.h>
#include <VX_LayerManager.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

namespace {

// Paints the button into an image through grab and reads the middle pixel, which keeps clear of
// the border. The alpha byte is cut off, so expected colours must be masked as well.
QRgb ButtonCentre(QPushButton* button)
{
    const QImage image = button->grab().toImage();
    return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
}

// Goes through the pens in rising order, so comparing with {3} proves both that button 3 is
// checked and that no other one is.
std::vector<int> CheckedButtons(const CPenBarDlg* bar)
{
    std::vector<int> checked;
    for (int pen = 0; pen < kPenButtonCount; ++pen)
        if (bar->GetPenButton(pen)->isChecked())
            checked.push_back(pen);
    return checked;
}

} // namespace

class PropertyBarTest : public DocFixture
{
protected:
    CPenBarDlg* PenBar() const { return Main()->GetPenBarDlg(); }
    CPropertyBarDlg* Panel() const { return Main()->GetPropertyBarDlg(); }
};

TEST_F(PropertyBarTest, PenButtonsAreUsableWithADocumentButNotAtUserLevelZeroOrWithoutOne)
{
    // The button ids run on from IDC_PEN_BUTTON_0, one for each pen. A button counts as enabled
    // only if its update was routed and left the flag set.
    const auto enabled = [this](int pen) {
        CCmdUI ui(IDC_PEN_BUTTON_0 + static_cast<unsigned>(pen));
        return Main()->RouteUpdate(ui) && ui.m_enabled;
    };
    EXPECT_TRUE(enabled(0));
    EXPECT_TRUE(enabled(7));
    theApp.m_userLevel = 0;
    EXPECT_FALSE(enabled(3));
    // Back to level 2 before the document is closed, so that the last check can only fail the
    // button for want of a document.
    theApp.m_userLevel = 2;

    // The view is detached before the documents are closed, and doc is cleared afterwards so that
    // no pointer to the closed document stays in use.
    doc->RemoveView(&view);
    theApp.CloseAllDocuments();
    Pump();
    doc = nullptr;
    EXPECT_FALSE(enabled(3));
}

TEST_F(PropertyBarTest, PenButtonsShowThePenColoursAndTurnWhiteWithoutADocument)
{
    ASSERT_NE(PenBar(), nullptr);
    // The colour is written straight into the layer table and the bar is not told, so the button
    // has to fetch it when grab paints it.
    doc->GetLayerManager().GetLayerProperty()[2].m_color = qRgb(10, 200, 30);
    EXPECT_EQ(ButtonCentre(PenBar()->GetPenButton(2)), qRgb(10, 200, 30) & 0xFFFFFF);

    doc->RemoveView(&view);
    theApp.CloseAllDocuments();
    Pump();
    doc = nullptr;
    // With another document still active the buttons would have colours to show, so the white
    // check needs this to hold first.
    ASSERT_EQ(GetActiveDoc(), nullptr);
    for (int pen = 0; pen < kPenButtonCount; ++pen)
        EXPECT_EQ(ButtonCentre(PenBar()->GetPenButton(pen)), 0xFFFFFFu) << "pen " << pen;
}

TEST_F(PropertyBarTest, PenButtonPutsAnUnlockedSelectionOnThePenInOneStepAndMakesItCurrent)
{
    struct Case
    {
        const char* name;
        int selected;      ///< how many of the two objects are selected
        bool locked;       ///< the first one locked
        int expectedPen;   ///< the pen the objects carry afterwards
        std::size_t steps; ///< undo steps added
    };
    // In the locked row only the first object is locked, yet both stay on pen 0 and no undo step
    // is added: one locked object holds back the whole selection. The pen still becomes current in
    // each of the three rows.
    const Case cases[] = {
        {"two unlocked", 2, false, 3, 1},
        {"nothing selected", 0, false, 0, 0},
        {"locked", 2, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VX_Rectangle* a = AddRect(0, 0);
        VX_Rectangle* b = AddRect(20, 0);
        a->SetLayer(0, doc->GetLayerColor(0));
        b->SetLayer(0, doc->GetLayerColor(0));
        a->SetLock(c.locked);
        if (c.selected == 2)
            Select({a, b});
        else
            ClearSel();
        // The previous row ended with pen 3 current. Without this reset the checks for pen 3 below
        // would pass even if the click did nothing.
        doc->GetLayerManager().SetCurrentLayer(0);
        // Counted after the objects are set up, so only steps added by the click enter the
        // comparison. Two objects moved together must add 1, not 2.
        const std::size_t undo = doc->GetUndoManager().GetUndoCount();

        PenBar()->GetPenButton(3)->click();

        EXPECT_EQ(a->GetLayerID(), c.expectedPen);
        EXPECT_EQ(b->GetLayerID(), c.expectedPen);
        EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undo + c.steps);
        // The current pen is held or shown in several places: the document's layer manager, the
        // main window, the pen page, and the field and buttons of the pen bar. A click has to
        // bring them all to 3, whether or not an object was changed.
        EXPECT_EQ(doc->GetLayerManager().GetCurrentLayer(), 3);
        EXPECT_EQ(Main()->GetCurrentPen(), 3);
        EXPECT_EQ(Main()->GetMarkParamDlg()->m_PenNo, 3);
        EXPECT_EQ(PenBar()->GetPenField()->text(), "3");
        EXPECT_EQ(CheckedButtons(PenBar()), std::vector<int>{3});
    }
    // One undo puts both objects back on their own pens.
    VX_Rectangle* a = AddRect(0, 40);
    VX_Rectangle* b = AddRect(20, 40);
    // The two objects start on different pens, so the undo must restore a pen for each object and
    // cannot pass by putting one common value back.
    a->SetLayer(1, doc->GetLayerColor(1));
    b->SetLayer(2, doc->GetLayerColor(2));
    Select({a, b});
    PenBar()->GetPenButton(6)->click();
    ASSERT_EQ(b->GetLayerID(), 6);
    doc->Undo();
    EXPECT_EQ(a->GetLayerID(), 1);
    EXPECT_EQ(b->GetLayerID(), 2);
}

// Selecting an object is enough to move the current pen: no button is clicked here, and the pen
// page, main window and pen bar must all follow the object's layer.
TEST_F(PropertyBarTest, SelectionShowsItsPenInThePenPageAndThePenBar)
{
    struct Case
    {
        int pen;
        std::vector<int> checked;
    };
    // For pens 9 and 254 no button is checked, but the page and the field still show the number.
    // Each row also has to clear the button checked by the row before.
    const Case cases[] = {{5, {5}}, {7, {7}}, {9, {}}, {254, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen);
        VX_Rectangle* r = AddRect(0, 0);
        r->SetLayer(c.pen, doc->GetLayerColor(c.pen));
        Select({r});
        EXPECT_EQ(Main()->GetMarkParamDlg()->m_PenNo, c.pen);
        EXPECT_EQ(Main()->GetCurrentPen(), c.pen);
        EXPECT_EQ(PenBar()->GetPenField()->text(), QString::number(c.pen));
        EXPECT_EQ(CheckedButtons(PenBar()), c.checked);
    }
    // A pen number outside the table changes nothing.
    SyncPenBar(256);
    // 256 and -1 lie just outside the range 0 to 255. Both are ignored, so the pen is still 254
    // from the last row.
    SyncPenBar(-1);
    EXPECT_EQ(Main()->GetCurrentPen(), 254);
}

TEST_F(PropertyBarTest, TabsSwitchThePagesAndWithoutABoardTheMarkButtonsStayDisabled)
{
    CPropertyBarDlg* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetMarkPanel(), Main()->GetMarkPanelDlg());
    EXPECT_EQ(panel->GetMarkParamPage(), Main()->GetMarkParamDlg());
    EXPECT_EQ(panel->GetTabCtrl()->currentIndex(), 0);
    EXPECT_FALSE(panel->GetObjectPropertySheet()->isHidden());
    EXPECT_TRUE(panel->GetMarkParamPage()->isHidden());

    // Precondition for the rest: the mark buttons follow the board, and with one connected the
    // check below would turn out the other way.
    ASSERT_EQ(theApp.m_boardConnected, 0);
    // Asks for enabled buttons on purpose. Without a board the request must have no effect by the
    // time the pen tab is shown.
    panel->GetMarkPanel()->EnableMarkButtons(true);
    panel->GetTabCtrl()->setCurrentIndex(1);
    EXPECT_FALSE(panel->GetMarkParamPage()->isHidden());
    EXPECT_FALSE(panel->GetMarkPanel()->isHidden());
    EXPECT_TRUE(panel->GetObjectPropertySheet()->isHidden());
    EXPECT_FALSE(panel->GetMarkPanel()->AreMarkButtonsEnabled());
    // The mark panel sits right below the pen page.
    EXPECT_EQ(panel->GetMarkPanel()->x(), panel->GetMarkParamPage()->x());
    // QRect::bottom() is the last row inside the rectangle, so the next free row is one further: a
    // page at y 20 with height 100 ends at 119 and the panel starts at 120.
    EXPECT_EQ(panel->GetMarkPanel()->y(), panel->GetMarkParamPage()->geometry().bottom() + 1);

    // Called directly, without a click on the tab, the handler must move the tab control along
    // with the pages.
    panel->OnSelchangeTab(0);
    EXPECT_EQ(panel->GetTabCtrl()->currentIndex(), 0);
    EXPECT_TRUE(panel->GetMarkParamPage()->isHidden());
    EXPECT_FALSE(panel->GetObjectPropertySheet()->isHidden());
}

TEST_F(PropertyBarTest, APanelSmallerThanThePenPagesScrollsThemByLineAndPage)
{
    // A panel of its own, apart from the main window, so that its size is set by the test and not
    // by a docking layout.
    CPropertyBarDlg panel;
    panel.OnSelchangeTab(1);
    // The room the pages need: they start at (1, 20), so 1 is added to the width and 20 to the two
    // stacked heights.
    const QSize pages(panel.GetMarkParamPage()->width() + 1,
                      panel.GetMarkParamPage()->height() + panel.GetMarkPanel()->height() + 20);
    panel.resize(pages + QSize(60, 60));
    panel.show();
    EXPECT_TRUE(panel.GetHScrollBar()->isHidden());
    EXPECT_TRUE(panel.GetVScrollBar()->isHidden());

    // Half the needed size in both directions, so that both scroll bars have to appear.
    panel.resize(pages.width() / 2, pages.height() / 2);
    ASSERT_FALSE(panel.GetHScrollBar()->isHidden());
    ASSERT_FALSE(panel.GetVScrollBar()->isHidden());
    const int top = panel.GetMarkParamPage()->y();
    const int panelTop = panel.GetMarkPanel()->y();
    EXPECT_EQ(top, 20);

    panel.GetVScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page step moves the content by 10. The pen page, the mark panel and the tab control shift
    // together, so their distances stay the same.
    EXPECT_EQ(panel.GetMarkParamPage()->y(), top - 10);
    EXPECT_EQ(panel.GetMarkPanel()->y(), panelTop - 10);
    EXPECT_EQ(panel.GetTabCtrl()->y(), -10);
    panel.GetHScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A line step moves by 2, which takes the left edge from 1 to -1.
    EXPECT_EQ(panel.GetMarkParamPage()->x(), 1 - 2);
    EXPECT_EQ(panel.GetMarkPanel()->x(), 1 - 2);

    // Growing again hides the bars and brings the pages back.
    panel.resize(pages + QSize(60, 60));
    EXPECT_TRUE(panel.GetVScrollBar()->isHidden());
    // The panel was scrolled by 10 down and 2 across. When the bars go, those offsets must go too,
    // or the pages would stay shifted with no bar to bring them back.
    EXPECT_EQ(panel.GetMarkParamPage()->pos(), QPoint(1, 20));
}

TEST_F(PropertyBarTest, UserLevelZeroLocksThePenPageAndShowsPenZero)
{
    QPushButton* apply = nullptr;
    // The button is found by its controlId property, so the test does not depend on its caption or
    // language.
    for (QPushButton* b : Main()->GetMarkParamDlg()->findChildren<QPushButton*>())
        if (b->property("controlId").toUInt() == IDC_PARAM_APPLY)
            apply = b;
    ASSERT_NE(apply, nullptr);
    // Kept and put back at the end, because the level belongs to the application object and not to
    // this test.
    const int level = theApp.m_userLevel;
    VX_Rectangle* r = AddRect(0, 0);
    r->SetLayer(4, doc->GetLayerColor(4));
    Select({r});
    ASSERT_EQ(Main()->GetMarkParamDlg()->m_PenNo, 4);

    theApp.m_userLevel = 0;
    // The level is set before this call, which then brings the bars and the pen page in line with
    // it.
    Main()->ShowBarsForUserLevel(0);
    EXPECT_FALSE(apply->isEnabled());
    // The object on pen 4 was selected just before, so 0 here shows that the level overrides the
    // pen of the selection.
    EXPECT_EQ(Main()->GetMarkParamDlg()->m_PenNo, 0);
    EXPECT_FALSE(Main()->IsControlBarVisible(ID_BAR_PEN));

    theApp.m_userLevel = 2;
    Main()->ShowBarsForUserLevel(2);
    EXPECT_TRUE(apply->isEnabled());
    theApp.m_userLevel = level;
}

using PropertyBarStartTest = AppFixture;

TEST_F(PropertyBarStartTest, LanguageSwitchRelabelsTheTabs)
{
    QDir().mkpath(QString::fromStdString(GetAppDirectory() + "Language"));
    QFile f(QString::fromStdString(GetAppDirectory() + "Language/English.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 61450 is the text of tab 0 and 61451 that of tab 1, as the checks after the switch show.
    f.write("61450=Object properties\n61451=Marking parameters\n");
    // Closing writes out the buffered text, so the file is complete on disk before the program
    // starts.
    f.close();
    ASSERT_TRUE(Start());
    QTabBar* tabs = Main()->GetPropertyBarDlg()->GetTabCtrl();
    EXPECT_EQ(tabs->tabText(1), QString("标刻参数"));

    Main()->OnLanguage(ID_LANGUAGE_FIRST + 1);
    EXPECT_EQ(tabs->tabText(0), "Object properties");
    EXPECT_EQ(tabs->tabText(1), "Marking parameters");
    // The first language id brings back the Chinese texts, so the same tab control is relabelled
    // in both directions while the program runs.
    Main()->OnLanguage(ID_LANGUAGE_FIRST);
    EXPECT_EQ(tabs->tabText(0), QString("对象属性"));
}

TEST_F(PropertyBarStartTest, WithABoardTheMarkButtonsAreEnabledAtStartAndAfterReplugging)
{
    // Set before Start, so that the board is already there when the program comes up and the
    // connected state is checked.
    SetSimBoardPresent(true);
    ASSERT_TRUE(Start());
    ASSERT_EQ(theApp.m_boardConnected, 1);
    CMarkPanelDlg* panel = Main()->GetMarkPanelDlg();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->AreMarkButtonsEnabled());

    // Unplugging and replugging are told to the main window directly. The same panel object is
    // asked each time, so its buttons must be switched in place.
    Main()->OnDeviceChange(false);
    EXPECT_FALSE(panel->AreMarkButtonsEnabled());
    Main()->OnDeviceChange(true);
    EXPECT_TRUE(panel->AreMarkButtonsEnabled());
}
