#pragma once
// The few private-profile reads of the engine, over the ini store: values read as atoi and atof
// read them, written back at once where the settings readers do so.

#include <QString>

int EngineIniInt(const QString& section, const QString& key, int def, const QString& file);
int EngineIniIntWriteBack(const QString& section, const QString& key, int def, const QString& file);
/// Written back with "%f".
double EngineIniDoubleWriteBack(const QString& section, const QString& key, double def, const QString& file);
