/*
 * Builds a row of pen buttons and a read-only number field, and paints each button from the active
 * document's pen table. A button knows only its pen index and hands its paint event back to the
 * dialog, which looks the colour up at every paint, so a changed pen colour needs no more than a
 * repaint. The field works differently: it takes m_currentPen only when UpdateData(false) runs, so
 * the member has to be set first.
 */
#include "PenBarDlg.h"

#include <frame/Globals.h>
#include <resources/FrameIds.h>
#include <resources/PanelIds.h>

#include <VX_LayerManager.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <qdrawutil.h>

namespace {

constexpr int kButtonSize = 22;
constexpr int kFieldWidth = 36;
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

/// A frame of one pixel: light on the top and left, dark on the bottom and right.
void Draw3dRect(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the bottom-left and top-right corners, which both pairs of lines share, end
    // up dark.
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

CPenButton::CPenButton(CPenBarDlg* owner, int pen, QWidget* parent)
    : QPushButton(QString::number(pen), parent), m_owner(owner), m_pen(pen)
{
    setProperty("controlId", unsigned{IDC_PEN_BUTTON_0} + static_cast<unsigned>(pen));
    setCheckable(true);
    setFixedSize(kButtonSize, kButtonSize);
}

// The base class's painting is not called, so the number passed as button text is not drawn. A
// button held down looks the same as a checked one.
void CPenButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_owner->DrawPenButton(m_pen, p, rect(), isChecked() || isDown());
}

CPenBarDlg::CPenBarDlg(QWidget* parent) : QWidget(parent)
{
    setProperty("dialogId", unsigned{IDD_PEN_BAR});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    // m_buttons has eight slots, so kPenButtonCount must not go above 8.
    for (int pen = 0; pen < kPenButtonCount; ++pen) {
        m_buttons[static_cast<std::size_t>(pen)] = new CPenButton(this, pen, this);
        row->addWidget(m_buttons[static_cast<std::size_t>(pen)]);
    }
    m_penField = new QLineEdit(this);
    m_penField->setProperty("controlId", unsigned{IDC_PEN_CURRENT});
    m_penField->setReadOnly(true);
    m_penField->setFixedWidth(kFieldWidth);
    row->addWidget(m_penField);
    UpdateData(false);
}

void CPenBarDlg::UpdateData(bool toMembers)
{
    // The field is read-only: nothing flows back from it.
    if (!toMembers)
        m_penField->setText(QString::number(m_currentPen));
}

QPushButton* CPenBarDlg::GetPenButton(int pen) const
{
    return pen >= 0 && pen < kPenButtonCount ? m_buttons[static_cast<std::size_t>(pen)] : nullptr;
}

QRgb CPenBarDlg::PenButtonColor(int pen)
{
    const VX_LayerManager* pens = GetActiveDoc() ? GetActiveLayerManager() : nullptr;
    return pens ? pens->GetLayerColor(pen) : qRgb(255, 255, 255);
}

void CPenBarDlg::DrawPenButton(int pen, QPainter& p, const QRect& rect, bool selected) const
{
    Draw3dRect(p, rect, kWhite, kBlack);
    // One pixel in on each side keeps the frame just drawn: a 22 x 22 button leaves 20 x 20 to
    // fill.
    const QRect inside = rect.adjusted(1, 1, -1, -1);
    if (!GetActiveDoc()) {
        p.fillRect(inside, kWhite);
        return;
    }
    // The null brush passed below makes qDrawWinButton draw edges only, so this fill stays
    // visible.
    p.fillRect(inside, QColor(PenButtonColor(pen)));
    // The two-pixel edge of a raised or a pressed button, over the colour.
    qDrawWinButton(&p, inside, palette(), selected, nullptr);
}
