#pragma once
// One window for a settings value: every field its Exchange lists (or those of the sections
// asked for), one edit per field grouped by section, each with a readable label and its unit
// (lengths in the display unit), a list of named choices where the value is one of a set, and
// its ini key as the tool tip. OK reads
// every field, and only when all are numbers and the value passes its own checks is it stored
// (the file written atomically); otherwise a message names the field and its range and the
// window stays. Cancel changes nothing. User-interface thread only.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
struct DeviceFieldText;

class CSettingsWindow : public QDialog
{
public:
    /// One field as its Exchange names it.
    struct Field
    {
        QString section, key;
        enum Kind
        {
            Int,
            Double,
            Text
        } kind = Double;
        bool length = false; ///< millimetres, shown in the display unit
        QLineEdit* edit = nullptr;
        QString shown;                ///< the text the field started with: unchanged, the value stays exact
        QComboBox* choices = nullptr; ///< the named choices of a value that is one of a set
        QString label;                ///< as shown, without the unit
    };

    /// `sections`: the sections shown (empty: all); `lengths`: "Section/Key" of the fields in
    /// millimetres; `unit`: 0 mm, 1 inch.
    CSettingsWindow(unsigned dialogId, const QString& title, const QStringList& sections,
                    const QStringList& lengths, int unit, QWidget* parent = nullptr);

    /// The edit of "Section/Key", or null when the window does not show it.
    QLineEdit* FieldEdit(const QString& sectionKey) const;
    /// Reads the fields and stores the value through the commit function; true (and accepted)
    /// when it was stored.
    bool OnOK();

    /// Filled by ShowSettingsWindow before the window shows.
    std::vector<Field> m_fields;
    std::function<bool(QString* error)> m_commit;
    bool Shows(const char* section) const;
    bool IsLength(const char* section, const char* key) const;
    int Unit() const { return m_unit; }
    /// Adds the edits to the window (after m_fields is filled).
    void Build();

private:
    QComboBox* ChoiceBox(Field& f, const DeviceFieldText& text);

    unsigned m_dialogId;
    QStringList m_sections;
    QStringList m_lengths;
    int m_unit;
};

namespace DeviceWindows {
/// Tests: drives the built window in place of showing it (it may set fields and call OnOK).
/// Returns the answerer it replaces; empty: real windows again.
using Answerer = std::function<void(CSettingsWindow& window)>;
Answerer SetAnswerer(Answerer answerer);
/// Runs the window modally (or through the answerer); 1 when it was accepted, else 0.
int Run(CSettingsWindow& window);
} // namespace DeviceWindows
