#pragma once
// The name dialog (241): asks for one name, e.g. the name of a pen parameter file. The caller
// sets m_Name, runs DoModal and reads m_Name after OK. Tests install an answerer in place of
// the window. User-interface thread only.

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;

class CNameDlg : public QDialog
{
public:
    explicit CNameDlg(QWidget* parent = nullptr);

    /// IDOK with m_Name holding the entered text, or IDCANCEL.
    int DoModal();

    /// Answers DoModal instead of a window: gets the name (in and out), returns IDOK or
    /// IDCANCEL. Empty: real dialogs again. Returns the answerer it replaces.
    using Answerer = std::function<int(QString& name)>;
    static Answerer SetAnswerer(Answerer answerer);

    QString m_Name;

private:
    QLineEdit* m_nameEdit = nullptr;
};
