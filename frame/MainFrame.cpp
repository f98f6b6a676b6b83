#include "MainFrame.h"

#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <resources/Resource.h>

#include <LanguageText.h>
#include <MessageBox.h>
#include <StatusBar.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMimeData>
#include <QThread>
#include <QUrl>

CMainFrame::CMainFrame()
{
    OnCommand(ID_VIEW_STATUS_BAR, [this] { m_wndStatusBar->setVisible(!m_wndStatusBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) { ui.SetCheck(m_wndStatusBar->isVisible()); });
}

int CMainFrame::OnCreate()
{
    if (QFileInfo::exists(QStringLiteral("Logo/logo.ico")))
        setWindowIcon(QIcon(QStringLiteral("Logo/logo.ico")));

    m_wndStatusBar = new CStatusBar(this);
    setStatusBar(m_wndStatusBar);
    m_wndStatusBar->SetIndicators({QString(), GetLanguageText(ID_INDICATOR_XY),
                                   GetLanguageText(ID_INDICATOR_TOTAL_TIME), GetLanguageText(ID_INDICATOR_LAST_TIME),
                                   GetLanguageText(ID_INDICATOR_SERIAL)});
    m_wndStatusBar->SetPaneWidth(1, 250);
    m_wndStatusBar->SetPaneWidth(2, 150);
    m_wndStatusBar->SetPaneWidth(3, 150);
    m_wndStatusBar->SetPaneWidth(4, 80);
    return 0;
}

bool CMainFrame::OnSetStatusPaneText(int pane, const QString& text)
{
    return m_wndStatusBar && m_wndStatusBar->SetPaneText(pane, text);
}

void CMainFrame::ShowBarsForUserLevel(int) {}

void CMainFrame::SwitchLanguage(unsigned) {}

void CMainFrame::RefreshForActiveDocument(int)
{
    theApp.m_shownDocument = dynamic_cast<CLumoraDoc*>(GetActiveDocument());
}

void CMainFrame::OnActivateChild(CMDIChildWnd*) { RefreshForActiveDocument(); }

void CMainFrame::OnClose()
{
    if (!theApp.WriteProfileBinary(QStringLiteral("CurrentSettings"), QStringLiteral("Window Placement"), saveGeometry()))
        AfxMessageBox(QStringLiteral("Save toolbar info error!"), MB_OK, QStringLiteral(""));
    CMDIFrameWnd::OnClose();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            theApp.OpenDocumentFile(url.toLocalFile());
    event->acceptProposedAction();
}

bool WM_SET_PANE_TEXT(int pane, const QString& text)
{
    auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    if (!main)
        return false;
    if (QThread::currentThread() == main->thread())
        return main->OnSetStatusPaneText(pane, text);
    bool result = false;
    QMetaObject::invokeMethod(
        main, [&] { result = main->OnSetStatusPaneText(pane, text); }, Qt::BlockingQueuedConnection);
    return result;
}
