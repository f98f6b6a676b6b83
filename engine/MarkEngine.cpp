#include "MarkEngine.h"

#include "EngineLog.h"
#include <IniProfile.h>

#include <AppDirectory.h>
#include <Beamset.h>
#include <BoardApi.h>
#include <Hostcfg.h>
#include <Lenscal.h>
#include <LogFile.h>
#include <MarkParameterProperty.h>
#include <MarkParameters.h>
#include <Raster.h>
#include <Stagefit.h>
#include <VX_ContainerEntity.h>
#include <VX_Dib.h>
#include <VX_LayerManager.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

std::atomic<int> g_bStopRequest{0};
std::atomic<int> g_bMarkFinished{1}; // no worker runs
std::atomic<int> g_bListenEnabled{1};
std::atomic<int> g_bAppExiting{0};
std::atomic<int> g_bListenThreadEnded{1};

namespace {
/// Objects on the border or this little beyond it still fit.
constexpr double kRangeTolerance = 0.00001;
constexpr int kInitialPointCapacity = 1000;
constexpr int kInitialPowerCapacity = 10;
constexpr int kMaxEndPulseWidth = 10000;

bool InsideRange(const VX_Rect& box, const VX_Rect& range)
{
    return box.xmin - range.xmin >= -kRangeTolerance && box.xmax - range.xmax <= kRangeTolerance &&
           box.ymin - range.ymin >= -kRangeTolerance && box.ymax - range.ymax <= kRangeTolerance;
}

/// Records copy -> original for the object and, for containers, every member.
void MapCopies(const VX_Entity* copy, VX_Entity* original,
               std::unordered_map<const VX_Entity*, VX_Entity*>& map)
{
    map[copy] = original;
    const auto* c = dynamic_cast<const VX_ContainerEntity*>(copy);
    const auto* o = dynamic_cast<const VX_ContainerEntity*>(original);
    if (!c || !o || c->GetEntityList().size() != o->GetEntityList().size())
        return;
    auto oi = o->GetEntityList().begin();
    for (const VX_Entity* member : c->GetEntityList())
        MapCopies(member, *oi++, map);
}
} // namespace

CMarkEngine::CMarkEngine(BoardConnection& board) : m_Board(board)
{
    m_LastPreviewBox.InitVX_Rect();
    m_MarkRange.InitVX_Rect();
    GrowPointBuffers(kInitialPointCapacity, 0);
    if (static_cast<int>(m_Power.size()) < kInitialPowerCapacity) {
        m_Power.assign(kInitialPowerCapacity, 0);
        m_PowerCapacity = kInitialPowerCapacity;
    }
}

CMarkEngine::~CMarkEngine()
{
    // The board may already be gone at this point; the workers leave on the flag alone.
    g_bStopRequest = 1;
    if (m_Worker.joinable())
        m_Worker.join();
    if (m_ContourWorker.joinable())
        m_ContourWorker.join();
}

void CMarkEngine::LoadMarkSetting()
{
    const QString file = QString::fromStdString(GetAppDirectory() + "MarkSetting.ini");
    const QString section = QStringLiteral("OptimizeBitmap");
    m_EnOptimizeBitmap = GetIniIntWriteBack(section, QStringLiteral("EnOptimizeBitmap"), 1, file);
    m_EnJustifyFull = GetIniIntWriteBack(section, QStringLiteral("EnJustifyFull"), 1, file);
    m_DotNum = GetIniIntWriteBack(section, QStringLiteral("DotNum"), 5, file);
}

void CMarkEngine::LoadIOSetting()
{
    const QString file = QString::fromStdString(GetAppDirectory() + "IOSetting.ini");
    const QString section = QStringLiteral("IOSetting");
    m_ReadySignal = GetPrivateProfileInt(section, QStringLiteral("ReadySignal"), 0, file);
    m_BusySignal = GetPrivateProfileInt(section, QStringLiteral("BusySignal"), 0, file);
    m_EndSignal = GetPrivateProfileInt(section, QStringLiteral("EndSignal"), 0, file);
    const int width = GetPrivateProfileInt(section, QStringLiteral("EndPulseWidth"), 10, file);
    bool clamped = false;
    m_EndPulseWidth = ClampEndPulseWidth(width, &clamped);
    if (clamped)
        g_LogFile.Write("EndPulseWidth %d ms is out of range; %d ms is used.", width, m_EndPulseWidth);
}

int CMarkEngine::ClampEndPulseWidth(int width, bool* clamped)
{
    const int used = width == 0 ? 0 : std::clamp(width, 1, kMaxEndPulseWidth);
    if (clamped)
        *clamped = used != width;
    return used;
}

CMarkEngine::ZSettings CMarkEngine::Load3DSetting()
{
    const QString ini = QString::fromStdString(GetAppIniFile());
    const QString section = QStringLiteral("3D_SETTTING");
    ZSettings z;
    int count = GetIniIntWriteBack(section, QStringLiteral("zOffsetNum"), 2, ini);
    count = std::clamp(count, 0, kMaxZOffsets);
    z.offsets.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        z.offsets.push_back(GetIniDoubleWriteBack(section, QStringLiteral("zOffset%1").arg(i), 0.0, ini));
    z.height = GetIniDoubleWriteBack(section, QStringLiteral("zHeight"), 100.0, ini);
    z.xRatio = GetIniDoubleWriteBack(section, QStringLiteral("xRatio"), 0.0, ini);
    z.yRatio = GetIniDoubleWriteBack(section, QStringLiteral("yRatio"), 0.0, ini);
    return z;
}

int CMarkEngine::GrowPointBuffers(int count, int withPower)
{
    try {
        if (count > m_PointCapacity) {
            m_PointCapacity = 0;
            const auto n = static_cast<std::size_t>(count);
            m_X.assign(n, 0.0);
            m_Y.assign(n, 0.0);
            m_Z.assign(n, 0.0);
            m_PointCapacity = count;
        }
        if (withPower && count > m_PowerCapacity) {
            m_PowerCapacity = 0;
            m_Power.assign(static_cast<std::size_t>(count), 0);
            m_PowerCapacity = count;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    return 1;
}

int CMarkEngine::CheckLaserStatus()
{
    return LaserStatus(true);
}

int CMarkEngine::CheckLaserStatusQuiet()
{
    return LaserStatus(false);
}

CMarkEngine::LaserState CMarkEngine::ReadLaserState()
{
    int laser = 0, scanner = 0;
    if (!Board::GetLaserAndScannerStatus(&laser, &scanner))
        return LaserState::Unreadable;
    const int type = Beamset::GetLaserType();
    if ((type == 2 || type == 3) && laser != 2)
        return LaserState::LaserFault;
    if (scanner != 0)
        return LaserState::ScannerFault;
    return LaserState::Ready;
}

int CMarkEngine::LaserStatus(bool withMessages)
{
    const LaserState state = ReadLaserState();
    if (withMessages && state == LaserState::LaserFault)
        Message(MarkMessage::LaserStateError);
    else if (withMessages && state == LaserState::ScannerFault)
        Message(MarkMessage::ScannerStateError);
    return state == LaserState::Ready;
}

int CMarkEngine::CheckWorkspace()
{
    double fieldX = 110.0, fieldY = 110.0;
    Lenscal::ReadSystemPara(&fieldX, &fieldY, nullptr, nullptr, nullptr);
    if (Stagefit::IsSplitMarkEnable()) {
        Stagefit::GetSplitSize(&m_SplitSizeX, &m_SplitSizeY);
        m_HalfSplitX = m_SplitSizeX / 2.0;
        m_HalfSplitY = m_SplitSizeY / 2.0;
        Stagefit::GetWorkspaceSize(&m_WorkspaceX, &m_WorkspaceY);
        // An axis that is not fitted has no travel: the range along it is one tile.
        if (!Stagefit::IsMotorXEnable())
            m_WorkspaceX = 0.0;
        if (!Stagefit::IsMotorYEnable())
            m_WorkspaceY = 0.0;
        Stagefit::GetOriginPos(&m_OriginX, &m_OriginY);
        m_MarkRange.xmin = std::max(m_OriginX - m_HalfSplitX, -m_HalfSplitX);
        m_MarkRange.xmax = m_WorkspaceX + m_HalfSplitX + m_OriginX;
        m_MarkRange.ymin = std::max(m_OriginY - m_HalfSplitY, -m_HalfSplitY);
        m_MarkRange.ymax = m_WorkspaceY + m_HalfSplitY + m_OriginY;
        if (m_SplitSizeX > fieldX || m_SplitSizeY > fieldY) {
            Message(MarkMessage::SplitSizeTooLarge);
            return 0;
        }
        return 1;
    }
    if (Stagefit::IsRotateMarkEnable()) {
        double diameter = 0.0, height = 0.0;
        Stagefit::GetWorkpieceInfo(&diameter, &height);
        Stagefit::GetWorkpieceSplitInfo(&m_SplitSizeX);
        m_SplitSizeY = height;
        const double arc = Stagefit::GetRotateSplitAngleRange() * (1.0 / 360.0) * diameter * M_PI;
        m_MarkRange = VX_Rect(-arc / 2.0, arc / 2.0, -height / 2.0, height / 2.0);
        if (m_SplitSizeX > fieldX) {
            Message(MarkMessage::SplitSizeTooLarge);
            return 0;
        }
        if (height > fieldY) {
            Message(MarkMessage::WorkpieceTooHigh);
            return 0;
        }
        return 1;
    }
    m_MarkRange = VX_Rect(-fieldX / 2.0, fieldX / 2.0, -fieldY / 2.0, fieldY / 2.0);
    return 1;
}

bool CMarkEngine::InsideMarkRange(const VX_EntityList& list) const
{
    for (const VX_Entity* e : list) {
        VX_Rect box;
        e->GetArrayBox(box);
        if (box.IsValidVX_Rect() && !InsideRange(box, m_MarkRange))
            return false;
    }
    return true;
}

int CMarkEngine::CheckMarkRange()
{
    SetRunning(false);
    if (m_pEntityList && !InsideMarkRange(*m_pEntityList)) {
        RunOnUiThread([this] { Message(MarkMessage::OutOfMarkRange); });
        SetRunning(true);
        return 1;
    }
    SetRunning(true);
    if (IsStopPending())
        return 1;
    m_ContentCheckDone = 0;
    return 0;
}

void CMarkEngine::BeginRunContents()
{
    m_ContentsVary = 0;
    // Nothing has been marked yet: a run stopped or refused before its first pass reached the
    // board advances no counter. The range check opens the advance of every pass it lets go.
    m_ContentCheckDone = 1;
}

int CMarkEngine::UpdateVariableText()
{
    if (!m_HaveJob)
        return 0;
    SetRunning(false);
    bool ok = true;
    const bool ran = RunOnUiThread([this, &ok] {
        ApplyFillTurns();
        int vary = m_ContentsVary;
        if (m_Job.refresh.before)
            ok = m_Job.refresh.before(m_SelectedOnly != 0, vary);
        m_ContentsVary = vary;
        // The worker marks what the document now holds.
        if (vary)
            if (const VX_EntityList* source = SourceList(true)) {
                TakeCopies(*source);
                ok = CheckMarkableObjects(m_CopyList) && ok; // a refreshed code may not encode
            }
    });
    SetRunning(true);
    return ran && ok && !IsStopPending();
}

int CMarkEngine::CheckVariableContents()
{
    if (m_ContentCheckDone)
        return 1;
    if (!m_HaveJob)
        return 0;
    SetRunning(false);
    const bool ran = RunOnUiThread([this] {
        if (m_Job.refresh.after && m_Job.refresh.after(m_SelectedOnly != 0)) {
            m_ContentsVary = 1;
            if (IsMarking())
                if (const VX_EntityList* source = SourceList(true))
                    TakeCopies(*source);
        }
    });
    SetRunning(true);
    if (!ran || IsStopPending())
        return 0;
    m_ContentCheckDone = 1;
    return 1;
}

bool CMarkEngine::RunOnUiThread(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return true;
    }
    struct Request
    {
        std::mutex mutex;
        bool done = false;
        bool cancelled = false;
    };
    auto request = std::make_shared<Request>();
    QMetaObject::invokeMethod(
        app,
        [request, work] {
            std::lock_guard lock(request->mutex);
            // A stop that came first abandons the request, whether or not the worker has
            // seen it yet.
            if (request->cancelled || g_bStopRequest) {
                request->cancelled = true;
                return;
            }
            work();
            request->done = true;
        },
        Qt::QueuedConnection);
    for (;;) {
        {
            std::lock_guard lock(request->mutex);
            if (request->done)
                return true;
            if (g_bStopRequest) {
                request->cancelled = true;
                return false;
            }
        }
        std::this_thread::sleep_for(m_PassPoll);
    }
}

bool CMarkEngine::TakeJob(const MarkJob* job)
{
    if (job) {
        m_Job = *job;
    } else {
        MarkReporter* reporter = m_Reporter;
        MarkJob taken;
        if (!reporter || !reporter->TakeMarkJob(taken))
            return false;
        m_Job = std::move(taken);
    }
    m_HaveJob = true;
    return true;
}

void CMarkEngine::ReadPanelSettings()
{
    if (!m_Job.settings)
        return;
    const MarkPanelSettings& s = *m_Job.settings;
    m_SelectedOnly = s.selectedOnly;
    m_OverallCount = s.overallCount;
    m_PassesLeft = s.overallCount;
    m_Continuous = s.continuous;
    m_RealPathPreview = s.realPathPreview;
}

int CMarkEngine::Message(MarkMessage message, const QStringList& args)
{
    MarkReporter* reporter = m_Reporter;
    return reporter ? reporter->Message(message, args) : 0;
}

const VX_EntityList* CMarkEngine::SourceList(bool forRun) const
{
    if (!m_HaveJob)
        return nullptr;
    return forRun ? m_Job.runObjects : m_Job.objects;
}

void CMarkEngine::TakeCopies(const VX_EntityList& source)
{
    FreeCopies();
    m_Copies.reserve(source.size());
    for (VX_Entity* e : source) {
        std::unique_ptr<VX_Entity> copy = e->Clone();
        if (!copy)
            continue;
        MapCopies(copy.get(), e, m_CopyToOriginal);
        m_CopyList.push_back(copy.get());
        m_Copies.push_back(std::move(copy));
    }
}

void CMarkEngine::FreeCopies()
{
    m_CopyList.clear();
    m_CopyToOriginal.clear();
    m_Copies.clear();
}

void CMarkEngine::ApplyFillTurns()
{
    std::vector<std::pair<const VX_Entity*, int>> turns;
    {
        std::lock_guard lock(m_TurnMutex);
        turns.swap(m_FillTurns);
    }
    bool turned = false;
    for (const auto& [copy, index] : turns) {
        const auto it = m_CopyToOriginal.find(copy);
        if (it != m_CopyToOriginal.end()) {
            TurnFill(*it->second, index);
            turned = true;
        }
    }
    if (turned)
        if (MarkReporter* reporter = m_Reporter)
            reporter->OnFillsTurned();
}

void CMarkEngine::TurnFill(VX_Entity& e, int index)
{
    e.IncreaseAngle(index);
}

void CMarkEngine::FetchPens()
{
    const VX_LayerManager* pens = m_Job.pens;
    if (!pens)
        return;
    m_PenProps.assign(pens->GetLayerProperty().begin(), pens->GetLayerProperty().end());
    m_PenParams.assign(pens->GetMarkParameters().begin(), pens->GetMarkParameters().end());
}

void CMarkEngine::SetOutputBit(int signal, bool on)
{
    if (signal <= 0 || signal > 4)
        return;
    const auto bit = static_cast<std::uint8_t>(1u << (signal - 1));
    Board::UpdateOutputPortBits(0x0F, on ? bit : 0, on ? 0 : bit);
}

bool CMarkEngine::ChoosePassByPass(int contentsVary, std::uint64_t produced, int energyOn, bool firstPass)
{
    return contentsVary || produced > kMaxRepeatedData || (energyOn && firstPass);
}

std::vector<std::pair<int, int>> CMarkEngine::ArrayOrder(int alignType, int columns, int rows)
{
    std::vector<std::pair<int, int>> order;
    if (columns <= 0 || rows <= 0)
        return order;
    // A single copy is the object itself, whatever its align type.
    if (columns == 1 && rows == 1)
        return {{0, 0}};
    if (alignType < 1 || alignType > 4)
        return order;
    order.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    const bool byRows = alignType == 1 || alignType == 3;
    const bool serpentine = alignType == 1 || alignType == 2;
    const int outer = byRows ? rows : columns;
    const int inner = byRows ? columns : rows;
    for (int o = 0; o < outer; ++o)
        for (int k = 0; k < inner; ++k) {
            const int i = serpentine && (o % 2) ? inner - 1 - k : k;
            order.emplace_back(byRows ? i : o, byRows ? o : i);
        }
    return order;
}

int CMarkEngine::GrayToLevel(int gray, const tagPowerGray& table)
{
    Raster::PowerGrayLevels levels{};
    for (std::size_t k = 0; k < levels.size(); ++k)
        levels[k] = table.m_entries[k].m_gray;
    return Raster::GrayToLevel(gray, levels);
}

void CMarkEngine::SetPollIntervals(std::chrono::microseconds afterPass, std::chrono::microseconds finalWait)
{
    m_PassPoll = afterPass;
    m_FinalPoll = finalWait;
}

int CMarkEngine::ModeNotEnabled(const char* mode)
{
    if (LogKindOn(2))
        g_LogFile.Write("%s mark is not enabled in this version.", mode);
    Message(MarkMessage::ModeNotEnabled, {QString::fromLatin1(mode)});
    return 0;
}

bool CMarkEngine::LogKindOn(int kind)
{
    return EngineLogKindOn(kind);
}
