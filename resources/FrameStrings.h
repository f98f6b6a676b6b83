#pragma once
// The main frame's texts in the default language (Chinese): tool-bar prompts and tips, bar
// names, selection texts, object-type names. Added to the default table at start-up.

#include <LanguageText.h>

#include <span>

std::span<const LanguageTextEntry> GetFrameStringTable();
