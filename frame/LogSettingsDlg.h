#pragma once
// The log settings dialog (356): log on or off, the log folder, which kinds of lines to write
// and the line limit. The caller fills it from the application's settings and copies them back
// on OK; the running log keeps its settings until the next start. User-interface thread.

#include <QDialog>
#include <QStringList>

#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CLogSettingsDlg : public QDialog
{
public:
    explicit CLogSettingsDlg(QWidget* parent = nullptr);

    /// Fills the controls; a limit of 0 shows the limit check cleared and 100 in its edit.
    void Load(int enabled, const QString& folder, const std::vector<int>& switches, const QStringList& labels,
              unsigned lineLimit);
    int Enabled() const;
    QString Folder() const;
    /// One switch per event entry, 1 when checked.
    std::vector<int> Switches() const;
    /// The limit when its check is set, else 0.
    unsigned LineLimit() const;

private:
    void updateEnables();
    void browse();

    QCheckBox* m_enable;
    QLineEdit* m_folder;
    QPushButton* m_browse;
    QListWidget* m_events;
    QCheckBox* m_limitEnable;
    QLineEdit* m_limit;
};
