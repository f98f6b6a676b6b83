#pragma once

#include <QWidget>

/// Base of the dialog bars (pen bar, offset bar) that finish their set-up once their window
/// exists: construction queues OnInitBar, which fills the controls from the members and then runs
/// the bar's InitBar. The queued call is dropped if the bar is destroyed first. UI thread only.
class CPanelDialogBar : public QWidget
{
    Q_OBJECT
public:
    explicit CPanelDialogBar(QWidget* parent = nullptr);
    ~CPanelDialogBar() override;

    /// The bar's own set-up, run once after the controls were filled.
    virtual void InitBar();
    /// Data exchange between members and controls (toMembers: controls -> members).
    virtual void DoDataExchange(bool toMembers);

protected:
    /// Queues OnInitBar; the constructor calls it.
    void OnCreate();
    void OnInitBar();
};
