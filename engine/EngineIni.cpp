/*
 * Reads numbers from ini files, each call through a store of its own, so nothing is held in memory
 * between calls. The write-back forms also put the value they return into the file and save it.
 */
#include "EngineIni.h"

#include <IniStore.h>

#include <charconv>
#include <string>
#include <string_view>

namespace {
// std::from_chars takes neither leading blanks nor a plus sign, so both are removed: "  +12"
// becomes "12". A minus sign stays, since it is understood.
std::string_view Number(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}

/// As atoi: the leading number, 0 when there is none.
int AtoI(std::string_view text)
{
    text = Number(text);
    int v = 0;
    // Text after the number is ignored, so "12abc" gives 12; a number too large for int is an
    // error and gives 0.
    if (std::from_chars(text.data(), text.data() + text.size(), v).ec != std::errc())
        return 0;
    return v;
}

double AtoF(std::string_view text)
{
    text = Number(text);
    double v = 0.0;
    if (std::from_chars(text.data(), text.data() + text.size(), v).ec != std::errc())
        return 0.0;
    return v;
}
} // namespace

int EngineIniInt(const QString& section, const QString& key, int def, const QString& file)
{
    const CIniStore ini(file.toStdString());
    std::string text;
    // The default stands in for a missing key only; a key whose text is no number gives 0.
    return ini.Find(section.toStdString(), key.toStdString(), text) ? AtoI(text) : def;
}

int EngineIniIntWriteBack(const QString& section, const QString& key, int def, const QString& file)
{
    CIniStore ini(file.toStdString());
    std::string text;
    const int v = ini.Find(section.toStdString(), key.toStdString(), text) ? AtoI(text) : def;
    // Written even when the key was found, so "12abc" is replaced by 12.
    ini.WriteInt(section.toStdString(), key.toStdString(), v);
    ini.Save();
    return v;
}

double EngineIniDoubleWriteBack(const QString& section, const QString& key, double def, const QString& file)
{
    CIniStore ini(file.toStdString());
    std::string text;
    const double v = ini.Find(section.toStdString(), key.toStdString(), text) ? AtoF(text) : def;
    ini.WriteDouble(section.toStdString(), key.toStdString(), v);
    ini.Save();
    return v;
}
