#pragma once
// The current value of one settings library, kept in its ini file in the program folder.
// Get() hands out a copy (a run takes one when it starts and is not disturbed by later
// changes); Set() refuses a value that fails validation, else stores and saves it.
// Every call is thread-safe.

#include "SettingsExchange.h"

#include <QString>

#include <mutex>

template <class T> class CSettingsStore
{
public:
    explicit CSettingsStore(const char* fileName) : m_fileName(fileName) {}

    T Get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

    /// Reads the file of the folder (missing values written back with their defaults).
    void Load(const QString& folder)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_folder = folder;
        T value;
        CIniStore ini(Path());
        CSettingsReader reader(ini);
        value.Exchange(reader);
        ini.Save();
        m_value = value;
    }

    /// Reloads from the folder last given; without one, back to the defaults.
    void Reload()
    {
        QString folder;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            folder = m_folder;
        }
        if (folder.isEmpty()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_value = T{};
        } else {
            Load(folder);
        }
    }

    bool Set(const T& value, QString* error)
    {
        T checked = value;
        CSettingsValidator validator;
        checked.Exchange(validator);
        if (!validator.Ok()) {
            if (error)
                *error = validator.Error();
            return false;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // A value that cannot be saved is not taken either: memory and file stay alike.
        if (!m_folder.isEmpty()) {
            CIniStore ini(Path());
            CSettingsWriter writer(ini);
            checked.Exchange(writer);
            if (!ini.Save()) {
                if (error)
                    *error =
                        QStringLiteral("cannot write\n%1\n%2")
                            .arg(QString::fromStdString(ini.Path()), QString::fromStdString(ini.SaveError()));
                return false;
            }
        }
        m_value = value;
        return true;
    }

private:
    std::string Path() const
    {
        QString folder = m_folder;
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return (folder + QLatin1String(m_fileName)).toStdString();
    }

    const char* m_fileName;
    mutable std::mutex m_mutex;
    T m_value{};
    QString m_folder;
};
