/*
 * Resolves the executable through /proc/self/exe once per process and derives the program folder
 * and ini path from it, while LUMORA_HOME is looked up again on each call.
 */
#include "AppDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string GetModuleFileName()
{
    static const std::string path = [] {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
        return ec ? std::string() : exe.string();
    }();
    return path;
}

std::string GetModuleName()
{
    return std::filesystem::path(GetModuleFileName()).filename().string();
}

std::string GetAppDirectory()
{
    const char* home = std::getenv("LUMORA_HOME");
    std::string dir = home ? home : "";
    // An empty LUMORA_HOME counts as unset.
    if (dir.empty())
        dir = std::filesystem::path(GetModuleFileName()).parent_path().string();
    // The empty test must come first, as back() needs a character.
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string GetAppIniFile()
{
    return GetAppDirectory() + GetModuleName() + ".ini";
}
