#pragma once
// The change-password dialog (180): the new password twice, empty or of exactly six
// characters; OK stores its verifier for the level (1 or 2). Tests install an answerer in
// place of the window. User-interface thread.

#include "PasswordStore.h"

#include <QDialog>

#include <functional>

class QLineEdit;

class CChangePasswordDlg : public QDialog
{
public:
    explicit CChangePasswordDlg(int level, CPasswordStore store = CPasswordStore(),
                                QWidget* parent = nullptr);

    /// Runs the dialog (or the answerer); IDOK or IDCANCEL.
    int DoModal();
    void SetPasswords(const QString& password, const QString& repeated);
    /// OK: true when the verifier was stored; a wrong length (61554) or two different entries
    /// (61506) keep the dialog open with nothing written.
    bool OnOK();
    void accept() override;

    /// Answers DoModal instead of the window (it may fill the fields and call OnOK); empty:
    /// real windows again. Returns the answerer it replaces.
    using Answerer = std::function<int(CChangePasswordDlg&)>;
    static Answerer SetAnswerer(Answerer answerer);

private:
    CPasswordStore m_store;
    int m_level = -1;
    QLineEdit* m_newEdit = nullptr;
    QLineEdit* m_repeatEdit = nullptr;
};
