#pragma once
// One list of fields per settings type, run by three visitors: reading an ini file (each value
// checked, a missing or bad one replaced by its default and written back), writing it, and
// validating a value before it is accepted. A settings type lists its fields once in
// `template <class Io> void Exchange(Io& io)`; defaults are the members' initial values.

#include "IniStore.h"

#include <QString>

#include <cmath>
#include <limits>

/// Reads each field; what is missing, no number, or outside its limits keeps the default.
class CSettingsReader
{
public:
    explicit CSettingsReader(CIniStore& ini) : m_ini(ini) {}

    void Int(const char* section, const char* key, int& value, int min, int max)
    {
        std::string text;
        int v = value;
        if (m_ini.Find(section, key, text) && CIniStore::ParseIntText(text, v) && v >= min && v <= max)
            value = v;
        m_ini.WriteInt(section, key, value);
    }
    void Double(const char* section, const char* key, double& value, double min = -kHuge, double max = kHuge)
    {
        std::string text;
        double v = value;
        if (m_ini.Find(section, key, text) && CIniStore::ParseDoubleText(text, v) && v >= min && v <= max)
            value = v;
        m_ini.WriteDouble(section, key, value);
    }
    /// Above 0: sizes, speeds and frequencies.
    void Positive(const char* section, const char* key, double& value)
    {
        std::string text;
        double v = value;
        if (m_ini.Find(section, key, text) && CIniStore::ParseDoubleText(text, v) && v > 0.0)
            value = v;
        m_ini.WriteDouble(section, key, value);
    }
    void Text(const char* section, const char* key, QString& value)
    {
        value = QString::fromStdString(m_ini.ReadString(section, key, value.toStdString()));
    }

    static constexpr double kHuge = std::numeric_limits<double>::max();

private:
    CIniStore& m_ini;
};

class CSettingsWriter
{
public:
    explicit CSettingsWriter(CIniStore& ini) : m_ini(ini) {}
    void Int(const char* section, const char* key, int& value, int, int)
    {
        m_ini.WriteInt(section, key, value);
    }
    void Double(const char* section, const char* key, double& value, double = 0, double = 0)
    {
        m_ini.WriteDouble(section, key, value);
    }
    void Positive(const char* section, const char* key, double& value)
    {
        m_ini.WriteDouble(section, key, value);
    }
    void Text(const char* section, const char* key, QString& value)
    {
        m_ini.Write(section, key, value.toStdString());
    }

private:
    CIniStore& m_ini;
};

/// Collects the first field that breaks its limits.
class CSettingsValidator
{
public:
    void Int(const char* section, const char* key, int& value, int min, int max)
    {
        if (value < min || value > max)
            Refuse(section, key, QStringLiteral("must lie in %1 to %2").arg(min).arg(max));
    }
    void Double(const char* section, const char* key, double& value, double min = -CSettingsReader::kHuge,
                double max = CSettingsReader::kHuge)
    {
        if (!std::isfinite(value) || value < min || value > max)
            Refuse(section, key, QStringLiteral("must lie in %1 to %2").arg(min).arg(max));
    }
    void Positive(const char* section, const char* key, double& value)
    {
        if (!std::isfinite(value) || !(value > 0.0))
            Refuse(section, key, QStringLiteral("must be greater than 0"));
    }
    void Text(const char*, const char*, QString&) {}

    bool Ok() const { return m_error.isEmpty(); }
    const QString& Error() const { return m_error; }

private:
    void Refuse(const char* section, const char* key, const QString& why)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1/%2 %3").arg(QLatin1String(section), QLatin1String(key), why);
    }
    QString m_error;
};
