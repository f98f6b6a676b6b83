#pragma once
// The pattern every page of the object-property sheet follows: a child widget of the sheet
// that loads its fields from the first selected object each time it is shown, and whose Apply
// changes the selection through a document setter with the sheet's auto-refresh off (so the
// panel does not rebuild the sheet while the page changes the selection). Enter presses
// Apply; Escape does nothing, so a page never closes. Values out of range give the range
// message "<caption> 的范围是:<low>--<high>" and nothing is applied. Controls carry their
// control ids for the translation. User-interface thread.

#include <document/LumoraDoc.h>

#include <LanguageUi.h>
#include <SmallIconComboBox.h>

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CPropertyPage : public QWidget
{
public:
    CPropertyPage(unsigned dialogId, QWidget* parent);

    unsigned DialogId() const { return m_dialogId; }
    /// Loads the fields from the first selected object (nothing without a document).
    virtual void LoadFromSelection() {}
    /// The Apply button; pages without fields have none.
    virtual void OnApply() {}
    /// Locked pages keep every control disabled, also after a load has enabled some.
    void SetLocked(bool locked);
    bool IsLocked() const { return m_locked; }

    /// Enables or disables every control of the widget, children of children included.
    static void EnableChildren(QWidget* widget, bool enable);
    /// The child with this control id, or null.
    template <class W> W* Control(unsigned id) const { return FindControl<W>(this, id); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QLabel* Caption(unsigned id, const char* text);
    QLabel* UnitLabel(const char* text);
    QLineEdit* Edit(unsigned id);
    QCheckBox* Check(unsigned id, const char* text);
    QPushButton* ApplyButton(unsigned id);
    /// Translates the texts and the unit labels; the pages call it once they are built.
    void Translate();
    /// After a load: the lock wins over what the load enabled.
    void ApplyLock();

    /// The range message from the caption's text; false, so a check can return it.
    bool RangeMessage(unsigned captionId, int low, int high) const;
    bool RangeMessage(unsigned captionId, double low, double high) const;
    /// Reads an edit; a message and the edit focused when it holds no number.
    static bool Read(QLineEdit* edit, int& value);
    static bool Read(QLineEdit* edit, double& value);
    /// Writes a number as the page shows it.
    static void Write(QLineEdit* edit, double value);
    static void Write(QLineEdit* edit, int value);

    /// Runs the setter with the document's auto-refresh off and puts the flag back.
    template <class F> static void Bracket(CLumoraDoc& doc, F setter);

private:
    unsigned m_dialogId;
    bool m_locked = false;
};

class QBoxLayout;
class QDialog;

/// A value as the pages show it: rounded to 5 decimals.
double RoundTo5(double value);
/// The widget tagged with its control id (for the translation and the tests).
template <class W> W* WithControlId(W* widget, unsigned id)
{
    widget->setProperty("controlId", id);
    return widget;
}
/// OK (id 1) and Cancel (id 2) at the foot of a dialog of the pages.
void AddOkCancelButtons(QDialog* dialog, QBoxLayout* into);

/// The range message "<caption> 的范围是:<low>--<high>" of pages and their dialogs; false.
bool ShowRangeMessage(const QString& caption, int low, int high);
bool ShowRangeMessage(const QString& caption, double low, double high);

/// The icon combo box of the property pages: its icons are drawn by the program.
class CDrawnIconComboBox : public CSmallIconComboBox
{
public:
    using CSmallIconComboBox::CSmallIconComboBox;

protected:
    QIcon LoadIcon(unsigned resourceId) const override;
};

/// The 24 x 24 picture of a drawn icon (a blank one for an unknown id).
QIcon DrawPropertyIcon(unsigned iconId);

template <class F> void CPropertyPage::Bracket(CLumoraDoc& doc, F setter)
{
    const int old = doc.SwapAutoRefresh(0);
    setter();
    doc.SwapAutoRefresh(old);
}
