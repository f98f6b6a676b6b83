#pragma once
// The multi-file window: the queue of job files with their counts (kept in "JobQueue.ini" of
// the program folder), Start and Stop, and the state of the run. The files are read into
// viewless documents and never written. While it shows the external start is ignored; the
// external stop stops the run and the queue. User-interface thread only.

#include <engine/JobQueue.h>

#include <QDialog>

#include <memory>

class CLumoraDoc;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

/// Reads a job file into a document of its own, without view.
class CJobFileLoader : public CJobLoader
{
public:
    CJobFileLoader();
    ~CJobFileLoader() override;
    bool Load(const QString& path, MarkJob& job) override;
    void Release() override;

private:
    std::unique_ptr<CLumoraDoc> m_doc;
};

class CMultiFileDlg : public QDialog
{
public:
    explicit CMultiFileDlg(QWidget* parent = nullptr);
    ~CMultiFileDlg() override;

    static QString QueueFilePath();
    CJobQueue& Queue() { return m_queue; }
    /// Shows the queue's entries again (after a change made to it directly).
    void Refresh();

    /// Adds a file chosen by the user, marked once until its count is changed.
    void OnAdd();
    void OnRemove();
    void OnMove(int direction);
    /// The count edit applies to the selected entry; false (with a message) outside 1 .. 10^7.
    bool OnCountChanged();
    void OnStart();
    void OnStop();
    /// The poll of the run (a 50 ms timer while it goes).
    void OnTimer();

    QListWidget* m_list = nullptr;
    QLineEdit* m_count = nullptr;
    QLabel* m_state = nullptr;
    QPushButton *m_start = nullptr, *m_stop = nullptr;

protected:
    void reject() override;

private:
    void Save();
    void ShowState();
    CJobQueue m_queue;
    CJobFileLoader m_loader;
    QTimer* m_timer = nullptr;
    CJobQueue::State m_shownState = CJobQueue::State::Idle;
};
