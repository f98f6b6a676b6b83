#pragma once
// The two visitors behind CSettingsWindow: one lists the fields of a value with their current
// text, the other reads the edited text back into a copy. Both walk Exchange in the same
// order, so the n-th call always meets the n-th field.

#include "DeviceFieldTexts.h"
#include "SettingsWindow.h"

#include <LanguageText.h>

#include <QLineEdit>

#include <cmath>
#include <limits>

double SettingsLengthToUnit(double mm, int unit);
double SettingsLengthFromUnit(double value, int unit);
QString SettingsNumberText(double value);

class CSettingsFormLister
{
public:
    explicit CSettingsFormLister(CSettingsWindow& window) : m_window(window) {}
    void Int(const char* section, const char* key, int& value, int, int)
    {
        Add(section, key, CSettingsWindow::Field::Int, QString::number(value));
    }
    void Double(const char* section, const char* key, double& value, double = 0, double = 0)
    {
        const bool length = m_window.IsLength(section, key);
        Add(section, key, CSettingsWindow::Field::Double,
            SettingsNumberText(length ? SettingsLengthToUnit(value, m_window.Unit()) : value), length);
    }
    void Positive(const char* section, const char* key, double& value) { Double(section, key, value); }
    void Text(const char* section, const char* key, QString& value)
    {
        Add(section, key, CSettingsWindow::Field::Text, value);
    }

private:
    void Add(const char* section, const char* key, CSettingsWindow::Field::Kind kind, const QString& text,
             bool length = false)
    {
        if (!m_window.Shows(section))
            return;
        CSettingsWindow::Field f;
        f.section = QLatin1String(section);
        f.key = QLatin1String(key);
        f.kind = kind;
        f.length = length;
        f.edit = new QLineEdit(text, &m_window);
        f.shown = text;
        m_window.m_fields.push_back(f);
    }
    CSettingsWindow& m_window;
};

/// Reads the edits back; the first text that is no number stops it (Failed names the field).
class CSettingsFormCollector
{
public:
    explicit CSettingsFormCollector(const CSettingsWindow& window) : m_window(window) {}
    void Int(const char* section, const char*, int& value, int, int)
    {
        if (const CSettingsWindow::Field* f = Next(section)) {
            bool ok = false;
            const int v = f->edit->text().trimmed().toInt(&ok);
            if (ok)
                value = v;
            else
                Fail(f);
        }
    }
    void Double(const char* section, const char*, double& value, double = 0, double = 0)
    {
        if (const CSettingsWindow::Field* f = Next(section)) {
            bool ok = false;
            const double v = f->edit->text().trimmed().toDouble(&ok);
            if (ok && std::isfinite(v))
                value = f->length ? SettingsLengthFromUnit(v, m_window.Unit()) : v;
            else
                Fail(f);
        }
    }
    void Positive(const char* section, const char* key, double& value) { Double(section, key, value); }
    void Text(const char* section, const char*, QString& value)
    {
        if (const CSettingsWindow::Field* f = Next(section))
            value = f->edit->text();
    }
    /// The field whose text is no number, or null.
    const CSettingsWindow::Field* Failed() const { return m_failed; }

private:
    const CSettingsWindow::Field* Next(const char* section)
    {
        if (!m_window.Shows(section) || m_index >= m_window.m_fields.size())
            return nullptr;
        const CSettingsWindow::Field* f = &m_window.m_fields[m_index++];
        return m_failed || f->edit->text() == f->shown ? nullptr : f;
    }
    void Fail(const CSettingsWindow::Field* f)
    {
        if (!m_failed)
            m_failed = f;
    }
    const CSettingsWindow& m_window;
    std::size_t m_index = 0;
    const CSettingsWindow::Field* m_failed = nullptr;
};

/// The first field of the edited value outside its limits, told in the window's words: its
/// label, and the limits of a length in the display unit.
class CSettingsFormValidator
{
public:
    explicit CSettingsFormValidator(const CSettingsWindow& window) : m_window(window) {}
    void Int(const char* section, const char* key, int& value, int min, int max)
    {
        if (value < min || value > max)
            Refuse(section, key, RangeText(QString::number(min), QString::number(max)));
    }
    void Double(const char* section, const char* key, double& value, double min = -kHuge, double max = kHuge)
    {
        if (std::isfinite(value) && value >= min && value <= max)
            return;
        const bool length = m_window.IsLength(section, key);
        auto shown = [&](double v) {
            return SettingsNumberText(length ? SettingsLengthToUnit(v, m_window.Unit()) : v);
        };
        if (max >= kHuge && min > -kHuge)
            Refuse(section, key, GetLanguageText(kDeviceTextAtLeast).arg(shown(min)));
        else
            Refuse(section, key, RangeText(shown(min), shown(max)));
    }
    void Positive(const char* section, const char* key, double& value)
    {
        if (!std::isfinite(value) || !(value > 0.0))
            Refuse(section, key, GetLanguageText(kDeviceTextPositive));
    }
    void Text(const char*, const char*, QString&) {}
    const QString& Error() const { return m_error; }

    static constexpr double kHuge = std::numeric_limits<double>::max();

private:
    static QString RangeText(const QString& min, const QString& max)
    {
        // The shared "range is:" of the string table, as every range message of the program.
        constexpr unsigned kRangeIsText = 61568;
        return GetLanguageText(kRangeIsText) + min + QStringLiteral("--") + max;
    }
    void Refuse(const char* section, const char* key, const QString& why)
    {
        if (!m_error.isEmpty())
            return;
        QString label = QStringLiteral("%1/%2").arg(QLatin1String(section), QLatin1String(key));
        for (const CSettingsWindow::Field& f : m_window.m_fields)
            if (f.section == QLatin1String(section) && f.key == QLatin1String(key) && !f.label.isEmpty())
                label = f.label;
        m_error = label + QLatin1Char(' ') + why;
    }
    const CSettingsWindow& m_window;
    QString m_error;
};

/// Fills the window from the value get() gives and commits an edited copy through set.
template <class T>
int ShowSettingsWindow(CSettingsWindow& window, T (*get)(), bool (*set)(const T&, QString*))
{
    T value = get();
    CSettingsFormLister lister(window);
    value.Exchange(lister);
    window.Build();
    window.m_commit = [&window, get, set](QString* error) {
        T edited = get();
        CSettingsFormCollector collector(window);
        edited.Exchange(collector);
        if (const CSettingsWindow::Field* f = collector.Failed()) {
            *error = (f->label.isEmpty() ? QStringLiteral("%1/%2").arg(f->section, f->key) : f->label) +
                     QStringLiteral(": ");
            f->edit->setFocus();
            return false;
        }
        // The value's own checks, in the window's language and unit, before it is stored.
        CSettingsFormValidator validator(window);
        edited.Exchange(validator);
        if (!validator.Error().isEmpty()) {
            *error = validator.Error();
            return false;
        }
        return set(edited, error);
    };
    return DeviceWindows::Run(window);
}
