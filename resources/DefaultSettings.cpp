/*
 * Creates missing settings files from defaults built into the program. InstallDefaultSettings goes
 * through the built-in files, skips those the folder already has, and lets CopyEntries feed the
 * others line by line into a CIniStore that is then saved. One failure does not stop the remaining
 * files.
 */
#include "DefaultSettings.h"

#include <IniStore.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <string_view>

namespace {

// The ":/" prefix makes Qt read from the program's embedded resources, not from disk.
constexpr const char* kDefaultsFolder = ":/settings";

/// Copies the "[section]" and "key=value" lines of the shipped text into the store.
void CopyEntries(const QByteArray& text, CIniStore& store)
{
    std::string section;
    for (const QByteArray& raw : text.split('\n')) {
        const std::string line = raw.trimmed().toStdString();
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            // Entries before the first section header are dropped, since `section` is still empty.
            section = line.substr(1, line.size() - 2);
        } else if (const std::size_t eq = line.find('='); eq != std::string::npos && !section.empty()) {
            // Splits at the first '=', so "a=b=c" stores "b=c" under "a".
            store.Write(section, std::string_view(line).substr(0, eq), std::string_view(line).substr(eq + 1));
        }
    }
}

} // namespace

bool InstallDefaultSettings(const std::string& programFolder)
{
    bool ok = true;
    for (const QFileInfo& shipped : QDir(QString::fromLatin1(kDefaultsFolder)).entryInfoList(QDir::Files)) {
        const std::string target = programFolder + shipped.fileName().toStdString();
        std::error_code ec;
        // If the check itself fails, the file is left alone as if it existed.
        if (std::filesystem::exists(target, ec) || ec)
            continue;
        QFile in(shipped.filePath());
        if (!in.open(QIODevice::ReadOnly)) {
            ok = false;
            continue;
        }
        // Written through the one ini store, so the file gets its checks and atomic replace.
        CIniStore store(target);
        CopyEntries(in.readAll(), store);
        // Save comes first in the expression so that it still runs after an earlier file has
        // failed.
        ok = store.Save() && ok;
    }
    return ok;
}
