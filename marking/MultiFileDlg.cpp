/*
 * Edits a queue of job files and runs it by polling. An edit goes to m_queue first, which may
 * refuse it; only an accepted one is saved and shown, and the list's rows follow the queue's
 * entries one to one. OnStart gives the queue the loader and an engine runner, then the timer
 * calls OnTimer, which polls the queue until it no longer runs. ShowState derives the texts and
 * the enabled controls from the queue's state, so nothing else has to switch them.
 */
#include "MultiFileDlg.h"

#include "PenFieldText.h"

#include <document/LumoraDoc.h>
#include <engine/MarkEngine.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <resources/MachineIds.h>
#include <resources/Resource.h>

#include <AppDirectory.h>
#include <Beamset.h>
#include <FileDialog.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <VX_Archive.h>

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Larger job files are refused as the editor refuses them.
constexpr qint64 kMaxJobFileBytes = qint64(1) << 30;
// Twenty polls a second while the queue runs.
constexpr int kPollMs = 50;
} // namespace

// Constructor and destructor are defined here because the unique_ptr needs the complete
// CLumoraDoc, which the header only declares.
CJobFileLoader::CJobFileLoader() = default;
CJobFileLoader::~CJobFileLoader() = default;

// The earlier document is released first, even if this load then fails, so pointers in a job from
// an earlier Load are no longer valid. On failure the given job is left unchanged.
bool CJobFileLoader::Load(const QString& path, MarkJob& job)
{
    Release();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxJobFileBytes)
        return false;
    // Kept local until it is read completely: when Serialize throws, the half-read document is
    // destroyed and m_doc stays null.
    auto doc = std::make_unique<CLumoraDoc>();
    try {
        const QByteArray data = file.readAll();
        // The size is passed along because the data may hold zero bytes, at which a plain C string
        // would end.
        VX_Archive ar(std::string(data.constData(), static_cast<std::size_t>(data.size())));
        doc->Serialize(ar);
    } catch (const std::exception&) {
        return false;
    }
    m_doc = std::move(doc);
    // Everything not set below goes back to its default, so nothing of the previous file's job
    // carries over. Both lists are the same one here, as no 3D preview list is used.
    job = MarkJob{};
    job.objects = job.runObjects = &m_doc->GetEntityList();
    job.pens = &m_doc->GetLayerManager();
    return true;
}

// Pointers in the job that Load filled lead into this document, so the job must be out of use by
// now.
void CJobFileLoader::Release()
{
    m_doc.reset();
}

CMultiFileDlg::CMultiFileDlg(QWidget* parent) : QDialog(parent), m_timer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("多文件标刻"));
    m_list = WithControlId(new QListWidget(this), IDC_QUEUE_LIST);
    auto* add = WithControlId(new QPushButton(QStringLiteral("添加..."), this), IDC_QUEUE_ADD);
    auto* remove = WithControlId(new QPushButton(QStringLiteral("删除"), this), IDC_QUEUE_REMOVE);
    auto* up = WithControlId(new QPushButton(QStringLiteral("上移"), this), IDC_QUEUE_UP);
    auto* down = WithControlId(new QPushButton(QStringLiteral("下移"), this), IDC_QUEUE_DOWN);
    auto* countLabel =
        WithControlId(new QLabel(GetLanguageText(IDS_QUEUE_COUNT_RANGE), this), IDC_QUEUE_LABEL_COUNT);
    m_count = WithControlId(new QLineEdit(QStringLiteral("1"), this), IDC_QUEUE_COUNT);
    countLabel->setBuddy(m_count);
    m_start = WithControlId(new QPushButton(QStringLiteral("开始"), this), IDC_QUEUE_START);
    m_stop = WithControlId(new QPushButton(QStringLiteral("停止"), this), IDC_QUEUE_STOP);
    auto* close = WithControlId(new QPushButton(QStringLiteral("关闭"), this), IDC_QUEUE_CLOSE);
    m_state = WithControlId(new QLabel(this), IDC_QUEUE_STATE);
    // In a QDialog an auto-default button is pressed by Enter, so ending a count with Enter could
    // otherwise trigger one of these.
    for (QPushButton* b : {add, remove, up, down, m_start, m_stop, close})
        b->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(m_count, &QLineEdit::editingFinished, this, [this] { OnCountChanged(); });
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    // The row is -1 when the list is emptied, which the range test catches. Otherwise the edit
    // takes over the count of the newly selected entry.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(m_queue.Entries().size()))
            m_count->setText(QString::number(m_queue.Entries()[static_cast<std::size_t>(row)].count));
    });
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(); });

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {add, remove, up, down})
        side->addWidget(b);
    side->addWidget(countLabel);
    side->addWidget(m_count);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_state, 1);
    bottom->addWidget(m_start);
    bottom->addWidget(m_stop);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    resize(560, 360);
    TranslateDialog(this, IDD_MULTI_FILE);
    m_queue.Load(QueueFilePath());
    Refresh();
}

// The queue is stopped here because m_loader, declared after m_queue, is destroyed before it.
CMultiFileDlg::~CMultiFileDlg()
{
    m_queue.Stop();
    m_timer->stop();
}

QString CMultiFileDlg::QueueFilePath()
{
    // The name is appended without a separator, so the directory has to end with one.
    return QString::fromStdString(GetAppDirectory() + "JobQueue.ini");
}

void CMultiFileDlg::Refresh()
{
    // Read before clear(), which loses the selection. After the last of three files is removed,
    // row 2 is clamped to 1; with nothing selected, -1 becomes 0. An empty list is left out
    // because clamp needs an upper limit not below the lower.
    const int row = m_list->currentRow();
    m_list->clear();
    for (const CJobQueue::Entry& e : m_queue.Entries())
        m_list->addItem(QStringLiteral("%1  × %2").arg(QFileInfo(e.path).fileName()).arg(e.count));
    if (m_list->count() != 0)
        m_list->setCurrentRow(std::clamp(row, 0, m_list->count() - 1));
    ShowState();
}

void CMultiFileDlg::Save()
{
    m_queue.Save(QueueFilePath());
}

void CMultiFileDlg::OnAdd()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("Mark file (*.lrj)");
    const QString path = AfxPromptFileName(request);
    if (path.isEmpty())
        return;
    // A new file marks once; its count is set with the file selected.
    if (!m_queue.Add(path, 1)) {
        AfxMessageBox(GetLanguageText(IDS_QUEUE_FULL).arg(CJobQueue::kMaxEntries));
        return;
    }
    Save();
    Refresh();
    m_list->setCurrentRow(m_list->count() - 1);
}

void CMultiFileDlg::OnRemove()
{
    if (m_queue.Remove(m_list->currentRow())) {
        Save();
        Refresh();
    }
}

void CMultiFileDlg::OnMove(int direction)
{
    // The old row is kept so the selection can follow the entry: row 2 moved up by -1 is selected
    // again as row 1.
    const int row = m_list->currentRow();
    if (m_queue.Move(row, direction)) {
        Save();
        Refresh();
        m_list->setCurrentRow(row + direction);
    }
}

// Returns false without a message when no entry is selected or the queue runs. ParseNumber shows
// its own message for text that is no integer; a refused count leaves the entry at its old value.
bool CMultiFileDlg::OnCountChanged()
{
    const int row = m_list->currentRow();
    if (row < 0 || m_queue.IsRunning())
        return false;
    int count = 0;
    if (!ParseNumber(m_count, count))
        return false;
    if (!m_queue.SetCount(row, count)) {
        AfxMessageBox(GetLanguageText(IDS_QUEUE_COUNT_RANGE) + QLatin1Char(' ') +
                      GetLanguageText(IDS_RANGE_IS) + QStringLiteral("1--%1").arg(CJobQueue::kMaxCount));
        return false;
    }
    Save();
    Refresh();
    return true;
}

void CMultiFileDlg::OnStart()
{
    CMarkEngine* engine = GetMarkEngine();
    if (!engine || !GetApp().m_boardConnected || m_queue.IsRunning())
        return;
    CJobQueue::Runner runner = CJobQueue::EngineRunner(*engine);
    // The active job's pens go back to the board at the end.
    runner.finished = [] {
        // Tested again at the end, since the connection may have been lost during the run.
        if (GetApp().m_boardConnected)
            GetApp().DownloadPenParameters(Beamset::GetLaserType());
    };
    m_timer->start(kPollMs);
    m_queue.Start(m_loader, std::move(runner));
    // Polls at once instead of waiting 50 ms, and stops the timer again if the queue is not
    // running after that.
    OnTimer();
}

void CMultiFileDlg::OnStop()
{
    m_queue.Stop();
    OnTimer();
}

void CMultiFileDlg::OnTimer()
{
    // Polled before the test, because the poll may be what ends the run.
    m_queue.Poll();
    if (!m_queue.IsRunning())
        m_timer->stop();
    ShowState();
}

void CMultiFileDlg::ShowState()
{
    const CJobQueue::State state = m_queue.GetState();
    const int index = m_queue.CurrentIndex();
    const auto& entries = m_queue.Entries();
    switch (state) {
    case CJobQueue::State::Running:
        if (index >= 0 && index < static_cast<int>(entries.size()))
            m_state->setText(GetLanguageText(IDS_QUEUE_STATE_RUNNING)
                                 .arg(index + 1)
                                 .arg(entries.size())
                                 .arg(QFileInfo(entries[static_cast<std::size_t>(index)].path).fileName())
                                 .arg(entries[static_cast<std::size_t>(index)].count));
        break;
    case CJobQueue::State::Done:
        m_state->setText(GetLanguageText(IDS_QUEUE_STATE_DONE));
        break;
    case CJobQueue::State::Stopped:
    case CJobQueue::State::Failed:
        m_state->setText(GetLanguageText(IDS_QUEUE_STATE_STOPPED));
        break;
    case CJobQueue::State::Idle:
        m_state->setText(GetLanguageText(IDS_QUEUE_STATE_IDLE));
        break;
    }
    const bool running = state == CJobQueue::State::Running;
    m_start->setEnabled(!running && !entries.empty());
    m_stop->setEnabled(running);
    m_list->setEnabled(!running);
    m_count->setEnabled(!running);
    if (state == CJobQueue::State::Failed && m_shownState != state) {
        // Set before the message box, not just after the block. The box handles events while open,
        // and another call of ShowState in that time would otherwise show the same failure a
        // second time.
        m_shownState = state;
        AfxMessageBox(GetLanguageText(IDS_QUEUE_FILE_UNREADABLE).arg(m_queue.FailedPath()), MB_ICONWARNING);
    }
    m_shownState = state;
}

// Escape and the window's close button also arrive here, not only the dialog's own button, so one
// test covers them all.
void CMultiFileDlg::reject()
{
    // The window closes only when no run goes.
    if (m_queue.IsRunning())
        return;
    QDialog::reject();
}
