#include "PanelDialogBar.h"

#include <QMetaObject>

CPanelDialogBar::CPanelDialogBar(QWidget* parent) : QWidget(parent)
{
    OnCreate();
}

CPanelDialogBar::~CPanelDialogBar() = default;

void CPanelDialogBar::InitBar() {}

void CPanelDialogBar::DoDataExchange(bool) {}

void CPanelDialogBar::OnCreate()
{
    // Queued so that it runs once the derived bar is complete; with the bar as context object a
    // bar destroyed before the event loop gets to it is never touched.
    QMetaObject::invokeMethod(
        this, [this] { OnInitBar(); }, Qt::QueuedConnection);
}

void CPanelDialogBar::OnInitBar()
{
    DoDataExchange(false);
    InitBar();
}
