#pragma once
// The operator's words for why a file was not imported, in the interface's language: where in
// the file (its line or byte) and what was wrong, with the file's own values. The reader's
// English text, with a library's own words, is what the log keeps. User-interface thread.

#include <ImportFault.h>
#include <LanguageText.h>

#include <QString>

#include <span>

/// The Chinese defaults of the kinds' texts (ids IDS_IMPORT_FAULT_FIRST + kind).
std::span<const LanguageTextEntry> ImportFaultDefaultTexts();

/// The string id that words the kind; 0 for Other (its text is shown as it is).
unsigned ImportFaultStringId(Import::ImportFault fault);

/// The reason as the operator reads it.
QString ImportFaultText(const Import::ImportReason& reason);
