#pragma once
// What the About window shows of the build; the build generates the definitions
// (cmake/AboutInfo.cmake).

#include <span>

struct AboutLibrary
{
    const char* name;
    const char* version; ///< the Debian package's version the build found, "?" when unknown
    const char* licence;
};

const char* AboutVersion();
const char* AboutCommit();
const char* AboutBuildDate();
const char* AboutCompiler();
/// The libraries the program links, in the order of the table.
std::span<const AboutLibrary> AboutLibraries();
