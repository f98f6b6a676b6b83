#pragma once
// CStepButton: the up and down arrows beside a number field. It only reports a step, +1 for
// up and -1 for down (also for the arrow keys in its buddy field); the page that owns it
// applies its own rule to the number. User-interface thread.

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

class CStepButton : public QWidget
{
public:
    explicit CStepButton(QWidget* parent = nullptr);

    void SetOnStep(std::function<void(int)> onStep) { m_onStep = std::move(onStep); }
    /// The Up and Down keys in the field step too.
    void SetBuddy(QLineEdit* buddy);
    /// One step, as the arrows make it.
    void Step(int direction);
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* m_up = nullptr; ///< child widgets
    QToolButton* m_down = nullptr;
    QLineEdit* m_buddy = nullptr;
    std::function<void(int)> m_onStep;
};
