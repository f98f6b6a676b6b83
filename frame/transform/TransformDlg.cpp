/*
 * Holds the five pages on one tab control and passes plane, unit, language and selection changes
 * on to them. Plane, unit and language changes go to the pages through Page, while a selection
 * change goes to at most one visible page. Choosing the position or rotate tab runs the document's
 * own selection update rather than calling the page directly.
 */
#include "TransformDlg.h"

#include "LeanPage.h"
#include "MirrorPage.h"
#include "PositionPage.h"
#include "RotatePage.h"
#include "ScalePage.h"

#include <document/DocumentIds.h>
#include <document/LumoraDoc.h>
#include <frame/Globals.h>
#include <resources/TransformIds.h>
#include <view/LumoraView.h>

#include <LanguageText.h>
#include <LanguageUi.h>

#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Indexed by tab position, so the order must match the pages array in the constructor.
constexpr unsigned kTabTexts[5] = {IDS_TAB_POSITION, IDS_TAB_ROTATE, IDS_TAB_MIRROR, IDS_TAB_SCALE,
                                   IDS_TAB_LEAN};

} // namespace

CTransformDlg::CTransformDlg(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QString::fromUtf8("变换"));
    auto* layout = new QVBoxLayout(this); // owned by the dialog
    m_tabs = new QTabWidget(this);
    m_tabs->setProperty("controlId", unsigned(IDC_TRANSFORM_TAB));
    m_tabs->setUsesScrollButtons(false); // all five tabs in sight
    layout->addWidget(m_tabs);
    // Pages in the order the tabs do not follow: position, mirror, rotate, scale, lean.
    m_position = new CPositionPage(m_tabs);
    m_mirror = new CMirrorPage(m_tabs);
    m_rotate = new CRotatePage(m_tabs);
    m_scale = new CScalePage(m_tabs);
    m_lean = new CLeanPage(m_tabs);
    const CTransformPage* pages[5] = {m_position, m_rotate, m_mirror, m_scale, m_lean};
    for (int i = 0; i < 5; ++i)
        m_tabs->addTab(const_cast<CTransformPage*>(pages[i]), GetLanguageText(kTabTexts[i]));
    m_tabs->setCurrentIndex(0);
    m_position->OnInitDialog();
    m_rotate->OnInitDialog();
    m_scale->OnInitDialog();
    m_lean->OnInitDialog();
    // Connected only after the tabs are added and the pages filled, so building the dialog does
    // not run the document updates in OnSelchangeTab.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnSelchangeTab(index); });
    Retranslate();
}

CTransformPage* CTransformDlg::Page(int index) const
{
    // Null for an index without a widget or a widget that is no transform page; callers test for
    // it.
    return dynamic_cast<CTransformPage*>(m_tabs->widget(index));
}

void CTransformDlg::ShowCentred()
{
    // Without a view the rows keep their last layout.
    if (const CLumoraView* view = GetActiveView())
        ArrangeRowsForPlane(view->GetZoom().GetViewMode());
    // The unit may have changed while the dialog was hidden, so lengths are converted before they
    // are seen.
    ApplyUnitLabels();
    show();
    if (QWidget* owner = parentWidget()) {
        adjustSize();
        const QRect frame = owner->frameGeometry();
        // Half the dialog's size is taken off the owner's centre: with the centre at (500, 400)
        // and a dialog of 300 x 200, the top left corner goes to (350, 300).
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    raise();
    activateWindow();
}

void CTransformDlg::OnSelchangeTab(int index)
{
    CLumoraDoc* doc = GetActiveDoc();
    // Tabs 0 and 1 are position and rotate; the other three need no document update here.
    if (!doc || (index != 0 && index != 1))
        return;
    doc->OnSelectionChanged();
    doc->UpdateBarButtons();
    const VX_Rect area = doc->GetSelectionArea();
    doc->UpdateAllViews(nullptr, HINT_DOCUMENT_CHANGED, &area);
}

void CTransformDlg::UpdateFromSelection()
{
    if (!isVisible())
        return;
    // The tab control shows one page at a time, so at most one branch runs. With the mirror or
    // lean tab in front, nothing is refreshed.
    if (m_position->isVisible())
        m_position->UpdateFromSelection();
    else if (m_rotate->isVisible())
        m_rotate->UpdateFromSelection();
    else if (m_scale->isVisible())
        m_scale->UpdateFromSelection();
}

void CTransformDlg::ArrangeRowsForPlane(int plane)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (CTransformPage* page = Page(i))
            page->ArrangeRowsForPlane(plane);
}

void CTransformDlg::ApplyUnitLabels()
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (CTransformPage* page = Page(i))
            page->ApplyUnitLabels();
}

void CTransformDlg::Retranslate()
{
    // The tab captions are set separately below, from the same table that named them at
    // construction.
    TranslateDialog(this, IDD_TRANSFORM);
    for (int i = 0; i < m_tabs->count(); ++i) {
        m_tabs->setTabText(i, GetLanguageText(kTabTexts[i]));
        if (CTransformPage* page = Page(i))
            page->Retranslate();
    }
}

void CTransformDlg::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Esc and press a default button on Enter, so these keys must not
    // reach the base class.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept(); // neither closes the dialog
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
