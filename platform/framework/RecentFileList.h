#pragma once
// The recent-file list of the File menu: newest first, no duplicates, at most its size.
// Kept in the profile section "Recent File List" as "File1", "File2", ...

#include <QString>
#include <QStringList>

class CProfile;

class CRecentFileList
{
public:
    explicit CRecentFileList(int size = 4, const QString& section = QStringLiteral("Recent File List"),
                             const QString& entryFormat = QStringLiteral("File%1"));

    int GetSize() const { return m_size; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    QString operator[](int index) const
    {
        return index >= 0 && index < GetCount() ? m_files[index] : QString();
    }
    /// Puts the file first (moving it when listed already).
    void Add(const QString& path);
    void Remove(int index);

    void ReadList(const CProfile& profile);
    /// Entries past the end of the list are written empty. The caller saves the profile.
    void WriteList(CProfile& profile) const;

private:
    int m_size;
    QString m_section;
    QString m_entryFormat;
    QStringList m_files;
};
