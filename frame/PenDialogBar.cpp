/*
 * Carries a click on a pen button through to the document, the pen page and the pen bar. OnPen
 * runs SelectPen, which makes the pen current, then HighlightPen, which checks the matching button
 * and passes the pen to the document's selection, and at the end refreshes the controls. The two
 * steps are independent: HighlightPen still runs when SelectPen has given up.
 */
#include "PenDialogBar.h"

#include "MainFrame.h"
#include "PenBarDlg.h"

#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <marking/MarkParamDlg.h>
#include <resources/FrameIds.h>
#include <resources/PanelIds.h>

#include <VX_LayerManager.h>

#include <QPushButton>
#include <QVBoxLayout>

namespace {

CMainFrame* MainFrame()
{
    // Null when there is no main window or it has another type, so callers must test the result.
    return dynamic_cast<CMainFrame*>(GetApp().GetMainWnd());
}

} // namespace

CPenDialogBar::CPenDialogBar(QWidget* parent) : CPanelDialogBar(parent)
{
    setProperty("controlId", unsigned{ID_BAR_PEN});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_penBarDlg = new CPenBarDlg(this);
    layout->addWidget(m_penBarDlg);
    for (int pen = 0; pen < kPenButtonCount; ++pen) {
        m_buttons[static_cast<std::size_t>(pen)] = m_penBarDlg->GetPenButton(pen);
        connect(m_buttons[static_cast<std::size_t>(pen)], &QPushButton::clicked, this,
                [this, pen] { OnPen(pen); });
    }
}

void CPenDialogBar::InitBar()
{
    HighlightPen(0, IDC_PEN_BUTTON_0);
}

void CPenDialogBar::DoDataExchange(bool toMembers)
{
    if (m_penBarDlg)
        m_penBarDlg->UpdateData(toMembers);
    // Without the dialog the pointers become null, which HighlightPen skips.
    for (int pen = 0; pen < kPenButtonCount; ++pen)
        m_buttons[static_cast<std::size_t>(pen)] = m_penBarDlg ? m_penBarDlg->GetPenButton(pen) : nullptr;
}

void CPenDialogBar::OnPen(int pen)
{
    if (pen < 0 || pen >= kPenButtonCount)
        return;
    SelectPen(pen);
    HighlightPen(pen, IDC_PEN_BUTTON_0 + static_cast<unsigned>(pen));
    DoDataExchange(false);
}

void CPenDialogBar::SelectPen(int pen)
{
    CMainFrame* main = MainFrame();
    VX_LayerManager* pens = GetActiveLayerManager();
    // SetCurrentLayer stands last, so the pen table is touched only once the other checks have
    // passed; if it refuses, the page, bar and frame keep their pen.
    if (!main || !GetActiveDoc() || !pens || !pens->SetCurrentLayer(pen))
        return;
    if (CMarkParamDlg* page = main->GetMarkParamDlg())
        page->ShowPen(pen);
    SyncPenBar(pen);
    main->SetCurrentPen(pen);
    DoDataExchange(false);
}

void CPenDialogBar::HighlightPen(int pen, unsigned buttonId)
{
    // setChecked does not emit clicked, so this loop cannot lead back into OnPen.
    for (int i = 0; i < kPenButtonCount; ++i)
        if (QPushButton* b = m_buttons[static_cast<std::size_t>(i)])
            b->setChecked(IDC_PEN_BUTTON_0 + static_cast<unsigned>(i) == buttonId);
    // The document refuses an empty or locked selection itself.
    if (CLumoraDoc* doc = GetActiveDoc())
        doc->SetSelectionLayer(pen);
}
