#pragma once
// The user interface's side of the marking engine: builds the job snapshot from the active
// document and the mark panel, and carries the engine's reports to the mark panel, the mark
// dialog (which it owns), the status bar and message boxes. The application object keeps one
// beside the engine. Threads as MarkReporter.h says, call by call; the rest is for the
// user-interface thread.

#include "MarkDlg.h"

#include <engine/MarkJob.h>
#include <engine/MarkReporter.h>

#include <atomic>

class CMarkEngine;
class CMarkPanelDlg;

class CMarkRunReporter : public MarkReporter
{
public:
    explicit CMarkRunReporter(CMarkEngine& engine);
    ~CMarkRunReporter() override;
    CMarkRunReporter(const CMarkRunReporter&) = delete;
    CMarkRunReporter& operator=(const CMarkRunReporter&) = delete;

    CMarkDlg& GetMarkDlg() { return m_markDlg; }
    /// The main frame's mark panel; null without a main frame or before the panel is made.
    CMarkPanelDlg* GetMarkPanel() const;
    /// A panel that goes away is no longer reached by runs.
    void ForgetMarkPanel(CMarkPanelDlg* panel);
    /// What every job taken from now on does around its passes (tests vary it).
    void SetContentRefresh(ContentRefresh refresh) { m_refresh = std::move(refresh); }
    /// Called when a run has ended, after its last advance: closes what the refresh opened and
    /// shows why it stopped the run.
    void SetContentRunEnd(std::function<void()> end) { m_contentRunEnd = std::move(end); }

    bool TakeMarkJob(MarkJob& job) override;
    int Message(MarkMessage message, const QStringList& args) override;
    void ShowStatus(MarkStatus status) override;
    void ShowToolPrompt() override;
    void EnableMarkButtons(bool enable) override;
    void OnRunStarted(int overallCount, int timerId) override;
    void OnRunAborted() override;
    void RunMarkDialog() override;
    void OnRunFinished() override;
    void OnMarkProgress(unsigned marks) override;
    void OnPassTime(unsigned ms) override;
    void OnMarkEnd(int timerId) override;
    bool IsMarkDialogShown() const override { return m_markDlg.IsShown(); }
    void CancelMarkDialog() override;
    void ExternalStart() override;
    void OnFillsTurned() override;

private:
    CMarkEngine& m_engine;
    CMarkDlg m_markDlg;
    /// Taken on the user-interface thread with the job; workers post to it.
    std::atomic<CMarkPanelDlg*> m_panel{nullptr};
    int m_selectedOnly = 0; ///< the panel's last setting, for jobs taken without a panel
    ContentRefresh m_refresh;
    std::function<void()> m_contentRunEnd;
};
