#pragma once
// Settings files a new program folder starts with, so that a first start shows what can be set
// (for example the named kinds of log events) instead of empty lists.

#include <string>

/// Writes each shipped default settings file that the program folder (ending in '/') does not
/// have yet; an existing file is never touched. False when a missing file could not be written.
bool InstallDefaultSettings(const std::string& programFolder);
