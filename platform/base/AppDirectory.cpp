#include "AppDirectory.h"

#include <QFileInfo>

QString GetModuleFileName()
{
    static const QString path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return path;
}

QString GetModuleName()
{
    return QFileInfo(GetModuleFileName()).fileName();
}

QString GetAppDirectory()
{
    QString dir = qEnvironmentVariable("LUMORA_HOME");
    if (dir.isEmpty())
        dir = QFileInfo(GetModuleFileName()).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString GetAppIniFile()
{
    return GetAppDirectory() + GetModuleName() + QStringLiteral(".ini");
}
