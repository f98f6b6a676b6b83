#pragma once
// The string table of the system's own texts, by id. The default table (Chinese) is compiled
// into the program and handed over at start-up; a language file may override any of its texts.
// User-interface thread only: the tables are set at start-up and on a language switch.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <span>

/// One text of the compiled-in table.
struct LanguageTextEntry
{
    unsigned id;
    const char* text; ///< UTF-8
};

/// Installs the default table and drops any language file loaded before.
void InitLanguageText(std::span<const LanguageTextEntry> defaultTable);

/// Adds texts to the default table (a later entry of an id replaces an earlier one).
void AddDefaultLanguageTexts(std::span<const LanguageTextEntry> table);

/// The text of the id in the loaded language file alone; false when it has none.
bool FindLanguageFileText(unsigned id, QString* text);

/// Text of the id in the current language, else the default text, else an empty text.
QString GetLanguageText(unsigned id);

/// An id of the default table whose text in the current language is exactly the text (the
/// smallest such id); 0 when none has it. Lets a shown text be shown again in a new language.
unsigned FindLanguageTextId(const QString& text);

/// Loads a language file: UTF-8 lines "id=text", "\n", "\t" and "\\" escaped, lines starting
/// with ';' or '#' are comments. Its texts replace the default ones until the next call or
/// ResetLanguage. Returns false (and keeps the current language) when the file cannot be read
/// or holds a line that is no entry; errorText then says which.
bool LoadLanguageFile(const QString& path, QString* errorText = nullptr);

/// Back to the default table alone.
void ResetLanguage();

/// What the texts of the current language are made from beyond the program's own tables (the
/// loaded language file's bytes; empty for the default language), for keying what is measured
/// from the texts.
QByteArray LanguageFingerprint();
