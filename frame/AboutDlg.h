#pragma once
// Help > About: the program's name, version and build, the Qt it runs on, every library it
// links with version and licence, and with a board its serial and firmware.
// User-interface thread only.

#include <QDialog>

class QTableWidget;
class QLabel;

class CAboutDlg : public QDialog
{
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    /// The text above the library table.
    QString Text() const;
    QTableWidget* Libraries() const { return m_libraries; }

private:
    QLabel* m_text = nullptr;
    QTableWidget* m_libraries = nullptr;
};
