#include "JobQueue.h"

#include "MarkEngine.h"

#include <IniStore.h>

#include <algorithm>
#include <string>

namespace {
const char* const kSection = "JobQueue";

std::string Key(const char* name, std::size_t index)
{
    return name + std::to_string(index + 1);
}

bool ValidCount(int count)
{
    return count >= 1 && count <= CJobQueue::kMaxCount;
}
} // namespace

CJobQueue::Runner CJobQueue::EngineRunner(CMarkEngine& engine)
{
    Runner r;
    r.mark = [&engine](const MarkJob& job) { return engine.Mark(job) != 0; };
    r.running = [&engine] { return engine.IsMarking(); };
    r.stopped = [] { return g_bStopRequest != 0; };
    r.stop = [&engine] { engine.StopRun(); };
    return r;
}

bool CJobQueue::Add(const QString& path, int count)
{
    if (IsRunning() || static_cast<int>(m_entries.size()) >= kMaxEntries || !ValidCount(count) ||
        path.isEmpty())
        return false;
    m_entries.push_back({path, count});
    return true;
}

bool CJobQueue::Remove(int index)
{
    if (IsRunning() || index < 0 || index >= static_cast<int>(m_entries.size()))
        return false;
    m_entries.erase(m_entries.begin() + index);
    return true;
}

bool CJobQueue::Move(int index, int direction)
{
    const int other = index + direction;
    const int size = static_cast<int>(m_entries.size());
    if (IsRunning() || index < 0 || index >= size || other < 0 || other >= size || other == index)
        return false;
    std::swap(m_entries[static_cast<std::size_t>(index)], m_entries[static_cast<std::size_t>(other)]);
    return true;
}

bool CJobQueue::SetCount(int index, int count)
{
    if (IsRunning() || index < 0 || index >= static_cast<int>(m_entries.size()) || !ValidCount(count))
        return false;
    m_entries[static_cast<std::size_t>(index)].count = count;
    return true;
}

void CJobQueue::Load(const QString& iniPath)
{
    m_entries.clear();
    CIniStore ini(iniPath.toStdString());
    std::string text;
    int files = 0;
    if (!ini.Find(kSection, "Files", text) || !CIniStore::ParseIntText(text, files))
        return;
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::clamp(files, 0, kMaxEntries)); ++i) {
        std::string path;
        int count = 0;
        if (!ini.Find(kSection, Key("File", i), path) || path.empty() ||
            !ini.Find(kSection, Key("Count", i), text) || !CIniStore::ParseIntText(text, count) ||
            !ValidCount(count))
            continue;
        m_entries.push_back({QString::fromStdString(path), count});
    }
}

bool CJobQueue::Save(const QString& iniPath) const
{
    CIniStore ini(iniPath.toStdString());
    ini.WriteInt(kSection, "Files", static_cast<int>(m_entries.size()));
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        ini.Write(kSection, Key("File", i), m_entries[i].path.toStdString());
        ini.WriteInt(kSection, Key("Count", i), m_entries[i].count);
    }
    return ini.Save();
}

bool CJobQueue::Start(CJobLoader& loader, Runner runner)
{
    if (IsRunning() || m_entries.empty())
        return false;
    m_loader = &loader;
    m_runner = std::move(runner);
    m_state = State::Running;
    m_index = 0;
    m_waiting = false;
    m_stopAsked = false;
    m_failedPath.clear();
    Poll();
    return true;
}

void CJobQueue::Poll()
{
    if (m_state != State::Running || m_inPoll)
        return;
    m_inPoll = true;
    struct Leave
    {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{m_inPoll};
    if (m_waiting) {
        if (m_runner.running())
            return;
        m_waiting = false;
        if (m_stopAsked || m_runner.stopped()) {
            Finish(State::Stopped);
            return;
        }
        ++m_index;
    }
    if (m_stopAsked) {
        Finish(State::Stopped);
        return;
    }
    if (m_index >= static_cast<int>(m_entries.size())) {
        Finish(State::Done);
        return;
    }
    const Entry& entry = m_entries[static_cast<std::size_t>(m_index)];
    MarkJob job;
    if (!m_loader->Load(entry.path, job)) {
        m_failedPath = entry.path;
        Finish(State::Failed);
        return;
    }
    // Its own count, once, every object.
    job.settings = MarkPanelSettings{entry.count, 0, 0, 0};
    m_waiting = true;
    if (!m_runner.mark(job)) {
        m_waiting = false;
        m_failedPath = entry.path;
        Finish(State::Failed);
    }
}

void CJobQueue::Stop()
{
    if (m_state != State::Running)
        return;
    m_stopAsked = true;
    if (m_waiting && m_runner.running())
        m_runner.stop();
    else if (!m_inPoll)
        Poll();
}

void CJobQueue::Finish(State state)
{
    m_state = state;
    m_waiting = false;
    if (m_loader)
        m_loader->Release();
    m_loader = nullptr;
    if (m_runner.finished)
        m_runner.finished();
}
