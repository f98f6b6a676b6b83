#include "RecentFileList.h"

#include <QFileInfo>
#include <QSettings>

CRecentFileList::CRecentFileList(int size, const QString& section, const QString& entryFormat)
    : m_size(size > 0 ? size : 1), m_section(section), m_entryFormat(entryFormat)
{
}

void CRecentFileList::Add(const QString& path)
{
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

void CRecentFileList::ReadList(QSettings& profile)
{
    m_files.clear();
    profile.beginGroup(m_section);
    for (int i = 1; i <= m_size; ++i) {
        const QString f = profile.value(m_entryFormat.arg(i)).toString();
        if (!f.isEmpty() && !m_files.contains(f))
            m_files.append(f);
    }
    profile.endGroup();
}

void CRecentFileList::WriteList(QSettings& profile) const
{
    profile.beginGroup(m_section);
    for (int i = 1; i <= m_size; ++i) {
        if (i <= GetCount())
            profile.setValue(m_entryFormat.arg(i), m_files[i - 1]);
        else
            profile.remove(m_entryFormat.arg(i));
    }
    profile.endGroup();
}
