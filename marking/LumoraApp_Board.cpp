// Board connection and downloads of the application object. Without a board: the serial text
// stays "SN:00000000" and marking is disabled.
#include <app/LumoraApp.h>

#include <frame/MainFrame.h>
#include <resources/Resource.h>

#include <LanguageText.h>

bool CLumoraApp::ConnectBoard(CProgressNoticeDlg*)
{
    m_boardSerial = QStringLiteral("SN:00000000");
    WM_SET_PANE_TEXT(PANE_BOARD_SERIAL, m_boardSerial);
    m_boardConnected = 0;
    m_boardMessage = GetLanguageText(IDS_NO_BOARD);
    return true;
}

void CLumoraApp::DisconnectBoard() { m_boardConnected = 0; }

void CLumoraApp::DownloadBoardSettings(CProgressNoticeDlg*, int) {}
