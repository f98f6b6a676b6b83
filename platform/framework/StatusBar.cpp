/*
 * Shows each pane as a label that is a Qt child of the bar, with m_panes giving access by index.
 * SetIndicators() rebuilds the whole row, so texts and widths set earlier are lost.
 */
#include "StatusBar.h"

#include <QLabel>

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

void CStatusBar::SetIndicators(const QStringList& initialTexts)
{
    for (QLabel* l : m_panes) {
        // removeWidget() only takes the label off the bar and hides it; the label itself must
        // still be deleted.
        removeWidget(l);
        delete l;
    }
    m_panes.clear();
    for (qsizetype i = 0; i < initialTexts.size(); ++i) {
        auto* pane = new QLabel(initialTexts[i], this);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // Temporary status messages may cover the first pane, but permanent widgets stay visible
        // beside them.
        if (i == 0)
            addWidget(pane, 1);
        else
            addPermanentWidget(pane);
        m_panes.push_back(pane);
    }
}

bool CStatusBar::SetPaneText(int pane, const QString& text)
{
    if (pane < 0 || pane >= GetCount())
        return false;
    m_panes[static_cast<std::size_t>(pane)]->setText(text);
    return true;
}

QString CStatusBar::GetPaneText(int pane) const
{
    if (pane < 0 || pane >= GetCount())
        return {};
    return m_panes[static_cast<std::size_t>(pane)]->text();
}

void CStatusBar::SetPaneWidth(int pane, int width)
{
    // Pane 0 is left out because it takes the remaining space.
    if (pane > 0 && pane < GetCount())
        m_panes[static_cast<std::size_t>(pane)]->setMinimumWidth(width);
}
