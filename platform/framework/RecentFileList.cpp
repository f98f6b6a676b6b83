/*
 * Holds absolute paths in memory, newest first, and copies them to and from numbered profile
 * entries. Positions count from 0 in memory but from 1 in the entry names, so index 0 is stored as
 * "File1" by default.
 */
#include "RecentFileList.h"

#include "Profile.h"

#include <QFileInfo>

// A size of zero or less becomes 1, so the newest file always has a place.
CRecentFileList::CRecentFileList(int size, const QString& section, const QString& entryFormat)
    : m_size(size > 0 ? size : 1), m_section(section), m_entryFormat(entryFormat)
{
}

void CRecentFileList::Add(const QString& path)
{
    // Made absolute first, so that a relative and a full spelling of one path count as the same
    // entry.
    const QString full = QFileInfo(path).absoluteFilePath();
    m_files.removeAll(full);
    m_files.prepend(full);
    while (m_files.size() > m_size)
        m_files.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        m_files.removeAt(index);
}

void CRecentFileList::ReadList(const CProfile& profile)
{
    m_files.clear();
    // Empty or repeated entries are skipped and the later ones close the gap.
    for (int i = 1; i <= m_size; ++i) {
        const QString f = profile.GetString(m_section, m_entryFormat.arg(i), QString());
        if (!f.isEmpty() && !m_files.contains(f))
            m_files.append(f);
    }
}

void CRecentFileList::WriteList(CProfile& profile) const
{
    for (int i = 1; i <= m_size; ++i)
        profile.WriteString(m_section, m_entryFormat.arg(i), i <= GetCount() ? m_files[i - 1] : QString());
}
