/*
 * Gathers arrow clicks and the buddy field's Up and Down keys into Step, which passes the
 * direction to the callback. No number is held or changed here.
 */
#include "StepButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CStepButton::CStepButton(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this); // owned by the widget
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        // Without focus of their own, the arrows leave the cursor in the field being stepped.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        column->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CStepButton::SetBuddy(QLineEdit* buddy)
{
    // The old field is released first, so it stops sending its keys here; null just detaches.
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void CStepButton::Step(int direction)
{
    // The direction is reduced to its sign, so Step(5) reports +1.
    if (m_onStep && isEnabled())
        m_onStep(direction > 0 ? 1 : -1);
}

bool CStepButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Consumes the key, so the field does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
