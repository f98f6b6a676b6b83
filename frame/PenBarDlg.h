#pragma once
// The pen bar's dialog (299): eight owner-drawn buttons "0"-"7" (1850-1857) painted with the
// colours of pens 0-7 of the active document (white without one), and the read-only field
// 1858 with the frame's current pen. The buttons' clicks belong to the pen dialog bar that
// holds this dialog. User-interface thread only.

#include <QPushButton>
#include <QRgb>
#include <QWidget>

#include <array>

class QLineEdit;
class QPainter;
class CPenBarDlg;

/// A checkable pen button that CPenBarDlg draws.
class CPenButton : public QPushButton
{
public:
    CPenButton(CPenBarDlg* owner, int pen, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CPenBarDlg* m_owner;
    int m_pen;
};

class CPenBarDlg : public QWidget
{
public:
    explicit CPenBarDlg(QWidget* parent = nullptr);

    /// Data exchange towards the controls: field 1858 shows the current pen.
    void UpdateData(bool toMembers);
    /// Draws pen button 0..7 into the rectangle.
    void DrawPenButton(int pen, QPainter& painter, const QRect& rect, bool selected) const;
    /// The colour pen button 0..7 is filled with: the pen's colour, white without a document.
    static QRgb PenButtonColor(int pen);

    QPushButton* GetPenButton(int pen) const;
    QLineEdit* GetPenField() const { return m_penField; }

    int m_currentPen = 0;

private:
    std::array<CPenButton*, 8> m_buttons{}; ///< child widgets
    QLineEdit* m_penField = nullptr;
};
