#pragma once
// The main window: the MDI area with the document windows, the menus 128 and 129, the tool
// bars with their true-colour images, the docking bars (property panel and object list), the
// pen and offset bars, the shaping window and the five-pane status bar. It keeps the bar
// layout and the window placement, takes the application shortcuts F1/F2 and the arrow-key
// nudge, follows the board being plugged in or removed, holds off standby while a run or
// preview is active, switches the language at run time, and offers the services other parts
// call (pane texts, selection info, refresh for the active document).
// Owned by the application object. User-interface thread, except WM_SET_PANE_TEXT.

#include <MDIFrameWnd.h>

#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class CImageToolBar;
class CLumoraDoc;
class COffsetBarDlg;
class CSculptDlg;
class CMarkPanelDlg;
class CObjectListDlg;
class CMarkParamDlg;
class CPenBarDlg;
class CPenDialogBar;
class CPropertyBarDlg;
class CSleepInhibitor;
class CTransformDlg;
class CStatusBar;
class QDialog;
class QDockWidget;
class QShortcut;
class QToolBar;
class QWidget;

class CMainFrame : public CMDIFrameWnd
{
public:
    CMainFrame();
    ~CMainFrame() override;

    /// Status pane 0-4 gets the text; false for a pane that does not exist.
    bool OnSetStatusPaneText(int pane, const QString& text);
    CStatusBar* GetStatusBar() const { return m_wndStatusBar; }
    /// The property panel and its pen pages; null until the panel has made them.
    CPropertyBarDlg* GetPropertyBarDlg() const { return m_propertyBarDlg; }
    CMarkPanelDlg* GetMarkPanelDlg() const { return m_markPanelDlg; }
    CMarkParamDlg* GetMarkParamDlg() const { return m_markParamDlg; }
    void SetPanelPages(CPropertyBarDlg* panel, CMarkPanelDlg* markPanel, CMarkParamDlg* penPage)
    {
        m_propertyBarDlg = panel;
        m_markPanelDlg = markPanel;
        m_markParamDlg = penPage;
    }
    /// The object list inside the object-list bar; null while there is none.
    CObjectListDlg* GetObjectListDlg() const { return m_objectListDlg; }
    /// Empties the object list (the active job closes).
    void ClearObjectList();
    /// The pen bar's dialog and its docking bar; null while there are none.
    CPenBarDlg* GetPenBarDlg() const { return m_penBar; }
    CPenDialogBar* GetPenDialogBar() const { return m_penDialogBar; }
    /// The pen the pen bar shows (0-255) in its field 1858; other numbers are refused.
    int GetCurrentPen() const { return m_currentPen; }
    void SetCurrentPen(int pen);

    /// Shows the bars that the user level allows.
    void ShowBarsForUserLevel(int level);
    /// Shows or hides the node-edit bar.
    void ShowNodeEditBar(bool show);
    /// A floating bar (node edit, 3-D display) shown or hidden; when first shown it is placed at
    /// the document area's origin.
    void ShowFloatingBar(unsigned barId, bool show);
    /// Switches the texts to the language of the command (35000-35010).
    void SwitchLanguage(unsigned languageCommand);
    /// Fills the language submenu from the program's language folder; the last id used.
    unsigned LoadLanguageMenu();
    /// The last job closed: the mark buttons off, pane 0 and the property sheet empty.
    void ShowNoDocument();
    /// Brings panels and downloads up to date for the active document.
    void RefreshForActiveDocument(int unused = 0);
    /// Group 0: F1 and F2 on or off (off while the modal mark dialog runs); other groups: the
    /// arrow-key nudge.
    void RegisterHotKeys(bool on, int group);
    /// F1, F2 and the arrows (ID_HOTKEY_...). Returns 1 in every case.
    int OnHotKey(unsigned id);
    /// The board was plugged in (true) or removed (false).
    void OnDeviceChange(bool arrival);
    /// Language commands: switches unless the item already carries the check mark.
    void OnLanguage(unsigned id);
    /// The dialog follows language switches (it is translated by its id) while it lives.
    void AddTranslatedDialog(QWidget* dialog, unsigned dialogId);
    /// The display unit changed: every translated dialog relabels its units and is repainted,
    /// and the pen tab shows the current pen again from the stored pen, in the new unit.
    void ApplyUnitToDialogs();
    void ShowMarkTimes(const QString& total, const QString& last);

    /// The transform dialog, made on first use and owned by the frame; null until then.
    CTransformDlg* GetTransformDlg() const { return m_transformDlg; }
    /// Arrange > Transform: makes the dialog once, then shows and centres it.
    void ShowTransformDlg();

    /// The tool bar or docking bar of the id (ID_BAR_...), null when there is none.
    QWidget* GetControlBar(unsigned barId) const;
    /// Shows or hides a bar (tool bar, docking bar or floating bar).
    void ShowControlBar(unsigned barId, bool show);
    bool IsControlBarVisible(unsigned barId) const;
    QWidget* GetShapingWindow() const;
    COffsetBarDlg* GetOffsetBarDlg() const { return m_offsetBarDlg; }
    CSculptDlg* GetSculptDlg() const { return m_sculptDlg; }
    /// The offset strip's Apply and the shaping window's button follow the selection.
    void RefreshShapingButtons(const CLumoraDoc* doc);
    /// Stores and restores the bar layout under "ControlBar"; a stored layout of another
    /// version is ignored and the default layout stays.
    void SaveBarState();
    bool LoadBarState();
    /// Whether the widget is where the arrow keys nudge the selection: the editor view.
    static bool IsNudgeTarget(const QWidget* focus);

protected:
    int OnCreate() override;
    void OnClose() override;
    void OnActivateChild(CMDIChildWnd* child) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createToolBars();
    void createDockingBars();
    void setDefaultLayout();
    void retranslateBars();
    void updateBarButtons();
    void updateSleepInhibitor();
    void onViewOffsetBar();
    void onLogSettings();
    void addBarToggle(unsigned command, unsigned barId, bool levelRule);
    QToolBar* floatingBar(unsigned barId) const;

    CStatusBar* m_wndStatusBar = nullptr;
    CPropertyBarDlg* m_propertyBarDlg = nullptr; ///< child widgets, owned by their parents
    CMarkPanelDlg* m_markPanelDlg = nullptr;
    CMarkParamDlg* m_markParamDlg = nullptr;
    CPenBarDlg* m_penBar = nullptr;
    CObjectListDlg* m_objectListDlg = nullptr; ///< owned by the object-list bar
    CPenDialogBar* m_penDialogBar = nullptr;
    int m_currentPen = 0;
    std::map<unsigned, QToolBar*> m_toolBars; ///< docked bars, owned by the window
    std::map<unsigned, QWidget*> m_floating;  ///< floating tool windows holding a bar
    QDockWidget* m_propertyBar = nullptr;
    QDockWidget* m_objectListBar = nullptr;
    COffsetBarDlg* m_offsetBarDlg = nullptr;
    CSculptDlg* m_sculptDlg = nullptr;
    std::vector<std::pair<QPointer<QWidget>, unsigned>> m_translatedDialogs;
    std::unique_ptr<CSleepInhibitor> m_sleepInhibitor;
    bool m_sleepInhibitReported = false;
    QString m_paneZeroText; ///< pane 0 without the prompt of the item under the pointer
    int m_deviceSubscription = -1;
    std::vector<QShortcut*> m_hotKeys; ///< F1, F2; owned by the window
    bool m_arrowKeys = true;
    CTransformDlg* m_transformDlg = nullptr; ///< owned
};

/// Status pane text, from any thread: a direct call on the user-interface thread; from another
/// thread the text is copied and delivered queued (true when it was handed over), so a worker
/// never waits for the user-interface thread. False without a main window or for a pane that
/// does not exist.
bool WM_SET_PANE_TEXT(int pane, const QString& text);

/// The unit labels (control IDC_UNIT_LABEL) of a dialog name the display unit of the profile.
/// Nothing without the application's main window or for a null dialog.
void ApplyUnitLabels(QWidget* dialog, unsigned dialogId);
/// The selection text on pane 0: nothing selected, one object with its kind and size, or the
/// count and the common size.
void ShowSelectionInfo();
/// The selection text ShowSelectionInfo shows, for the document (empty without one).
class CLumoraDoc;
QString SelectionInfoText(CLumoraDoc* doc);
/// The name of an object kind as the selection text shows it.
QString EntityTypeName(int type);
/// Restarts a running preview with the changed job.
void ResetMarkEngine();
/// Forgets the last preview box, then ResetMarkEngine, so the restarted preview sends it again.
void ResetMarkEngineBounds();
/// Stops the preview when fewer than two documents are open.
void StopPreviewIfLastDocument();
/// The pen bar shows the pen (its button pressed for pens 0-7) and remembers it as current.
void SyncPenBar(int pen);
