#pragma once
// The system's own texts in the default language (Chinese), handed to the language layer at
// start-up.

#include <LanguageText.h>

#include <span>

std::span<const LanguageTextEntry> GetDefaultStringTable();
