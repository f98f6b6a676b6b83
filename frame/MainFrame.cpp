/*
 * Builds the main window around the documents: the tool bars, the dock panels, the floating tool
 * windows and the status bar, plus the commands that show and hide them. OnCreate makes the bars,
 * restores their stored layout and starts a timer that keeps asking the command route which
 * buttons are enabled or checked. Most methods find a bar by its number through GetControlBar, and
 * a button by the command number stored on its action. Board events and pane texts from other
 * threads are queued to the user-interface thread before they touch a widget. The free functions
 * at the end let other code reach the frame and the mark engine without holding a pointer to
 * either.
 */
#include "MainFrame.h"

#include "ImageToolBar.h"
#include "LogSettingsDlg.h"
#include "ObjectListDlg.h"
#include "OffsetBarDlg.h"
#include "PenBarDlg.h"
#include "PenDialogBar.h"
#include "PropertyBarDlg.h"
#include "SculptDlg.h"
#include "SleepInhibitor.h"

#include <LogFile.h>
#include <document/LumoraDoc.h>
#include <document/VX_Action.h>
#include <engine/EngineLog.h>
#include <engine/MarkEngine.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <frame/ProgressNoticeDlg.h>
#include <frame/transform/TransformDlg.h>
#include <marking/MachineWindowGuard.h>
#include <marking/MarkPanelDlg.h>
#include <marking/MarkParamDlg.h>
#include <resources/CommonTextIds.h>
#include <resources/FrameIds.h>
#include <resources/MarkIds.h>
#include <resources/PanelIds.h>
#include <resources/PenParamIds.h>
#include <resources/ToolBarIcons.h>
#include <resources/ToolBars.h>
#include <view/LumoraView.h>
#include <view/commands/Accelerators.h>

#include <AppDirectory.h>
#include <Beamset.h>
#include <BoardApi.h>
#include <DocTemplate.h>
#include <Hostcfg.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <StatusBar.h>
#include <VX_LayerManager.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// SaveBarState and LoadBarState both use this section; renaming it would lose the stored layout of
// existing users.
const QString kBarSection = QStringLiteral("ControlBar");
/// Raised whenever the bars change; a stored layout of another version is not applied.
constexpr int kBarStateVersion = 1;
// Period in milliseconds of the timer started in OnCreate, so button states can lag the program's
// state by up to a quarter of a second.
constexpr int kBarRefreshMs = 250;

// These names are also the keys by which Qt's saveState and restoreState recognise a bar, so they
// must be unique and stay the same between runs. Bar 7, for example, is "Bar7".
QString BarName(unsigned barId)
{
    return QStringLiteral("Bar%1").arg(barId);
}

/// The prompt of a command: status text before the line break, tool tip after it.
QString PromptPart(unsigned id, int part)
{
    // For the text "Opens a file\nOpen", part 0 is "Opens a file" and part 1 is "Open". A text
    // without a line break has no part 1, so its tool tip is empty.
    const QString text = GetLanguageText(id);
    const QStringList parts = text.split(QLatin1Char('\n'));
    return part < parts.size() ? parts[part] : QString();
}

} // namespace

// Only registers command handlers; no bar exists yet. The handlers capture bar numbers, not
// pointers, and look the bar up when the command runs, so they can be registered before OnCreate.
CMainFrame::CMainFrame() : m_sleepInhibitor(std::make_unique<CSleepInhibitor>())
{
    addBarToggle(ID_VIEW_STATUS_BAR, ID_BAR_STATUS, false);
    addBarToggle(ID_VIEW_SYSTEM_BAR, ID_BAR_SYSTEM, false);
    addBarToggle(ID_VIEW_ARRANGE_BAR, ID_BAR_ARRANGE, false);
    addBarToggle(ID_VIEW_AUTOMATION_BAR, ID_BAR_AUTOMATION, false);
    addBarToggle(ID_VIEW_DRAW_BAR, ID_BAR_DRAW, false);
    addBarToggle(ID_VIEW_OBJECT_LIST_BAR, ID_BAR_OBJECT_LIST, false);
    addBarToggle(ID_VIEW_VIEW_BAR, ID_BAR_VIEW, false);
    addBarToggle(ID_VIEW_PROPERTY_BAR, ID_BAR_PROPERTY, false);
    addBarToggle(ID_VIEW_HOMING_BAR, ID_BAR_HOMING, false);
    addBarToggle(ID_VIEW_MARK_BAR, ID_BAR_MARK, false);
    // From here on the last argument is true: these bars cannot be toggled at user level 0.
    addBarToggle(ID_VIEW_SPECIAL_BAR, ID_BAR_SPECIAL, true);
    addBarToggle(ID_VIEW_3D_BAR, ID_BAR_3D_MODE, true);
    addBarToggle(ID_VIEW_PEN_BAR, ID_BAR_PEN, true);
    OnCommand(ID_VIEW_OFFSET_BAR, [this] { onViewOffsetBar(); });
    OnUpdateCommand(ID_VIEW_OFFSET_BAR, [this](CCmdUI& ui) {
        const bool allowed = GetApp().m_userLevel != 0;
        ui.Enable(allowed);
        ui.SetCheck(allowed && IsControlBarVisible(ID_BAR_OFFSET));
    });
    OnCommand(ID_ARRANGE_SCULPT, [this] {
        // The dialog is made in createDockingBars, so both handlers have to allow for it being
        // null.
        if (m_sculptDlg)
            m_sculptDlg->setVisible(m_sculptDlg->isHidden());
    });
    OnUpdateCommand(ID_ARRANGE_SCULPT, [this](CCmdUI& ui) {
        const CLumoraView* view = ::GetActiveView();
        // The command is greyed at user level 0 and while the active view is in 3D mode. With no
        // view at all, only the user level counts.
        ui.Enable(GetApp().m_userLevel != 0 && !(view && view->Is3DMode()));
        ui.SetCheck(m_sculptDlg && !m_sculptDlg->isHidden());
    });
    OnCommandRange(ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST, [this](unsigned id) { OnLanguage(id); });
    // The view's own handler (when there is one) comes first on the route.
    OnCommand(ID_SET_LOG, [this] { onLogSettings(); });
    OnUpdateCommand(ID_SET_LOG, [](CCmdUI& ui) { ui.Enable(GetApp().m_userLevel != 0); });
}

// Takes the frame out of everything that could still call it before the members and child widgets
// are destroyed: first the application's event filter, then the panel pointers, then the board
// events.
CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
    // The panels go with the bars after this; nobody may reach them through the frame then.
    SetPanelPages(nullptr, nullptr, nullptr);
    m_penBar = nullptr;
    m_penDialogBar = nullptr;
    m_objectListDlg = nullptr;
    // A negative number means that there is no subscription to cancel.
    if (m_deviceSubscription >= 0)
        Board::UnsubscribeDeviceEvents(m_deviceSubscription);
    // The dialog is a child of the frame; deleting it here also takes it off the frame's child
    // list, so Qt does not delete it a second time.
    if (m_sculptDlg)
        delete m_sculptDlg;
    delete m_transformDlg;
    m_transformDlg = nullptr;
}

// Gives one command both its handler, which flips the bar's visibility, and its update rule. With
// levelRule set, user level 0 greys the item and clears its check mark, even if the bar is on
// screen at that moment.
void CMainFrame::addBarToggle(unsigned command, unsigned barId, bool levelRule)
{
    OnCommand(command, [this, barId] { ShowControlBar(barId, !IsControlBarVisible(barId)); });
    OnUpdateCommand(command, [this, barId, levelRule](CCmdUI& ui) {
        const bool allowed = !levelRule || GetApp().m_userLevel != 0;
        ui.Enable(allowed);
        ui.SetCheck(allowed && IsControlBarVisible(barId));
    });
}

// The order matters: bars and panels must exist before they are laid out, and the default layout
// must stand before LoadBarState, which replaces it only if a stored one can be applied.
int CMainFrame::OnCreate()
{
    // A logo the installer puts beside the program replaces the program's own icon.
    setWindowIcon(QFileInfo::exists(QStringLiteral("Logo/logo.ico")) ? QIcon(QStringLiteral("Logo/logo.ico"))
                                                                     : ProgramIcon());

    m_wndStatusBar = new CStatusBar(this);
    m_wndStatusBar->setObjectName(BarName(ID_BAR_STATUS));
    setStatusBar(m_wndStatusBar);
    // The position in this list is the pane number used elsewhere: 0 for prompts and selection
    // text, 1 for the coordinates, 2 and 3 for the two times written by ShowMarkTimes, 4 for the
    // serial number.
    m_wndStatusBar->SetIndicators(
        {QString(), GetLanguageText(ID_INDICATOR_XY), GetLanguageText(ID_INDICATOR_TOTAL_TIME),
         GetLanguageText(ID_INDICATOR_LAST_TIME), GetLanguageText(ID_INDICATOR_SERIAL)});

    createToolBars();
    createDockingBars();
    setDefaultLayout();

    // Pane 0 gets no width here; only the panes numbered 1 to 4 do.
    m_wndStatusBar->SetPaneWidth(1, 250);
    m_wndStatusBar->SetPaneWidth(2, 150);
    m_wndStatusBar->SetPaneWidth(3, 150);
    m_wndStatusBar->SetPaneWidth(4, 80);

    // F1 and F2 belong to this program only: typed into another program they never start the
    // laser (the external start comes from the board's input).
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // With the application context the key also works while a floating bar or another window of
    // the program is active, not just the frame.
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, [this] { OnHotKey(ID_HOTKEY_PREVIEW); });
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::ApplicationShortcut);
    connect(f2, &QShortcut::activated, this, [this] { OnHotKey(ID_HOTKEY_MARK); });
    // RegisterHotKeys switches these two shortcuts on and off as group 0.
    m_hotKeys = {f1, f2};
    // The menus are loaded before the frame is created: their items take the whole key table.
    ApplyAccelerators(this);
    // The filter sits on the application, so eventFilter sees the events of every widget before
    // the widget does. The destructor has to take it off again.
    qApp->installEventFilter(this);

    // Board events come on the board's thread; they are handled here on the user-interface one.
    QPointer<CMainFrame> self(this);
    // The returned number is kept because the destructor needs it to unsubscribe. OnDeviceChange
    // receives true for an arrival and false for any other event.
    m_deviceSubscription = Board::SubscribeDeviceEvents([self](BoardDeviceEvent e) {
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, e] {
                if (self)
                    self->OnDeviceChange(e == BoardDeviceEvent::Arrival);
            },
            Qt::QueuedConnection);
    });

    // When nothing usable is stored, the result is ignored and the default layout stays.
    LoadBarState();
    // Comes after the restore on purpose: the 3D mode bar starts hidden whatever the stored layout
    // says.
    ShowControlBar(ID_BAR_3D_MODE, false);

    // Bars are refreshed by polling. Code that changes a state shown on a button need not notify
    // the frame; the next tick asks the command route again.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        updateBarButtons();
        updateSleepInhibitor();
    });
    timer->start(kBarRefreshMs);
    return 0;
}

// Makes one tool bar for each definition, then the pen and offset bars, which hold dialogs instead
// of buttons. Every bar ends up in m_toolBars under its number; setDefaultLayout relies on that.
void CMainFrame::createToolBars()
{
    for (const ToolBarDef& def : GetToolBarDefs()) {
        auto* bar = new CImageToolBar(this);
        bar->setObjectName(BarName(def.barId));
        // Captions are found by distance: a bar numbered three above ID_BAR_SYSTEM takes the text
        // at IDS_BAR_NAME_FIRST + 3. Bar numbers and caption texts must therefore stay in the same
        // order. The 3D display bar has a caption of its own outside that run.
        bar->setWindowTitle(def.barId == ID_BAR_3D_DISPLAY
                                ? GetLanguageText(IDS_BAR_3D_DISPLAY)
                                : GetLanguageText(IDS_BAR_NAME_FIRST + (def.barId - ID_BAR_SYSTEM)));
        bar->setIconSize(QSize(16, 16));
        for (unsigned id : def.buttons) {
            // A zero in the button list stands for a separator.
            if (id == 0) {
                bar->addSeparator();
                continue;
            }
            QAction* a = bar->addAction(QString());
            // updateBarButtons and retranslateBars read this property to learn which command a
            // button stands for. An action without it, such as a separator, reads as 0 and is
            // skipped. The text stays empty until retranslateBars fills it.
            a->setProperty("commandId", id);
            connect(a, &QAction::triggered, this, [this, id] { RouteCommand(id); });
        }
        // Such a bar gets its pictures as two whole strips, 16 and 24 pixels high, with a mask
        // colour cut to its low 24 bits. For the other bars each action gets its own icon holding
        // both sizes.
        if (def.trueColour) {
            bar->LoadTrueColorImages(DrawToolBarStrip(def.buttons, 16), kToolBarMaskColour & 0xFFFFFF,
                                     DrawToolBarStrip(def.buttons, 24));
        } else {
            for (QAction* a : bar->actions())
                if (const unsigned id = a->property("commandId").toUInt()) {
                    QIcon icon;
                    for (int size : {16, 24})
                        icon.addPixmap(QPixmap::fromImage(DrawToolBarIcon(id, size)));
                    a->setIcon(icon);
                }
        }
        if (def.barId == ID_BAR_NODE_EDIT || def.barId == ID_BAR_3D_DISPLAY) {
            // A floating tool window at the client origin, not part of the docked layout.
            auto* window = new QWidget(this, Qt::Tool);
            // The suffix keeps the window's object name different from that of the bar inside it.
            window->setObjectName(BarName(def.barId) + QStringLiteral("Window"));
            window->setWindowTitle(bar->windowTitle());
            auto* layout = new QVBoxLayout(window);
            layout->setContentsMargins(0, 0, 0, 0);
            bar->setParent(window);
            bar->setMovable(false);
            layout->addWidget(bar);
            window->hide();
            // A floating bar is listed twice under the same number: its window here and the bar
            // itself in m_toolBars. Showing and hiding use the window, button updates use the bar.
            m_floating[def.barId] = window;
        }
        m_toolBars[def.barId] = bar;
    }
    // The pen dialog bar shows the pen bar's buttons; the offset bar holds its strip (hidden).
    for (unsigned barId : {ID_BAR_PEN, ID_BAR_OFFSET}) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(BarName(barId));
        bar->setWindowTitle(GetLanguageText(IDS_BAR_NAME_FIRST + (barId - ID_BAR_SYSTEM)));
        if (barId == ID_BAR_PEN) {
            m_penDialogBar = new CPenDialogBar(bar);
            m_penBar = m_penDialogBar->GetPenBarDlg();
            // The pen number is handed over before UpdateData(false), in the same order as in
            // SyncPenBar. A pen chosen before the bar existed is thus not lost.
            m_penBar->m_currentPen = m_currentPen;
            m_penBar->UpdateData(false);
            bar->addWidget(m_penDialogBar);
        } else {
            m_offsetBarDlg = new COffsetBarDlg(bar);
            bar->addWidget(m_offsetBarDlg);
            AddTranslatedDialog(m_offsetBarDlg, IDD_OFFSET_BAR);
            // Apply follows the selection of the document active when the strip appears.
            connect(bar, &QToolBar::visibilityChanged, this, [this](bool shown) {
                if (shown)
                    RefreshShapingButtons(GetActiveDoc());
            });
        }
        m_toolBars[barId] = bar;
    }
    // The actions were added without text, so this first pass is what gives them their tool tips
    // and prompts.
    retranslateBars();
}

// Builds the two dock panels and the hidden sculpt dialog. SetPanelPages hands the frame its
// pointers to the property panel and its two pages, which other methods test for null before use.
// Dialogs registered with AddTranslatedDialog follow later changes of language and unit.
void CMainFrame::createDockingBars()
{
    m_propertyBar = new QDockWidget(GetLanguageText(IDS_PROPERTY_BAR), this);
    m_propertyBar->setObjectName(BarName(ID_BAR_PROPERTY));
    m_propertyBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* panel = new CPropertyBarDlg(m_propertyBar);
    m_propertyBar->setWidget(panel);
    SetPanelPages(panel, panel->GetMarkPanel(), panel->GetMarkParamPage());
    AddTranslatedDialog(panel->GetMarkPanel(), IDD_MARK_PANEL);
    AddTranslatedDialog(panel->GetMarkParamPage(), IDD_MARK_PARAM);
    m_objectListBar = new QDockWidget(GetLanguageText(IDS_OBJECT_LIST_BAR), this);
    m_objectListBar->setObjectName(BarName(ID_BAR_OBJECT_LIST));
    m_objectListBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_objectListDlg = new CObjectListDlg(m_objectListBar);
    m_objectListBar->setWidget(m_objectListDlg);
    m_objectListBar->widget()->setMinimumWidth(220);

    m_sculptDlg = new CSculptDlg(this);
    m_sculptDlg->hide();
    AddTranslatedDialog(m_sculptDlg, IDD_SCULPT);
}

// Needs createToolBars and createDockingBars to have run: the bars are fetched with operator[],
// which would yield a null pointer for a missing number. The order of the calls is the order of
// the bars on screen.
void CMainFrame::setDefaultLayout()
{
    for (unsigned id : {ID_BAR_SYSTEM, ID_BAR_ARRANGE, ID_BAR_3D_MODE, ID_BAR_VIEW, ID_BAR_SPECIAL,
                        ID_BAR_HOMING, ID_BAR_MARK, ID_BAR_PEN})
        addToolBar(Qt::TopToolBarArea, m_toolBars[id]);
    // The break starts a second row, so the offset bar sits below the other top bars.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_toolBars[ID_BAR_OFFSET]);
    // The pen and offset bars may be moved along the top but not docked at a side.
    m_toolBars[ID_BAR_PEN]->setAllowedAreas(Qt::TopToolBarArea);
    m_toolBars[ID_BAR_OFFSET]->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::LeftToolBarArea, m_toolBars[ID_BAR_AUTOMATION]);
    addToolBar(Qt::LeftToolBarArea, m_toolBars[ID_BAR_DRAW]);
    addDockWidget(Qt::RightDockWidgetArea, m_objectListBar);
    addDockWidget(Qt::RightDockWidgetArea, m_propertyBar);
    // A horizontal split puts the object list on the left and the property bar on its right.
    splitDockWidget(m_objectListBar, m_propertyBar, Qt::Horizontal);
    // The pen and offset bars appear by user level (ShowBarsForUserLevel).
    m_toolBars[ID_BAR_OFFSET]->hide();
    // Only a provisional place; ShowFloatingBar moves the window once the frame is on screen.
    for (auto& [id, window] : m_floating)
        window->move(mapToGlobal(QPoint(0, 0)));
}

// Returns the tool bar inside a floating window, or null when the number is not that of a floating
// bar. The lookup with at() cannot fail, since createToolBars enters such a bar in both maps.
QToolBar* CMainFrame::floatingBar(unsigned barId) const
{
    auto it = m_floating.find(barId);
    return it == m_floating.end() ? nullptr : m_toolBars.at(barId);
}

// Returns the widget to show or hide for a bar number, or null if there is none.
QWidget* CMainFrame::GetControlBar(unsigned barId) const
{
    if (barId == ID_BAR_STATUS)
        return m_wndStatusBar;
    if (barId == ID_BAR_PROPERTY)
        return m_propertyBar;
    if (barId == ID_BAR_OBJECT_LIST)
        return m_objectListBar;
    // The floating windows must be searched before m_toolBars: the same number is in both, and
    // hiding just the inner bar would leave an empty window.
    if (auto it = m_floating.find(barId); it != m_floating.end())
        return it->second;
    auto it = m_toolBars.find(barId);
    return it == m_toolBars.end() ? nullptr : it->second;
}

QWidget* CMainFrame::GetShapingWindow() const
{
    return m_sculptDlg;
}

// Passes the document on as it is, including null. The tests allow calls while the frame is still
// being built, when one of the two dialogs may not exist yet.
void CMainFrame::RefreshShapingButtons(const CLumoraDoc* doc)
{
    if (m_offsetBarDlg)
        m_offsetBarDlg->RefreshApply(doc, GetApp().m_userLevel);
    if (m_sculptDlg)
        m_sculptDlg->RefreshBoolean(doc);
}

void CMainFrame::ShowControlBar(unsigned barId, bool show)
{
    if (QWidget* bar = GetControlBar(barId))
        bar->setVisible(show);
}

// Asks whether the bar itself has been hidden, not whether it can be seen. A bar that is switched
// on still counts as visible while the frame is minimised, so toggles and check marks stay right.
bool CMainFrame::IsControlBarVisible(unsigned barId) const
{
    QWidget* bar = GetControlBar(barId);
    return bar && !bar->isHidden();
}

// Level 0 hides the bars for editing and the sculpt dialog. Any other level brings back only the
// automation and arrange bars; the node-edit, pen and offset bars keep the state they have.
void CMainFrame::ShowBarsForUserLevel(int level)
{
    if (level == 0) {
        for (unsigned id : {ID_BAR_AUTOMATION, ID_BAR_NODE_EDIT, ID_BAR_ARRANGE, ID_BAR_PEN, ID_BAR_OFFSET})
            ShowControlBar(id, false);
        if (m_sculptDlg)
            m_sculptDlg->hide();
    } else {
        ShowControlBar(ID_BAR_AUTOMATION, true);
        ShowControlBar(ID_BAR_ARRANGE, true);
    }
    if (m_markParamDlg) {
        m_markParamDlg->EnableByUserLevel(0);
        m_markParamDlg->ShowPen(0);
    }
}

void CMainFrame::ClearObjectList()
{
    if (m_objectListDlg)
        m_objectListDlg->DeleteAllRows();
}

// The "placed" mark lets the move happen once, so a window the user has dragged stays where it was
// put. While the frame is not visible the mark is not set, and the next call tries again. Numbers
// of docked bars pass straight on to ShowControlBar.
void CMainFrame::ShowFloatingBar(unsigned barId, bool show)
{
    // Placed when first shown, once the frame has its place (before it is shown that point is
    // not known yet): at the origin of the document area, below the menu and the docked tool
    // bars, which it would cover at the frame's own client origin.
    if (auto window = m_floating.find(barId);
        show && window != m_floating.end() && !window->second->property("placed").toBool() && isVisible()) {
        // Without a central widget the point is taken just below the menu bar instead, or at the
        // frame's own origin if the menu is hidden.
        const QPoint origin = centralWidget()
                                  ? centralWidget()->mapToGlobal(QPoint(0, 0))
                                  : mapToGlobal(QPoint(0, menuBar()->isVisible() ? menuBar()->height() : 0));
        window->second->move(origin);
        window->second->setProperty("placed", true);
    }
    ShowControlBar(barId, show);
}

void CMainFrame::ShowNodeEditBar(bool show)
{
    ShowFloatingBar(ID_BAR_NODE_EDIT, show);
    // Its first button is back to Add node.
    auto bar = m_toolBars.find(ID_BAR_NODE_EDIT);
    // The property decides which command updateBarButtons asks about and which prompt
    // retranslateBars shows, so it is put back each time the bar is hidden.
    if (!show && bar != m_toolBars.end() && !bar->second->actions().isEmpty())
        bar->second->actions().front()->setProperty("commandId", unsigned(ID_NODE_ADD));
}

// saveState covers the docked bars and panels only. The floating windows are not part of that
// layout, so each has its own entry: 0 for hidden, 1 for shown.
void CMainFrame::SaveBarState()
{
    GetApp().WriteProfileBinary(kBarSection, QStringLiteral("State"), saveState(kBarStateVersion));
    for (const auto& [id, window] : m_floating)
        GetApp().WriteProfileInt(kBarSection, BarName(id), window->isHidden() ? 0 : 1);
}

// Returns false when nothing is stored or Qt rejects the state, for instance because of another
// version number. The entries of the floating windows are then not read either, so all bars keep
// their default state.
bool CMainFrame::LoadBarState()
{
    QByteArray state;
    if (!GetApp().GetProfileBinary(kBarSection, QStringLiteral("State"), state))
        return false;
    if (!restoreState(state, kBarStateVersion))
        return false;
    for (const auto& [id, window] : m_floating)
        window->setVisible(GetApp().GetProfileInt(kBarSection, BarName(id), 0) != 0);
    // A floating window without an entry of its own has been treated as hidden.
    return true;
}

// Runs on every timer tick, so hidden bars are skipped to save work.
void CMainFrame::updateBarButtons()
{
    for (const auto& [id, bar] : m_toolBars) {
        if (bar->isHidden())
            continue;
        for (QAction* a : bar->actions()) {
            const unsigned cmd = a->property("commandId").toUInt();
            if (cmd == 0)
                continue;
            CCmdUI ui(cmd);
            // A command that nothing on the route answers for is greyed, whatever the state object
            // says.
            const bool known = RouteUpdate(ui);
            a->setEnabled(known && ui.m_enabled);
            // An action becomes checkable the first time its update rule sets a check. Commands
            // that never set one stay plain buttons.
            if (ui.m_checkSet) {
                a->setCheckable(true);
                a->setChecked(ui.m_checked);
            }
        }
    }
    if (m_penBar && m_penBar->isVisible())
        for (int pen = 0; pen < kPenButtonCount; ++pen) {
            // Pen buttons are widgets, not actions, so they are asked for separately. Their
            // command numbers must be consecutive: the button of pen 3 is IDC_PEN_BUTTON_0 + 3.
            CCmdUI ui(IDC_PEN_BUTTON_0 + static_cast<unsigned>(pen));
            const bool known = RouteUpdate(ui);
            m_penBar->GetPenButton(pen)->setEnabled(known && ui.m_enabled);
        }
}

// Called on every tick. It tries to hold off sleep while the engine marks or previews, and
// releases the hold on the first tick that finds it idle.
void CMainFrame::updateSleepInhibitor()
{
    CMarkEngine* engine = GetMarkEngine();
    const bool running = engine && (engine->IsMarking() || engine->IsPreviewing());
    if (!running) {
        m_sleepInhibitor->Release();
        // Clearing the flag gives the next run one new attempt and, if that fails, one new log
        // line.
        m_sleepInhibitReported = false;
        return;
    }
    // One attempt per run: a system without logind is not asked again on every tick.
    if (m_sleepInhibitor->IsHeld() || m_sleepInhibitReported)
        return;
    QString reason;
    if (!m_sleepInhibitor->Acquire(&reason)) {
        m_sleepInhibitReported = true;
        // The text goes in as an argument, not as the format, so a percent sign in the reason is
        // not taken for a placeholder.
        g_LogFile.Write("%s", GetLanguageText(IDS_NO_SLEEP_INHIBIT).arg(reason).toUtf8().constData());
    }
}

// Sets every caption and prompt in the current language. It runs once at the end of createToolBars
// and again after each language change.
void CMainFrame::retranslateBars()
{
    for (const auto& [id, bar] : m_toolBars) {
        if (id != ID_BAR_3D_DISPLAY)
            bar->setWindowTitle(GetLanguageText(IDS_BAR_NAME_FIRST + (id - ID_BAR_SYSTEM)));
        for (QAction* a : bar->actions()) {
            const unsigned cmd = a->property("commandId").toUInt();
            if (cmd == 0)
                continue;
            // The part after the line break serves as tool tip and button text, the part before it
            // as the status bar prompt.
            a->setToolTip(PromptPart(cmd, 1));
            a->setStatusTip(PromptPart(cmd, 0));
            a->setText(PromptPart(cmd, 1));
        }
    }
    // Must follow the loop above, because each window copies the title its bar has just been
    // given.
    for (const auto& [id, window] : m_floating)
        window->setWindowTitle(m_toolBars[id]->windowTitle());
    // Menu items show their prompt on pane 0 while the pointer is on them.
    for (CMenu* menu : {&GetDocumentMenu(), &GetDefaultMenu()})
        for (QAction* a : menu->CommandActions())
            if (const unsigned cmd = CommandIdOf(a); cmd < ID_LANGUAGE_FIRST || cmd > ID_LANGUAGE_LAST)
                a->setStatusTip(PromptPart(cmd, 0));
    // On the first call the dock panels have not been created yet, hence the tests.
    if (m_objectListBar)
        m_objectListBar->setWindowTitle(GetLanguageText(IDS_OBJECT_LIST_BAR));
    if (m_propertyBar)
        m_propertyBar->setWindowTitle(GetLanguageText(IDS_PROPERTY_BAR));
}

bool CMainFrame::event(QEvent* e)
{
    // Prompts of the item under the pointer go to pane 0; leaving it brings back the text
    // that was there.
    if (e->type() == QEvent::StatusTip && m_wndStatusBar) {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        // Writes to the status bar directly and not through OnSetStatusPaneText, which would
        // overwrite m_paneZeroText with the prompt; the earlier text could then not be brought
        // back. An empty tip means that the pointer has left the item.
        m_wndStatusBar->SetPaneText(0, tip.isEmpty() ? m_paneZeroText : tip);
        return true;
    }
    return CMDIFrameWnd::event(e);
}

// Climbs from the widget through its parents, so a child widget inside a view counts as well. Null
// gives false.
bool CMainFrame::IsNudgeTarget(const QWidget* focus)
{
    for (const QWidget* w = focus; w; w = w->parentWidget())
        if (dynamic_cast<const CLumoraView*>(w))
            return true;
    return false;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* e)
{
    // A floating bar is a window of its own, where its buttons' prompts would end: they go to
    // pane 0 as the docked bars' do.
    if (e->type() == QEvent::StatusTip)
        for (const auto& [id, window] : m_floating)
            if (watched == window)
                return event(e);
    // Only key presses while the frame itself is the active window; in a dialog or a floating bar
    // the arrows keep their usual meaning.
    if (e->type() == QEvent::KeyPress && isActiveWindow()) {
        auto* key = static_cast<QKeyEvent*>(e);
        unsigned id = 0;
        switch (key->key()) {
        case Qt::Key_Left:
            id = ID_HOTKEY_LEFT;
            break;
        case Qt::Key_Up:
            id = ID_HOTKEY_UP;
            break;
        case Qt::Key_Right:
            id = ID_HOTKEY_RIGHT;
            break;
        case Qt::Key_Down:
            id = ID_HOTKEY_DOWN;
            break;
        default:
            break;
        }
        // Only in the view: arrows typed into edit fields, lists and dialogs stay theirs.
        if (id != 0 && m_arrowKeys && key->modifiers() == Qt::NoModifier &&
            IsNudgeTarget(qobject_cast<QWidget*>(watched)) && IsNudgeTarget(QApplication::focusWidget())) {
            // Returning true keeps the key from the view. Qt may offer one key press first to the
            // native window object and then to the widget; the former is no QWidget, so the test
            // on watched fails and the selection moves only once. Arrows with Shift, Ctrl or the
            // keypad modifier pass through unchanged.
            OnHotKey(id);
            return true;
        }
    }
    return CMDIFrameWnd::eventFilter(watched, e);
}

// Group 0 is F1 and F2; any other group number stands for the arrow keys, which are no shortcuts
// but a flag that eventFilter checks.
void CMainFrame::RegisterHotKeys(bool on, int group)
{
    if (group == 0) {
        for (QShortcut* s : m_hotKeys)
            s->setEnabled(on);
    } else {
        m_arrowKeys = on;
    }
}

// Handles F1 and F2 from the shortcuts and the arrows from eventFilter. The result is 1 in every
// case, so it does not tell whether anything was done.
int CMainFrame::OnHotKey(unsigned id)
{
    if (!AfxGetApp())
        return 1;
    CMarkEngine* engine = GetMarkEngine();
    if (id == ID_HOTKEY_MARK || id == ID_HOTKEY_PREVIEW) {
        // Neither key does anything without a connected board and an engine, or while a machine
        // window is open.
        if (!GetApp().m_boardConnected || !engine || CMachineWindowGuard::IsOpen())
            return 1;
        if (id == ID_HOTKEY_MARK) {
            // With safety marking the mark dialog takes F2 itself.
            if (!Hostcfg::GetSafetyMarkState())
                engine->Mark();
        } else {
            engine->TogglePreview();
        }
        return 1;
    }
    double d = Hostcfg::GetAdjustSpace();
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return 1;
    // A refused nudge sets the step to zero, and the next test then leaves before an undo step is
    // recorded.
    if (engine && engine->GetNudgePermission() == 0)
        d = 0.0;
    if (std::fabs(d) == 0.0)
        return 1;
    // The same guard as every change of the selection, before anything is recorded.
    if (doc->GetSelectionList().empty() || doc->GetEditState() == 3 || !GetActiveView())
        return 1;
    // Y grows upwards here: with a step of 0.5, Up gives dy = 0.5, Down gives dy = -0.5 and Left
    // gives dx = -0.5.
    double dx = 0.0, dy = 0.0;
    switch (id) {
    case ID_HOTKEY_LEFT:
        dx = -d;
        break;
    case ID_HOTKEY_UP:
        dy = d;
        break;
    case ID_HOTKEY_RIGHT:
        dx = d;
        break;
    case ID_HOTKEY_DOWN:
        dy = -d;
        break;
    default:
        return 1;
    }
    // The undo step is recorded before the move, so that it holds the old position. All early
    // returns lie above, so a key that moves nothing leaves no undo step.
    doc->RecordModifyUndo();
    doc->MoveSelection(dx, dy, 0.0, true);
    return 1;
}

// Called on the user-interface thread for each device event that OnCreate subscribed to. The views
// are updated whether or not connecting succeeds.
void CMainFrame::OnDeviceChange(bool arrival)
{
    const VX_Rect empty;
    auto updateAll = [&empty] {
        for (const auto& t : GetApp().GetDocTemplates())
            for (CDocument* doc : t->GetDocuments())
                doc->UpdateAllViews(nullptr, HINT_DOCUMENT_CHANGED, &empty);
    };
    if (arrival) {
        // With a board already connected, the arrival of a further device is ignored, so the
        // running connection is not opened again.
        if (GetApp().m_boardConnected)
            return;
        auto notice = std::make_unique<CProgressNoticeDlg>();
        notice->show();
        // The settings are sent only after a successful connection.
        if (GetApp().ConnectBoard(notice.get()))
            GetApp().DownloadBoardSettings(notice.get(), 1);
        updateAll();
        if (m_markPanelDlg)
            m_markPanelDlg->EnableMarkButtons(true);
    } else {
        GetApp().DisconnectBoard();
        updateAll();
    }
    OnSetStatusPaneText(PANE_BOARD_SERIAL, GetApp().m_boardSerial);
}

// Looks for the item in the document menu first and in the default menu after that. Choosing the
// language already in use does nothing.
void CMainFrame::OnLanguage(unsigned id)
{
    if (id < ID_LANGUAGE_FIRST || id > ID_LANGUAGE_LAST)
        return;
    QAction* item = GetDocumentMenu().FindCommand(id);
    if (!item)
        item = GetDefaultMenu().FindCommand(id);
    // The property is asked, not the check mark, because Qt toggles a checkable item before its
    // handler runs.
    if (!item || item->property("activeLanguage").toBool())
        return;
    SwitchLanguage(id);
}

// Fills the language popup and passes in the stored choice. A click on one of the new items goes
// through RouteCommand, as a tool bar button does. Returns the result of the global function of
// the same name.
unsigned CMainFrame::LoadLanguageMenu()
{
    QMenu* popup = GetDocumentMenu().FindPopupOf(ID_LANGUAGE_FIRST);
    const QString chosen =
        GetApp().GetProfileString(QStringLiteral("CurrentSettings"), QStringLiteral("Language"));
    const unsigned last = ::LoadLanguageMenu(popup, ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST, LanguageFolders(),
                                             chosen, [this](unsigned id) { RouteCommand(id); });
    for (QAction* a : GetDocumentMenu().CommandActions())
        if (const unsigned id = CommandIdOf(a); id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST)
            a->setProperty("activeLanguage", id == ID_LANGUAGE_FIRST && a->isChecked());
    return last;
}

// Registers a dialog for SwitchLanguage and ApplyUnitToDialogs. The number must be that of the
// dialog's own texts. Both methods test the pointer for null before they use it.
void CMainFrame::AddTranslatedDialog(QWidget* dialog, unsigned dialogId)
{
    m_translatedDialogs.emplace_back(dialog, dialogId);
}

// The new language is selected first, because every later step fetches its texts from it. If the
// selection fails, nothing has been changed and the method ends.
void CMainFrame::SwitchLanguage(unsigned id)
{
    // 1. The language of the item; pane 0's text is shown again in it.
    const unsigned paneZeroId = FindLanguageTextId(m_paneZeroText);
    if (!SelectLanguage(GetDocumentMenu().Popups(), id))
        return;
    for (QAction* a : GetDocumentMenu().CommandActions())
        if (const unsigned other = CommandIdOf(a); other >= ID_LANGUAGE_FIRST && other <= ID_LANGUAGE_LAST)
            a->setProperty("activeLanguage", other == id);
    GetApp().WriteProfileString(QStringLiteral("CurrentSettings"), QStringLiteral("Language"),
                                LanguageNameOf(GetDocumentMenu().Popups(), id));
    // 2. Menus.
    TranslateMenu(GetDocumentMenu().Popups(), IDR_MARKTYPE);
    if (GetDefaultMenu().IsLoaded())
        TranslateMenu(GetDefaultMenu().Popups(), IDR_MAINFRAME);
    // 3-4. Dialogs and their unit labels.
    for (const auto& [dialog, dialogId] : m_translatedDialogs) {
        if (dialog) {
            TranslateDialog(dialog, dialogId);
            ApplyUnitLabels(dialog, dialogId);
        }
    }
    // Every other dialog and page inside the frame (the property pages, for one) was translated
    // when it was built, in the language of that time.
    for (QWidget* w : findChildren<QWidget*>())
        if (const QVariant dialogId = w->property("dialogId"); dialogId.isValid()) {
            // Widgets are recognised by their "dialogId" property; one without it keeps its old
            // texts here.
            TranslateDialog(w, dialogId.toUInt());
            ApplyUnitLabels(w, dialogId.toUInt());
        }
    // 5-7. Object list, bar captions, tool tips and prompts, the panel's tabs and pen list.
    if (m_objectListDlg)
        m_objectListDlg->RelabelList();
    // Sets the captions and prompts of the bars, and the menu prompts as well.
    retranslateBars();
    if (m_propertyBarDlg)
        m_propertyBarDlg->RelabelTabs();
    if (m_markParamDlg)
        m_markParamDlg->SetColumnTitles();
    if (m_transformDlg)
        m_transformDlg->Retranslate();
    // 8-9. Repaint.
    for (const auto& [dialog, dialogId] : m_translatedDialogs)
        if (dialog && dialog->isVisible())
            dialog->update();
    update();
    // 10. The no-board notice of the views.
    GetApp().m_boardMessage = GetLanguageText(IDS_NO_BOARD);
    // Pane 0: the same prompt in the new language, else the selection summary it showed.
    if (paneZeroId != 0)
        OnSetStatusPaneText(0, GetLanguageText(paneZeroId));
    else if (!m_paneZeroText.isEmpty())
        ShowSelectionInfo();
}

// The dialog is created on first use and then kept, so later calls show the same one. The
// destructor deletes it.
void CMainFrame::ShowTransformDlg()
{
    if (!m_transformDlg)
        m_transformDlg = new CTransformDlg(this);
    m_transformDlg->ShowCentred();
}

void CMainFrame::onViewOffsetBar()
{
    ShowControlBar(ID_BAR_OFFSET, !IsControlBarVisible(ID_BAR_OFFSET));
}

// Cancel leaves everything as it was. On OK the engine gets its new switches at once, while the
// folder, the line limit and the on/off choice are only stored and saved.
void CMainFrame::onLogSettings()
{
    CLogSettingsDlg dlg(this);
    dlg.Load(GetApp().m_EnLog, GetApp().m_LogPath, GetApp().m_logSwitches, GetApp().m_logLabels,
             GetApp().m_MaxLineNum);
    if (dlg.exec() != QDialog::Accepted)
        return;
    GetApp().m_EnLog = dlg.Enabled();
    GetApp().m_logSwitches = dlg.Switches();
    SetEngineLogSwitches(GetApp().m_logSwitches);
    GetApp().m_LogPath = dlg.Folder();
    GetApp().m_MaxLineNum = dlg.LineLimit();
    GetApp().SaveLogSettings();
}

// The text of pane 0 is remembered, even without a status bar, so that event can show it again
// after a prompt and SwitchLanguage can translate it. Returns false when there is no status bar.
bool CMainFrame::OnSetStatusPaneText(int pane, const QString& text)
{
    if (pane == 0)
        m_paneZeroText = text;
    return m_wndStatusBar && m_wndStatusBar->SetPaneText(pane, text);
}

// Panes 2 and 3 are the two time panes set up in OnCreate.
void CMainFrame::ShowMarkTimes(const QString& total, const QString& last)
{
    OnSetStatusPaneText(2, QStringLiteral("Total Time: %1").arg(total));
    OnSetStatusPaneText(3, QStringLiteral("Last Time: %1").arg(last));
}

void CMainFrame::ShowNoDocument()
{
    // Nothing is left to preview, mark or describe: no closed job's selection stays shown.
    if (m_markPanelDlg)
        m_markPanelDlg->EnableMarkButtons(false);
    OnSetStatusPaneText(0, QString());
    if (m_propertyBarDlg)
        m_propertyBarDlg->RefreshProperties(false, 0, -1, true, false, 0);
}

// Brings the panels, and a connected board, into line with the active document. The int argument
// is not used.
void CMainFrame::RefreshForActiveDocument(int)
{
    auto* doc = dynamic_cast<CLumoraDoc*>(GetActiveDocument());
    // Activating another window of the same document stops here, so the lists are not rebuilt and
    // the board is not sent everything again. Storing the pointer also when it is null lets
    // ShowNoDocument run once, not at every call.
    if (doc == GetApp().m_shownDocument)
        return;
    GetApp().m_shownDocument = doc;
    // Also without a document: the buttons turn white.
    if (m_penBar && m_penBar->isVisible())
        m_penBar->update();
    if (!doc) {
        ShowNoDocument();
        return;
    }
    if (m_markPanelDlg)
        m_markPanelDlg->EnableMarkButtons(true);
    if (m_objectListDlg)
        m_objectListDlg->RebuildList();
    if (m_markParamDlg)
        m_markParamDlg->RefreshPenList();
    doc->OnSelectionChanged();
    doc->UpdateBarButtons();
    if (!GetApp().m_boardConnected)
        return;
    // A download never runs under a streaming preview: stop it, download, start it again.
    CMarkEngine* engine = GetMarkEngine();
    // Remembered before the stop, so that only a preview that was running is started again
    // afterwards.
    const bool previewing = engine && engine->IsPreviewing();
    if (previewing)
        engine->StopPreview();
    GetApp().DownloadSystemParameters();
    GetApp().DownloadCorrection();
    GetApp().DownloadMotorParameters();
    // Read once, so that the laser mode and the pen parameters are sent for the same laser type.
    const int laser = Beamset::GetLaserType();
    GetApp().DownloadLaserMode(laser);
    GetApp().DownloadPenParameters(laser);
    if (previewing)
        engine->RestartPreview();
}

void CMainFrame::OnActivateChild(CMDIChildWnd*)
{
    // The node-edit bar shows while the active document's node editor is current.
    auto* doc = dynamic_cast<CLumoraDoc*>(GetActiveDocument());
    // Set on every activation and outside RefreshForActiveDocument, which returns early when the
    // document has not changed. Without a document or a current action the bar is hidden.
    ShowNodeEditBar(doc && doc->GetCurrentAction() && doc->GetCurrentAction()->GetToolId() == 3);
    RefreshForActiveDocument();
}

// Bars and window position are stored before the base class closes the frame, while the widgets
// still exist. If the position cannot be written, a message appears and closing goes on.
void CMainFrame::OnClose()
{
    SaveBarState();
    if (!GetApp().WriteProfileBinary(QStringLiteral("CurrentSettings"), QStringLiteral("Window Placement"),
                                     saveGeometry()))
        AfxMessageBox(GetLanguageText(IDS_SAVE_BAR_ERROR), MB_OK, QStringLiteral(""));
    CMDIFrameWnd::OnClose();
}

// Accepts anything that carries URLs; dropEvent sorts out which of them are local files.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Opens each dropped local file in turn and passes over other URLs. The drop is accepted even if
// none of them was a local file.
void CMainFrame::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            GetApp().OpenDocumentFile(url.toLocalFile());
    event->acceptProposedAction();
}

// Sets a pane's text from any thread. On the frame's own thread it acts at once and returns the
// real result; from another thread, true means only that the text has been queued.
bool WM_SET_PANE_TEXT(int pane, const QString& text)
{
    auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd());
    if (!main)
        return false;
    if (QThread::currentThread() == main->thread())
        return main->OnSetStatusPaneText(pane, text);
    // The range is checked before queuing, because a failure in the queued call could no longer be
    // reported to the caller.
    if (pane < 0 || pane > PANE_BOARD_SERIAL)
        return false;
    // Queued with its own copy of the text: the worker never waits for the user-interface
    // thread, which may itself be waiting for the worker.
    QPointer<CMainFrame> target(main);
    QMetaObject::invokeMethod(
        main,
        [target, pane, copy = QString(text)] {
            if (target)
                target->OnSetStatusPaneText(pane, copy);
        },
        Qt::QueuedConnection);
    return true;
}

// Gives the name shown for an entity type in the selection text. Related types share a name, such
// as an ellipse and an elliptical arc. A few names are fixed words that do not follow the
// language.
QString EntityTypeName(int type)
{
    switch (type) {
    case EntityType::NoType:
        return GetLanguageText(IDS_TYPE_NONE);
    case EntityType::Point:
        return GetLanguageText(IDS_TYPE_POINT);
    case EntityType::Line:
        return GetLanguageText(IDS_TYPE_LINE);
    case EntityType::Polygon:
    case EntityType::RegularPolygon:
        return GetLanguageText(IDS_TYPE_POLYGON);
    case EntityType::Spline:
        return QStringLiteral("Spline");
    case EntityType::Rectangle:
        return GetLanguageText(IDS_TYPE_RECTANGLE);
    case EntityType::Ellipse:
    case EntityType::EllipseArc:
        return GetLanguageText(IDS_TYPE_ELLIPSE);
    case EntityType::Arc:
        return GetLanguageText(IDS_TYPE_ARC);
    case EntityType::Text:
    case EntityType::ArcText:
        return GetLanguageText(IDS_PROMPT_TEXT);
    case EntityType::Barcode:
        return GetLanguageText(IDS_PROMPT_BARCODE);
    case EntityType::Bitmap:
        return QStringLiteral("Dib");
    case EntityType::Delay:
        return GetLanguageText(IDS_TYPE_DELAY);
    case EntityType::Input:
        return GetLanguageText(IDS_TYPE_INPUT);
    case EntityType::Output:
        return GetLanguageText(IDS_TYPE_OUTPUT);
    case EntityType::RAxis:
        return GetLanguageText(IDS_TYPE_R_AXIS);
    case EntityType::XYLinkage:
        return GetLanguageText(IDS_TYPE_XY_AXIS);
    case EntityType::ZAxis:
        return GetLanguageText(IDS_TYPE_Z_AXIS);
    case EntityType::Group:
        return GetLanguageText(IDS_TYPE_GROUP);
    case EntityType::Combine:
        return QStringLiteral("Combine");
    case EntityType::Fill:
        return GetLanguageText(IDS_TYPE_FILL);
    case EntityType::DxfFile:
        return GetLanguageText(IDS_TYPE_DXF);
    case EntityType::PltFile:
        return GetLanguageText(IDS_TYPE_PLT);
    case EntityType::Unnamed:
        return QString();
    case EntityType::BezierSegment:
        return QStringLiteral("BezierSegment");
    case EntityType::Bezier:
        return GetLanguageText(IDS_TYPE_BEZIER);
    case EntityType::MultiLine:
        return QStringLiteral("MLine");
    default: // SplitShape and every unknown code
        return GetLanguageText(IDS_TYPE_UNKNOWN_SHAPE);
    }
}

// One selected rectangle of 10 by 5.5 yields the texts for "selected", "1", "object", its type
// name, "size" and then "10.00,5.50". With three objects the number 3 is shown and the type name
// is left out. A null document gives an empty string.
QString SelectionInfoText(CLumoraDoc* doc)
{
    if (!doc)
        return {};
    const VX_EntityList& selection = doc->GetSelectionList();
    if (selection.empty())
        return GetLanguageText(IDS_NOTHING_SELECTED);
    const VX_Rect& box = doc->GetSelectionBox();
    // The box is tested first, so an invalid one shows as 0.00,0.00 and not as a meaningless size.
    const bool valid = box.IsValidVX_Rect();
    const QString size =
        QString::asprintf("%.2f,%.2f", valid ? box.Width() : 0.0, valid ? box.Height() : 0.0);
    if (selection.size() == 1)
        return GetLanguageText(IDS_SELECTED) + QStringLiteral("1") + GetLanguageText(IDS_OBJECT) +
               EntityTypeName(selection.front()->GetType()) + GetLanguageText(IDS_SIZE) + size;
    return GetLanguageText(IDS_SELECTED) + QString::number(selection.size()) +
           GetLanguageText(IDS_OBJECTS_SELECTED) + size;
}

// Writes the unit's name into a dialog's unit labels. Does nothing without a dialog or before the
// main window exists.
void ApplyUnitLabels(QWidget* dialog, unsigned dialogId)
{
    if (!dialog || !GetApp().GetMainWnd())
        return;
    const int unit =
        GetApp().GetProfileInt(QStringLiteral("CurrentSettings"), QStringLiteral("UnitMmInch"), 0);
    // The stored unit is subtracted from the code: 0 gives UNIT_CODE_MM, 1 the code just below it.
    TranslateUnitText(dialog, dialogId, IDC_UNIT_LABEL, UNIT_CODE_MM - static_cast<unsigned>(unit));
}

// To be called after the unit setting has changed, since ApplyUnitLabels reads the stored value
// anew for each dialog.
void CMainFrame::ApplyUnitToDialogs()
{
    for (const auto& [dialog, dialogId] : m_translatedDialogs)
        ApplyUnitLabels(dialog, dialogId);
    // Values shown in the old unit would be read back wrongly: show them again from the pen.
    if (m_markParamDlg)
        if (const VX_LayerManager* pens = GetActiveLayerManager())
            m_markParamDlg->ShowPen(pens->GetCurrentLayer());
    for (const auto& [dialog, dialogId] : m_translatedDialogs)
        if (dialog && dialog->isVisible())
            dialog->update();
}

// Without an active document pane 0 is left alone; ShowNoDocument is what clears it.
void ShowSelectionInfo()
{
    if (CLumoraDoc* doc = GetActiveDoc())
        WM_SET_PANE_TEXT(0, SelectionInfoText(doc));
}

void ResetMarkEngine()
{
    if (CMarkEngine* engine = GetMarkEngine())
        engine->RestartPreview();
}

// The bounds are reset before the restart, so that the restarted preview does not begin with the
// old ones.
void ResetMarkEngineBounds()
{
    if (CMarkEngine* engine = GetMarkEngine())
        engine->ResetPreviewBounds();
    ResetMarkEngine();
}

// Counts the documents of the first template only. With two or more open the preview goes on; with
// one or none it stops.
void StopPreviewIfLastDocument()
{
    const auto& templates = GetApp().GetDocTemplates();
    if (templates.empty() || templates.front()->GetDocuments().size() < 2)
        if (CMarkEngine* engine = GetMarkEngine())
            engine->StopPreview();
}

// Pens run from 0 to 255; any other number is ignored and the old pen stays. The number is stored
// even before the pen bar exists, and createToolBars then passes it on. Redrawing the buttons is
// left to SyncPenBar.
void CMainFrame::SetCurrentPen(int pen)
{
    if (pen < 0 || pen > 255)
        return;
    m_currentPen = pen;
    if (m_penBar)
        m_penBar->m_currentPen = pen;
}

void SyncPenBar(int pen)
{
    auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd());
    CPenBarDlg* bar = main ? main->GetPenBarDlg() : nullptr;
    if (!bar || pen < 0 || pen > 255)
        return;
    main->SetCurrentPen(pen);
    // A valid pen at or above kPenButtonCount becomes the current pen but matches no button here.
    for (int i = 0; i < kPenButtonCount; ++i)
        bar->GetPenButton(i)->setChecked(i == pen);
    bar->UpdateData(false);
}
