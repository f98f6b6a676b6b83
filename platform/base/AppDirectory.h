#pragma once
// Where the program lives: the folder of its settings files, language files and logs.

#include <QString>

/// Path of the running executable.
QString GetModuleFileName();
/// The executable's file name without its folder.
QString GetModuleName();
/// The program folder with a trailing "/": LUMORA_HOME when set (tests, read-only installs),
/// else the executable's folder.
QString GetAppDirectory();
/// The program's own ini file: the program folder, the executable's name and ".ini".
QString GetAppIniFile();
