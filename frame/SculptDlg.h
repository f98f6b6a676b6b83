#pragma once
// CSculptDlg (dialog 300): the shaping window, kept by the main frame and shown or hidden with
// Arrange > Shaping. It picks the Boolean kind (0 union, 1 intersection, 2 difference,
// 3 exclusion) and whether the sources and the target stay; its button stores them in the
// profile ("CurrentSettings": "SculptType", "SculptLeaveSrc", "SculptLeaveDes") and starts
// the target-pick tool. The button is enabled while something unlocked is selected.
// User-interface thread.

#include <QDialog>

class CLumoraDoc;
class QButtonGroup;
class QCheckBox;
class QPushButton;

class CSculptDlg : public QDialog
{
public:
    explicit CSculptDlg(QWidget* parent = nullptr);

    int m_kind = 0;
    bool m_keepTarget = false;
    bool m_keepSource = false;

    /// Stores the settings and starts picking the target in the active view.
    void OnBoolean();
    /// The button's state for the document's selection (null: none).
    void RefreshBoolean(const CLumoraDoc* doc);
    QPushButton* BooleanButton() const { return m_boolean; }
    QButtonGroup* KindGroup() const { return m_kinds; }
    QCheckBox* KeepSourceCheck() const { return m_keepSourceCheck; }
    QCheckBox* KeepTargetCheck() const { return m_keepTargetCheck; }

protected:
    /// Reads the settings from the profile each time the window is shown.
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* m_kinds = nullptr; ///< owned by the window
    QCheckBox* m_keepTargetCheck = nullptr;
    QCheckBox* m_keepSourceCheck = nullptr;
    QPushButton* m_boolean = nullptr;
};
