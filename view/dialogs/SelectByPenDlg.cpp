/*
 * Shows the pens with their layer colours and keeps the number of the chosen one. Rows go in by
 * ascending pen number, so the selected row index is used directly as the pen. Clicks on a row
 * copy the selection into m_pen, while a press below the rows is caught on the list's viewport
 * before the list handles it.
 */
#include "SelectByPenDlg.h"

#include <document/LumoraDoc.h>
#include <resources/CommonTextIds.h>
#include <resources/EditIds.h>
#include <resources/Resource.h>

#include <ColorListCtrl.h>
#include <LanguageText.h>
#include <LanguageUi.h>

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPenRows = 255; // pens 0 to 254

} // namespace

CSelectByPenDlg::CSelectByPenDlg(CLumoraDoc* doc, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("按笔号选择"));
    auto* layout = new QVBoxLayout(this); // owned by the dialog
    m_list = new CColorListCtrl(2, this);
    m_list->setProperty("controlId", unsigned(IDC_SELECT_PEN_LIST));
    const QStringList titles{GetLanguageText(IDS_PEN_NUMBER), GetLanguageText(IDS_PEN_COLOR)};
    const std::vector<unsigned char> widths{40, 60};
    m_list->SetColumns(&titles, &widths);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(this); // owned by the dialog
    QPushButton* ok = WithTextId(buttons->addButton(QString(), QDialogButtonBox::AcceptRole), IDS_BUTTON_OK);
    WithTextId(buttons->addButton(QString(), QDialogButtonBox::RejectRole), IDS_BUTTON_CANCEL);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(260, 420);
    TranslateDialog(this, IDD_SELECT_BY_PEN);
    // Leaves before the click handlers and the event filter are set, so with no document nothing
    // here changes m_pen from 0.
    if (!doc)
        return;
    for (int pen = 0; pen < kPenRows; ++pen) {
        const QStringList texts{QStringLiteral("*  %1").arg(pen), QString()};
        const int row = m_list->InsertRow(&texts, -1);
        // Column 1 has no text; it shows the pen by its cell colour alone.
        m_list->SetCellColor(doc->GetLayerColor(pen), row, 1);
    }
    // Matches the initial m_pen of 0, so OK without a click returns the row that is shown
    // selected.
    m_list->SelectRow(0, true);
    m_list->RepaintSelection();
    m_list->onClick = [this](int, int) { m_pen = m_list->GetSelectedRow(); };
    m_list->onDoubleClick = [this](int, int) {
        m_pen = m_list->GetSelectedRow();
        accept();
    };
    // Mouse events of a scrolling view arrive at its viewport, so a filter on the list itself
    // would miss the presses.
    m_list->viewport()->installEventFilter(this);
}

bool CSelectByPenDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A press below the rows leaves no pen chosen.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // A negative row means the point is on no row. Returning true below ends the event here,
        // so the list does not act on the press after the selection is cleared.
        if (m_list->HitTest(press->position().toPoint(), nullptr) < 0) {
            m_list->clearSelection();
            m_pen = -1;
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
