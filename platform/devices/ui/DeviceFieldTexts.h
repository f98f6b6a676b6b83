#pragma once
// What the setting windows show for a field of the device settings: its label, its unit and,
// for a value that is one of a set, the named choices, all as string-table ids so that the
// language files translate them. The files and keys stay as they are; the key is the field's
// tool tip. The Chinese texts are the default table's; English ones are in the language file.

#include <LanguageText.h>

#include <span>

/// Messages of the windows' own checks, beside the field's label.
inline constexpr unsigned kDeviceTextPositive = 64450; ///< "must be greater than 0"
inline constexpr unsigned kDeviceTextAtLeast = 64451;  ///< "must not be less than %1"

struct DeviceFieldText
{
    const char* section;
    const char* key;
    unsigned label;       ///< string id
    const char* unit;     ///< "" when none or a length (shown in the display unit)
    unsigned firstChoice; ///< string id of the text of value 0; 0 when the value is a number
    int choiceCount;
};

/// The texts of a field; null for a field of no entry (the window shows its key).
const DeviceFieldText* FindDeviceFieldText(const QString& section, const QString& key);
/// The string id of a section's title; 0 for a section of no entry.
unsigned DeviceSectionTextId(const QString& section);
/// The default (Chinese) texts of every label, title and choice.
std::span<const LanguageTextEntry> DeviceFieldDefaultTexts();
