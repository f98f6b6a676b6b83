#pragma once
// The program's own modules ("lumora-pdf.so", "lumora-hosts.so"): libraries that a start does
// not load, opened at the first use of what needs them.

#include <string>

/// The entry `symbol` of the module `fileName`, loaded beside the program, else from
/// `builtPath` (tests and benchmarks run from folders of their own); `fileName` null: `builtPath`
/// only. Null with `why` (the
/// loader's words) when neither can be loaded or holds the entry. Any thread.
void* LoadProgramModule(const char* fileName, const char* builtPath, const char* symbol, std::string& why);
