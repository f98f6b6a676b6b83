/*
 * Reads and writes single ini keys, building a CIniStore from the path in each call, so no store
 * outlives its call. The plain readers leave the file alone. The write-back readers fetch the
 * stored text or the default with ValueOr, convert it, and save the converted value again with
 * WriteBack. Saving goes through SaveOrLog, so a failure reaches the log whichever call caused it.
 */
#include "IniProfile.h"

#include <IniStore.h>
#include <LogFile.h>
#include <NumberText.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <string>

namespace {

/// The stored text of the key, or the default's.
std::string ValueOr(const CIniStore& ini, const QString& section, const QString& key, const std::string& def)
{
    std::string value;
    return ini.Find(section.toStdString(), key.toStdString(), value) ? value : def;
}

/// Saves; a failure leaves the file as it was, is logged and gives false.
bool SaveOrLog(CIniStore& ini)
{
    if (ini.Save())
        return true;
    g_LogFile.WriteLine(ini.Path() + ": " + ini.SaveError());
    return false;
}

void WriteBack(CIniStore& ini, const QString& section, const QString& key, const std::string& value)
{
    ini.Write(section.toStdString(), key.toStdString(), value);
    // The value read is still used.
    SaveOrLog(ini);
}

} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file)
{
    const CIniStore ini(file.toStdString());
    std::string value;
    return ini.Find(section.toStdString(), key.toStdString(), value) ? QString::fromStdString(value) : def;
}

int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& file)
{
    const CIniStore ini(file.toStdString());
    std::string value;
    // The default serves only when the key is not found; text that is present goes through AtoI
    // whatever it holds.
    return ini.Find(section.toStdString(), key.toStdString(), value) ? AtoI(value) : def;
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file, QString* error)
{
    CIniStore ini(file.toStdString());
    ini.Write(section.toStdString(), key.toStdString(), value.toStdString());
    if (SaveOrLog(ini))
        return true;
    // The log line carries the path as well; the caller's text holds only the reason.
    if (error)
        *error = QString::fromStdString(ini.SaveError());
    return false;
}

int GetIniIntWriteBack(const QString& section, const QString& key, int def, const QString& file)
{
    CIniStore ini(file.toStdString());
    const int v = AtoI(ValueOr(ini, section, key, std::to_string(def)));
    WriteBack(ini, section, key, std::to_string(v));
    return v;
}

double GetIniDoubleWriteBack(const QString& section, const QString& key, double def, const QString& file)
{
    CIniStore ini(file.toStdString());
    // Default and result both pass through the fixed-point text, so a default of 0.1234567 comes
    // back as 0.123457 even on the first call.
    const double v = AtoF(ValueOr(ini, section, key, FormatFixed(def)));
    WriteBack(ini, section, key, FormatFixed(v));
    return v;
}

QString GetIniStringWriteBack(const QString& section, const QString& key, const QString& def,
                              const QString& file)
{
    CIniStore ini(file.toStdString());
    const std::string v = ValueOr(ini, section, key, def.toStdString());
    WriteBack(ini, section, key, v);
    return QString::fromStdString(v);
}

QString ApplicationProfilePath()
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/');
    const QString organisation = QCoreApplication::organizationName();
    // Without an organisation the folder level is left out, which avoids a doubled slash in the
    // path.
    if (!organisation.isEmpty())
        path += organisation + QLatin1Char('/');
    return path + QCoreApplication::applicationName() + QStringLiteral(".ini");
}

bool WriteApplicationProfileString(const QString& section, const QString& key, const QString& value)
{
    const QString path = ApplicationProfilePath();
    // mkpath makes every missing parent and also succeeds when the folder exists, so it can run
    // before each write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WritePrivateProfileString(section, key, value, path);
}
