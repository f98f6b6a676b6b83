#pragma once
// The user-level dialog (179): choose level 0, 1 or 2; a level at or above the one in force
// needs its password, a lower one none. "变更密码" changes the chosen level's password after
// the typed one proved the right to. OK writes "CurrentSettings"/"UserLevel"; there is no
// Cancel (closing the window changes nothing). User-interface thread.

#include "PasswordStore.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;

class CUserLevelDlg : public QDialog
{
public:
    /// level: the level in force; the store is where the passwords are checked.
    explicit CUserLevelDlg(int level, CPasswordStore store = CPasswordStore(), QWidget* parent = nullptr);

    /// The chosen level.
    int Level() const { return m_level; }
    /// Chooses a level as its radio button does.
    void ChooseLevel(int level);
    void SetPassword(const QString& password);
    QLineEdit* PasswordEdit() const { return m_passwordEdit; }
    QAbstractButton* ChangeButton() const { return m_changeButton; }

    /// OK: true when the dialog closes with the level written; false (61505) keeps it open.
    bool OnOK();
    /// "变更密码": proves the right with the typed password, then the change-password dialog.
    void OnChangePassword();

    void accept() override;

    /// Runs the dialog (or the answerer); IDOK when it closed with OK.
    int DoModal();
    /// Answers DoModal instead of the window (it may choose, type and call OnOK); empty: real
    /// windows again. Returns the answerer it replaces.
    using Answerer = std::function<int(CUserLevelDlg&)>;
    static Answerer SetAnswerer(Answerer answerer);

private:
    void enableForLevel();

    CPasswordStore m_store;
    int m_level = 0;
    int m_levelAtOpen = 0;
    QButtonGroup* m_levels = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QAbstractButton* m_changeButton = nullptr;
};
