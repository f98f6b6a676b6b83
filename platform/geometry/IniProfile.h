#pragma once
// The private-profile calls on QString, for the Qt rows: each call opens the file in the one
// ini store (CIniStore, whose header gives the rules), reads or writes one key, and saves at
// once. Paths and texts are UTF-8 in the file. User-interface thread, or one thread per file.

#include <QString>

/// The value, or def when the file, section or key is missing.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file);
/// The value read as atoi reads it, or def when the key is missing.
int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& file);
/// Sets the key (creating file and section as needed); false when the file cannot be written,
/// which then stays as it was (the log and `error`, when given, say why).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file, QString* error = nullptr);

// The system's settings readers write every value back at once, so a missing key appears in
// the file with its default. A file that cannot be written still gives the value read, and the
// log says why it was not written.
/// Read with atoi, written back with "%d".
int GetIniIntWriteBack(const QString& section, const QString& key, int def, const QString& file);
/// Read with atof, written back with "%f".
double GetIniDoubleWriteBack(const QString& section, const QString& key, double def, const QString& file);
QString GetIniStringWriteBack(const QString& section, const QString& key, const QString& def,
                              const QString& file);

/// The program's profile, where QSettings kept it for the application's organisation and name:
/// <user config folder>/<organisation>/<application>.ini.
QString ApplicationProfilePath();
/// Sets a key of the program's profile, making its folder when missing; false when the file
/// cannot be written, which then stays as it was (and the log says why).
bool WriteApplicationProfileString(const QString& section, const QString& key, const QString& value);
