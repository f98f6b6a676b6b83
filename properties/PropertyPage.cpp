/*
 * Gives the property pages their common behaviour and draws the icons of their combo boxes. When
 * the program shows a page, it loads its fields from the selection and the lock is applied on top;
 * Enter and the Apply button both lead to OnApply, which the derived pages override. Their
 * constructors create controls through the helpers here, which tag them for translation, and must
 * call Translate after the last one, since it works on the controls that exist by then.
 */
#include "PropertyPage.h"

#include <marking/PenFieldText.h>
#include <resources/PropertyIds.h>
#include <resources/Resource.h>

#include <DisplayUnit.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kControlId = "controlId";

// The arrow of the order icons: a line from a to b with a head at b.
void Arrow(QPainter& p, QPointF a, QPointF b)
{
    p.drawLine(a, b);
    // d points from a to b and n stands at a right angle to it. The divisor is at least 1, so
    // equal points do not divide by zero. From (4, 5) to (20, 5), d is (1, 0) and n is (0, 1), and
    // the head runs from (20, 5) to (17, 7) and (17, 3).
    const QPointF d = (b - a) / std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y()));
    const QPointF n(-d.y(), d.x());
    p.drawLine(b, b - 3 * d + 2 * n);
    p.drawLine(b, b - 3 * d - 2 * n);
}

void DrawOrder(QPainter& p, int order)
{
    // Three rows (or columns) of cells visited in the order's way.
    const double c[3] = {5.0, 12.0, 19.0};
    for (int k = 0; k < 3; ++k) {
        // Orders 1 and 3 run along rows, the others down columns; 1 and 2 turn the middle pass
        // round. Order 1 thus goes right, left, right, while order 3 goes right three times.
        const bool back = (order == 1 || order == 2) && (k % 2 == 1);
        const double from = back ? 20.0 : 4.0, to = back ? 4.0 : 20.0;
        if (order == 1 || order == 3)
            Arrow(p, {from, c[k]}, {to, c[k]});
        else
            Arrow(p, {c[k], from}, {c[k], to});
    }
}

void DrawFillMode(QPainter& p, int mode)
{
    p.drawRect(QRectF(2.5, 2.5, 19, 19));
    switch (mode) {
    case 0: // a cross: no fill
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case 1: // parallel lines, one direction
        for (int y = 6; y <= 18; y += 4)
            Arrow(p, {5.0, double(y)}, {19.0, double(y)});
        break;
    case 2:   // back and forth, joined at the ends
    case 3: { // the same, joined along the other side
        // Mode 2 drops straight from (19, 6) to (19, 10) before running back to (5, 10). Mode 3
        // slants to (17, 10) instead, and to x = 7 on the left, which tells the two icons apart.
        // The fourth line has no link after it.
        QPainterPath path(QPointF(5, 6));
        for (int k = 0; k < 4; ++k) {
            const double y = 6 + 4 * k;
            const bool right = k % 2 == 0;
            path.lineTo(right ? 19 : 5, y);
            if (k < 3)
                path.lineTo(right ? (mode == 2 ? 19 : 17) : (mode == 2 ? 5 : 7), y + 4);
        }
        p.drawPath(path);
        break;
    }
    case 4: // concentric rings
        // Insets 5, 7 and 9 give squares of 13, 9 and 5 pixels, all centred on (12, 12).
        for (int inset = 5; inset <= 9; inset += 2)
            p.drawRect(QRectF(inset + 0.5, inset + 0.5, 23 - 2 * inset, 23 - 2 * inset));
        break;
    default:
        break;
    }
}

// The scan orders of a bitmap: 0-3 four arrows (right, left, up, down); 4-7 one back-and-forth
// line across the width (4 ends up at the right, 5 at the left) or down the height (6 ends right
// at the top, 7 at the bottom).
void DrawScanOrder(QPainter& p, int mode)
{
    const double c[4] = {4.0, 9.0, 14.0, 19.0};
    if (mode < 4) {
        // The y axis points down, so the upward arrows of mode 2 run from 21 to 3.
        for (double v : c) {
            if (mode == 0 || mode == 1)
                Arrow(p, {mode == 0 ? 3.0 : 21.0, v + 0.5}, {mode == 0 ? 21.0 : 3.0, v + 0.5});
            else
                Arrow(p, {v + 0.5, mode == 2 ? 21.0 : 3.0}, {v + 0.5, mode == 2 ? 3.0 : 21.0});
        }
        return;
    }
    QPainterPath path;
    const bool columns = mode == 4 || mode == 5;
    const bool mirrored = mode == 5 || mode == 6;
    // Mode 4 goes down at x = 4, up at 9, down at 14 and up at 19, ending at (19, 3). Mode 6
    // starts with the bottom row at y = 19 and ends at (21, 4). Mirroring only reverses the order
    // in which the passes are taken.
    for (int k = 0; k < 4; ++k) {
        const double a = mirrored ? c[3 - k] : c[k];
        // With four passes the last one has an odd index, so its direction is the same in all
        // these modes and the arrow below can rely on it. A different number of passes could turn
        // it round.
        const bool up = k % 2 == 1; // the last pass ends upwards (or to the right)
        const QPointF from = columns ? QPointF(a, up ? 21.0 : 3.0) : QPointF(up ? 3.0 : 21.0, a);
        const QPointF to = columns ? QPointF(a, up ? 3.0 : 21.0) : QPointF(up ? 21.0 : 3.0, a);
        if (k == 0)
            path.moveTo(from);
        else
            path.lineTo(from);
        path.lineTo(to);
    }
    p.drawPath(path);
    const QPointF end = path.currentPosition();
    // Starts 4 pixels back on the last pass, so the arrow lies on the line already drawn and only
    // its head is new.
    Arrow(p, end + (columns ? QPointF(0, 4) : QPointF(-4, 0)), end);
}

} // namespace

QIcon DrawPropertyIcon(unsigned iconId)
{
    QPixmap pixmap(CSmallIconComboBox::kIconSize, CSmallIconComboBox::kIconSize);
    // A new pixmap has undefined content until it is filled.
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    // The tests need each group of icon ids to be consecutive. Array orders are passed on counting
    // from 1, the other two groups from 0; an id outside the groups leaves the picture white.
    if (iconId >= IDI_ARRAY_ORDER_1 && iconId <= IDI_ARRAY_ORDER_4)
        DrawOrder(p, static_cast<int>(iconId - IDI_ARRAY_ORDER_1) + 1);
    else if (iconId >= IDI_FILL_MODE_0 && iconId <= IDI_FILL_MODE_4)
        DrawFillMode(p, static_cast<int>(iconId - IDI_FILL_MODE_0));
    else if (iconId >= IDI_DIB_MARK_MODE_0 && iconId <= IDI_DIB_MARK_MODE_7)
        DrawScanOrder(p, static_cast<int>(iconId - IDI_DIB_MARK_MODE_0));
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(pixmap);
}

QIcon CDrawnIconComboBox::LoadIcon(unsigned resourceId) const
{
    return DrawPropertyIcon(resourceId);
}

CPropertyPage::CPropertyPage(unsigned dialogId, QWidget* parent) : QWidget(parent), m_dialogId(dialogId)
{
    setProperty("dialogId", dialogId);
    // Lets the page itself take the focus by click or Tab, so that Enter reaches it even when no
    // field is active.
    setFocusPolicy(Qt::StrongFocus);
}

void CPropertyPage::SetLocked(bool locked)
{
    // The flag is kept beside the disabled controls because a load may enable some of them again;
    // ApplyLock then looks at it.
    m_locked = locked;
    EnableChildren(this, !locked);
}

void CPropertyPage::EnableChildren(QWidget* widget, bool enable)
{
    if (!widget)
        return;
    // Each descendant gets its own flag, so enabling also brings back controls that were disabled
    // one by one. What a page wants disabled for its present values has to be set again by its
    // next load.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setEnabled(enable);
        EnableChildren(child, enable);
    }
}

void CPropertyPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Loading then would overwrite what the user has typed but not applied.
    if (!event->spontaneous()) {
        LoadFromSelection();
        ApplyLock();
    }
}

void CPropertyPage::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A locked page swallows Enter without applying, and the key does not go on to the sheet.
        if (!m_locked)
            OnApply();
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept(); // a page never closes
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

QLabel* CPropertyPage::Caption(unsigned id, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), this); // owned by the page
    label->setProperty(kControlId, id);
    return label;
}

QLabel* CPropertyPage::UnitLabel(const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), this); // owned by the page
    // Unit labels carry this mark in place of a control id, as their text depends on the unit and
    // not on an entry of their own.
    label->setProperty("unitLabel", true);
    return label;
}

QLineEdit* CPropertyPage::Edit(unsigned id)
{
    auto* edit = new QLineEdit(this); // owned by the page
    edit->setProperty(kControlId, id);
    return edit;
}

QCheckBox* CPropertyPage::Check(unsigned id, const char* text)
{
    auto* check = new QCheckBox(QString::fromUtf8(text), this); // owned by the page
    check->setProperty(kControlId, id);
    return check;
}

QPushButton* CPropertyPage::ApplyButton(unsigned id)
{
    auto* button = new QPushButton(QString::fromUtf8("应用"), this); // owned by the page
    button->setProperty(kControlId, id);
    // Inside a dialog a push button is otherwise automatically a candidate for Enter, which is
    // handled in keyPressEvent.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { OnApply(); });
    return button;
}

void CPropertyPage::Translate()
{
    TranslateDialog(this, m_dialogId);
    // Any unit other than inch is labelled as millimetres.
    TranslateUnitText(this, m_dialogId, 0, GetUnit() == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
}

void CPropertyPage::ApplyLock()
{
    // Only ever disables. On an unlocked page the states chosen by the load are left alone.
    if (m_locked)
        EnableChildren(this, false);
}

double RoundTo5(double value)
{
    // Halves go away from zero: 1.234567 becomes 123456.7, then 123457, then 1.23457.
    return std::round(value * 1e5) / 1e5;
}

void AddOkCancelButtons(QDialog* dialog, QBoxLayout* into)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog); // owned
    buttons->button(QDialogButtonBox::Ok)->setProperty(kControlId, 1u);
    buttons->button(QDialogButtonBox::Cancel)->setProperty(kControlId, 2u);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    into->addWidget(buttons);
}

bool ShowRangeMessage(const QString& caption, int low, int high)
{
    // QString::asprintf reads %s as UTF-8, hence the conversions. The temporary byte arrays live
    // until the call ends, so their pointers stay valid. The result is false, so a check can
    // return it directly.
    AfxMessageBox(QString::asprintf("%s %s%d--%d", caption.toUtf8().constData(),
                                    GetLanguageText(IDS_RANGE_IS).toUtf8().constData(), low, high));
    return false;
}

bool ShowRangeMessage(const QString& caption, double low, double high)
{
    // %f writes six decimals, so limits of 0.5 and 10 appear as 0.500000--10.000000.
    AfxMessageBox(QString::asprintf("%s %s%f--%f", caption.toUtf8().constData(),
                                    GetLanguageText(IDS_RANGE_IS).toUtf8().constData(), low, high));
    return false;
}

bool CPropertyPage::RangeMessage(unsigned captionId, int low, int high) const
{
    // Without a label of that id the message appears with an empty caption, and the limits are
    // still shown.
    const QLabel* caption = Control<QLabel>(captionId);
    return ShowRangeMessage(caption ? caption->text() : QString(), low, high);
}

bool CPropertyPage::RangeMessage(unsigned captionId, double low, double high) const
{
    const QLabel* caption = Control<QLabel>(captionId);
    return ShowRangeMessage(caption ? caption->text() : QString(), low, high);
}

bool CPropertyPage::Read(QLineEdit* edit, int& value)
{
    return ParseNumber(edit, value);
}

bool CPropertyPage::Read(QLineEdit* edit, double& value)
{
    return ParseNumber(edit, value);
}

void CPropertyPage::Write(QLineEdit* edit, double value)
{
    edit->setText(NumberText(value));
}

void CPropertyPage::Write(QLineEdit* edit, int value)
{
    edit->setText(QString::number(value));
}
