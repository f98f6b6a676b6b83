#pragma once
// The multi-file queue: job files marked one after the other, each with its own count, kept in
// "JobQueue.ini". The queue loads each job through a loader the user interface provides and
// starts its run through a runner (the engine's Mark); a timer of the user interface calls
// Poll, which moves on when a run has ended. A stopped run stops the queue; a file that cannot
// be read stops it too, naming the file. Job files are only read. User-interface thread.

#include "MarkJob.h"

#include <QString>

#include <functional>
#include <vector>

class CMarkEngine;

/// Reads a job file for the queue. The job it fills stays valid until the next Load or Release.
class CJobLoader
{
public:
    virtual ~CJobLoader() = default;
    /// False when the file cannot be read as a job.
    virtual bool Load(const QString& path, MarkJob& job) = 0;
    /// The last job is no longer needed.
    virtual void Release() = 0;
};

class CJobQueue
{
public:
    struct Entry
    {
        QString path;
        int count = 1; ///< marks of the file, 1 .. kMaxCount
    };
    enum class State
    {
        Idle,
        Running,
        Done,    ///< every file marked
        Stopped, ///< a run was stopped (Stop, the external stop, the mark dialog)
        Failed,  ///< a file could not be read or its run not started
    };
    /// What the queue needs of the engine.
    struct Runner
    {
        std::function<bool(const MarkJob&)> mark; ///< starts a run; false when refused
        std::function<bool()> running;            ///< a run goes
        std::function<bool()> stopped;            ///< the run that ended last was stopped
        std::function<void()> stop;               ///< stops the run that goes
        std::function<void()> finished;           ///< the queue ended (the active job's pens again)
    };
    /// The runner of the engine: its Mark, run state and stop; `finished` is left to the caller.
    static Runner EngineRunner(CMarkEngine& engine);

    static constexpr int kMaxEntries = 1000;
    static constexpr int kMaxCount = 10000000;

    /// False when the queue is full or the count is outside 1 .. kMaxCount.
    bool Add(const QString& path, int count = 1);
    bool Remove(int index);
    /// Swaps the entry with its neighbour (-1 up, +1 down); false at an end.
    bool Move(int index, int direction);
    bool SetCount(int index, int count);
    const std::vector<Entry>& Entries() const { return m_entries; }

    /// Reads the queue from the file; entries with an empty path or a bad count are left out,
    /// at most kMaxEntries are read. A missing file gives an empty queue.
    void Load(const QString& iniPath);
    /// False when the file cannot be written (it then stays as it was).
    bool Save(const QString& iniPath) const;

    /// Starts with the first entry; false while running or with an empty queue.
    bool Start(CJobLoader& loader, Runner runner);
    /// Moves on when the run of the current entry has ended.
    void Poll();
    /// Stops the run that goes and the queue.
    void Stop();

    State GetState() const { return m_state; }
    bool IsRunning() const { return m_state == State::Running; }
    /// The entry marked now (or last), -1 before the first.
    int CurrentIndex() const { return m_index; }
    /// The file that stopped the queue (State::Failed).
    const QString& FailedPath() const { return m_failedPath; }

private:
    void Finish(State state);

    std::vector<Entry> m_entries;
    State m_state = State::Idle;
    CJobLoader* m_loader = nullptr;
    Runner m_runner;
    int m_index = -1;
    bool m_waiting = false; ///< the current entry's run was started
    bool m_inPoll = false;  ///< a run's modal dialog runs the timer again inside Poll
    bool m_stopAsked = false;
    QString m_failedPath;
};
