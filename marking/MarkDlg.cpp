#include "MarkDlg.h"

#include "MarkEngine.h"

#include <app/Globals.h>
#include <app/LogFile.h>
#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>

#include <BoardApi.h>
#include <Hostcfg.h>
#include <Stagefit.h>
#include <VX_MarkCtrl.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include <chrono>
#include <thread>

namespace {
CMarkDlg::ModalRunner g_modalRunner;

QPushButton* Button(QDialog* dlg, int id)
{
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (b->property("controlId").toInt() == id)
            return b;
    return nullptr;
}
} // namespace

/// Esc or the window's close button: a running run is stopped (its end closes the window).
class CMarkDlg::MarkWindow : public QDialog
{
public:
    explicit MarkWindow(CMarkDlg& owner) : m_owner(owner) {}
    void reject() override { m_owner.OnCancel(); }

private:
    CMarkDlg& m_owner;
};

void CMarkDlg::SetModalRunner(ModalRunner runner) { g_modalRunner = std::move(runner); }

void CMarkDlg::DoModal()
{
    m_shown = 1;
    if (g_modalRunner) {
        g_modalRunner(*this);
        m_shown = 0;
        return;
    }
    MarkWindow dlg(*this);
    dlg.setWindowTitle(QStringLiteral("标刻"));
    auto* layout = new QHBoxLayout(&dlg); // owned by the dialog
    const struct { int id; const char* text; } buttons[] = {
        {IDC_STOP_MARK, "停止标刻"}, {IDC_START_MARK, "启动标刻"}, {IDC_EXIT_MARK, "退出"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), &dlg); // owned by the dialog
        button->setProperty("controlId", b.id);
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    QObject::connect(Button(&dlg, IDC_STOP_MARK), &QPushButton::clicked, [this] { OnStopMark(); });
    QObject::connect(Button(&dlg, IDC_START_MARK), &QPushButton::clicked, [this] { OnStartMark(); });
    QObject::connect(Button(&dlg, IDC_EXIT_MARK), &QPushButton::clicked, [this] { EndDialog(); });
    m_window = &dlg;
    if (Hostcfg::GetSafetyMarkState())
        EnableButtons(true, false, true);
    else
        EnableButtons(false, true, false);
    dlg.exec();
    m_window = nullptr;
    m_shown = 0;
}

void CMarkDlg::EndDialog()
{
    if (m_window)
        m_window->done(QDialog::Accepted);
}

void CMarkDlg::EnableButtons(bool start, bool stop, bool exit)
{
    if (!m_window)
        return;
    Button(m_window, IDC_START_MARK)->setEnabled(start);
    Button(m_window, IDC_STOP_MARK)->setEnabled(stop);
    Button(m_window, IDC_EXIT_MARK)->setEnabled(exit);
}

void CMarkDlg::SetRunning(int running)
{
    m_running = running;
    if (!running)
        m_stopPending = 0;
}

void CMarkDlg::OnStopMark()
{
    SetMarkCtrlFlag(1);
    if (!m_running) {
        // The worker waits for the content refresh; its next check ends the run.
        m_stopPending = 1;
        return;
    }
    m_engine.StopRun();
}

void CMarkDlg::OnCancel()
{
    if (m_engine.IsMarking())
        OnStopMark();
    else
        EndDialog();
}

void CMarkDlg::OnStartMark()
{
    if (m_engine.IsMarking())
        return;
    EnableButtons(false, true, false);
    if (!m_engine.StartMark()) {
        EnableButtons(true, false, true);
        g_bMarkFinished = 1;
    }
}

void CMarkDlg::OnMarkFinished()
{
    if (Stagefit::IsTableModuleEnable())
        Stagefit::TableModuleHome(-1);
    CLumoraDoc* doc = GetActiveDoc();
    if (theApp.GetMainWnd() && doc) {
        m_engine.CheckVariableContents();
        if (m_engine.m_ContentsVary) {
            doc->OnSelectionChanged();
            doc->UpdateBarButtons();
            doc->UpdateAllViews(nullptr, 45, &doc->GetSelectionBox());
        }
        m_engine.SetOutputBit(m_engine.m_BusySignal, false);
        if (m_engine.m_EndSignal > 0 && m_engine.m_EndPulseWidth > 0) {
            m_engine.SetOutputBit(m_engine.m_EndSignal, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(m_engine.m_EndPulseWidth));
            m_engine.SetOutputBit(m_engine.m_EndSignal, false);
        }
        m_engine.ShowToolPrompt();
        if (Hostcfg::GetAutoPreviewState()) {
            m_engine.ResetPreviewBounds();
            m_engine.RestartPreview();
        }
    } else {
        // Busy never stays on, whatever else is missing.
        m_engine.SetOutputBit(m_engine.m_BusySignal, false);
    }
    if (!Hostcfg::GetSafetyMarkState())
        EndDialog();
    EnableButtons(true, false, true);
}
