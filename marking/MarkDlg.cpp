#include "MarkDlg.h"

#include <engine/MarkEngine.h>

#include <LogFile.h>
#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <frame/ProgressNoticeDlg.h>
#include <resources/FrameIds.h>
#include <resources/MarkIds.h>
#include <resources/Resource.h>

#include <BoardApi.h>
#include <Hostcfg.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <Stagefit.h>
#include <VX_MarkCtrl.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace {
CMarkDlg::ModalRunner g_modalRunner;
} // namespace

/// Esc or the window's close button go to OnCancel (a running run is stopped, and its end
/// closes the window); showing the window sets the buttons up.
class CMarkDlg::MarkWindow : public QDialog
{
public:
    explicit MarkWindow(CMarkDlg& owner) : m_owner(owner)
    {
        setWindowTitle(QStringLiteral("标刻"));
        auto* layout = new QHBoxLayout(this); // owned by the window
        const struct
        {
            int id;
            const char* text;
        } buttons[] = {{IDC_STOP_MARK, "停止标刻"}, {IDC_START_MARK, "启动标刻"}, {IDC_EXIT_MARK, "退出"}};
        for (const auto& b : buttons) {
            auto* button = new QPushButton(QString::fromUtf8(b.text), this); // owned by the window
            button->setProperty("controlId", b.id);
            button->setAutoDefault(false);
            layout->addWidget(button);
        }
        // OK and Cancel of the template exist but are hidden; OK is disabled too.
        for (const auto& [id, text] : {std::pair{IDOK_BUTTON, "确定"}, std::pair{IDCANCEL_BUTTON, "取消"}}) {
            auto* button = new QPushButton(QString::fromUtf8(text), this); // owned by the window
            button->setProperty("controlId", id);
            button->setAutoDefault(false);
            button->hide();
            if (id == IDOK_BUTTON)
                button->setEnabled(false);
        }
        connect(m_owner.ButtonOf(this, IDC_STOP_MARK), &QPushButton::clicked, this,
                [this] { m_owner.OnStopMark(); });
        connect(m_owner.ButtonOf(this, IDC_START_MARK), &QPushButton::clicked, this,
                [this] { m_owner.OnStartMark(); });
        connect(m_owner.ButtonOf(this, IDC_EXIT_MARK), &QPushButton::clicked, this,
                [this] { m_owner.EndDialog(); });
        TranslateDialog(this, IDD_MARK_DIALOG);
    }
    void reject() override { m_owner.OnCancel(); }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        if (!event->spontaneous())
            m_owner.OnShowWindow();
    }

private:
    static constexpr int IDOK_BUTTON = 1;
    static constexpr int IDCANCEL_BUTTON = 2;
    CMarkDlg& m_owner;
};

void CMarkDlg::SetModalRunner(ModalRunner runner)
{
    g_modalRunner = std::move(runner);
}

CMarkDlg::CMarkDlg(CMarkEngine& engine, MarkReporter& reporter) : m_engine(engine), m_reporter(reporter) {}

CMarkDlg::~CMarkDlg()
{
    // An End pulse still on is not left on when the program ends.
    if (m_pulseOn)
        m_engine.SetOutputBit(m_engine.m_EndSignal, false);
}

QPushButton* CMarkDlg::ButtonOf(const QWidget* window, int id)
{
    if (!window)
        return nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->property("controlId").toInt() == id)
            return b;
    return nullptr;
}

QPushButton* CMarkDlg::GetButton(int id) const
{
    return ButtonOf(m_window, id);
}

void CMarkDlg::DoModal()
{
    MarkWindow dlg(*this);
    m_window = &dlg;
    m_shown = 1;
    QShortcut* f2 = nullptr;
    if (Hostcfg::GetSafetyMarkState()) {
        // The main frame's F2 is off during the modal loop; the dialog takes it.
        f2 = new QShortcut(QKeySequence(Qt::Key_F2), &dlg); // owned by the window
        f2->setContext(Qt::WindowShortcut);
        QObject::connect(f2, &QShortcut::activated, &dlg, [this] { OnHotKey(ID_HOTKEY_MARK); });
    }
    if (g_modalRunner) {
        dlg.show();
        g_modalRunner(*this);
        dlg.hide();
    } else {
        dlg.exec();
    }
    m_window = nullptr;
    m_shown = 0;
}

void CMarkDlg::EndDialog()
{
    if (m_window)
        m_window->done(QDialog::Accepted);
}

void CMarkDlg::OnShowWindow()
{
    if (Hostcfg::GetSafetyMarkState()) {
        EnableButtons(true, false, true);
        FocusButton(IDC_START_MARK);
    } else {
        // The run is already going: only Stop is usable.
        EnableButtons(false, true, false);
        FocusButton(IDC_STOP_MARK);
    }
}

void CMarkDlg::EnableButtons(bool start, bool stop, bool exit)
{
    if (!m_window)
        return;
    GetButton(IDC_START_MARK)->setEnabled(start);
    GetButton(IDC_STOP_MARK)->setEnabled(stop);
    GetButton(IDC_EXIT_MARK)->setEnabled(exit);
}

void CMarkDlg::FocusButton(int id)
{
    if (QPushButton* b = GetButton(id))
        b->setFocus();
}

void CMarkDlg::OnStopMark()
{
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
    FocusButton(IDC_STOP_MARK);
    if (!m_engine.StartMark()) {
        EnableButtons(true, false, true);
        FocusButton(IDC_START_MARK);
        g_bMarkFinished = 1;
    }
}

int CMarkDlg::OnHotKey(unsigned id)
{
    if (id == ID_HOTKEY_MARK)
        OnStartMark();
    return 0;
}

int CMarkDlg::ClampEndPulseWidth(int width, bool* clamped)
{
    return CMarkEngine::ClampEndPulseWidth(width, clamped);
}

void CMarkDlg::SendEndPulse()
{
    const int width = ClampEndPulseWidth(m_engine.m_EndPulseWidth);
    if (m_engine.m_EndSignal <= 0 || width <= 0)
        return;
    if (!m_pulseTimers)
        m_pulseTimers = std::make_unique<QObject>();
    m_engine.SetOutputBit(m_engine.m_EndSignal, true);
    m_pulseOn = true;
    // The line is cleared by a timer: the user-interface thread never sleeps for the pulse.
    const std::uint64_t generation = ++m_pulseGeneration;
    const int signal = m_engine.m_EndSignal;
    QTimer::singleShot(width, m_pulseTimers.get(), [this, generation, signal] {
        if (generation != m_pulseGeneration)
            return;
        m_engine.SetOutputBit(signal, false);
        m_pulseOn = false;
    });
}

void CMarkDlg::OnMarkFinished()
{
    // A run that ended because the board went away is no normal end: nothing more reaches the
    // board (no table homing, no Busy off, no End pulse that tells a machine "done", no
    // preview), and even with safety marking the dialog closes, since nothing can start.
    const bool boardLost = m_engine.GetRunEnd() == CMarkEngine::RunEnd::BoardLost;
    if (!boardLost && Stagefit::IsTableModuleEnable()) {
        CProgressNoticeDlg notice;
        notice.SetMessage(GetLanguageText(IDS_RESET_TABLE));
        notice.show();
        Stagefit::TableModuleHome(-1);
    }
    CLumoraDoc* doc = GetActiveDoc();
    QWidget* main = GetApp().GetMainWnd();
    if (main && doc) {
        m_engine.CheckVariableContents();
        if (m_engine.ContentsVary()) {
            doc->OnSelectionChanged();
            doc->UpdateBarButtons();
            doc->UpdateAllViews(nullptr, 45, &doc->GetSelectionBox());
        }
    }
    // Busy and End belong to the machine: they follow every end of a run, whatever the
    // window and document are doing.
    if (!boardLost) {
        m_engine.SetOutputBit(m_engine.m_BusySignal, false);
        SendEndPulse();
    }
    m_reporter.ShowToolPrompt();
    if (!boardLost && main && Hostcfg::GetAutoPreviewState()) {
        m_engine.ResetPreviewBounds();
        m_engine.RestartPreview();
    }
    if (boardLost || !Hostcfg::GetSafetyMarkState())
        EndDialog();
    EnableButtons(true, false, true);
}
