#pragma once
// The main frame's status bar: a row of text panes; pane 0 stretches, the others have fixed
// widths. User-interface thread only.

#include <QStatusBar>

#include <vector>

class QLabel;

class CStatusBar : public QStatusBar
{
public:
    explicit CStatusBar(QWidget* parent = nullptr);

    /// Replaces the panes by one per text, in order.
    void SetIndicators(const QStringList& initialTexts);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    /// False for a pane that does not exist.
    bool SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;
    void SetPaneWidth(int pane, int width);

private:
    std::vector<QLabel*> m_panes;
};
