/*
 * Defines the run flags that several threads share, starting with no stop asked and no listen
 * thread running, and loads the bitmap options from an ini file.
 */
#include "MarkEngine.h"

#include <AppDirectory.h>
#include <IniFile.h>

std::atomic<int> g_bStopRequest{0};
std::atomic<int> g_bMarkFinished{0};
std::atomic<int> g_bListenEnabled{1};
std::atomic<int> g_bAppExiting{0};
std::atomic<int> g_bListenThreadEnded{1};

CMarkEngine::CMarkEngine() = default;

void CMarkEngine::LoadMarkSetting()
{
    // The names are simply joined, so the directory has to end with a separator.
    const QString file = GetAppDirectory() + QStringLiteral("MarkSetting.ini");
    const QString section = QStringLiteral("OptimizeBitmap");
    m_EnOptimizeBitmap = GetIniIntWriteBack(section, QStringLiteral("EnOptimizeBitmap"), 1, file);
    m_EnJustifyFull = GetIniIntWriteBack(section, QStringLiteral("EnJustifyFull"), 1, file);
    m_DotNum = GetIniIntWriteBack(section, QStringLiteral("DotNum"), 5, file);
}

void CMarkEngine::LoadIOSetting() {}
