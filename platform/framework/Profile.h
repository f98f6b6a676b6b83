#pragma once
// The program's profile: the ini file QSettings kept (ApplicationProfilePath), read and written
// through the one ini store, so a write that fails keeps the old profile. Binary values are
// stored as hex; a value in QSettings' "@ByteArray(...)" form and sections or keys under the
// names QSettings escaped ("Recent%20File%20List") are still read from an older profile.
// One object per profile access. User-interface thread only.

#include <IniStore.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

class CProfile
{
public:
    /// Loads the program's profile.
    CProfile();
    /// Loads the profile at the path.
    explicit CProfile(const QString& path);

    /// The stored text of the entry, or nothing when it is missing.
    std::optional<std::string> Find(const QString& section, const QString& entry) const;
    QString GetString(const QString& section, const QString& entry, const QString& def) const;
    /// Nothing when the entry is missing or holds no binary value.
    std::optional<QByteArray> GetBinary(const QString& section, const QString& entry) const;

    void WriteString(const QString& section, const QString& entry, const QString& value);
    void WriteInt(const QString& section, const QString& entry, int value);
    void WriteBinary(const QString& section, const QString& entry, const QByteArray& value);

    /// Writes the file (making its folder when missing) when something changed; false, the old
    /// file kept and the log saying why, when it could not be written.
    bool Save();

private:
    CIniStore m_ini;
};
