#pragma once
// Where the program lives: the folder of its settings files, language files and logs.

#include <string>

/// Path of the running executable; empty when the system does not say.
std::string GetModuleFileName();
/// The executable's file name without its folder.
std::string GetModuleName();
/// The program folder with a trailing "/": LUMORA_HOME when set (tests, read-only installs),
/// else the executable's folder.
std::string GetAppDirectory();
/// The program's own ini file: the program folder, the executable's name and ".ini".
std::string GetAppIniFile();
