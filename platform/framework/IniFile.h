#pragma once
// Ini files beside the program, read and written like the Windows private-profile calls:
// sections and keys match without regard to case, blanks around keys and values are dropped,
// a value in matching quotes loses them, lines starting with ';' are comments, and a write
// keeps every other line as it was. Files are UTF-8; each call reads the file afresh and a
// write replaces it atomically. User-interface thread, or one thread per file.

#include <QString>

/// The value, or def when the file, section or key is missing.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file);
/// The value read as atoi reads it, or def when the key is missing.
int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& file);
/// Sets the key (creating file and section as needed); false when the file cannot be written.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file);

// The system's settings readers write every value back at once, so a missing key appears in
// the file with its default. A file that cannot be written still gives the value read.
int GetIniIntWriteBack(const QString& section, const QString& key, int def, const QString& file);
/// Read with atof, written back with "%f".
double GetIniDoubleWriteBack(const QString& section, const QString& key, double def, const QString& file);
QString GetIniStringWriteBack(const QString& section, const QString& key, const QString& def,
                              const QString& file);
