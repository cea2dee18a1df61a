#pragma once

#include "game/texts/language.h"

#include <string_view>

// The player's language, kept in the preference store as "en" or "zh". A first launch
// (nothing stored, or a value the game does not know) follows the system locale and
// stores what it chose, so the game keeps its language even if the locale changes later.
inline constexpr std::string_view kLanguagePref = "Language";

// The stored language, or the locale's on a first launch (then stored). Logged either way.
Language LoadLanguageSetting(const LocaleVariables& locale);

// Switches the game to `language` now (GlobalValuesManager::isEnglish, which every shown
// text follows from its next frame) and stores it.
void SetLanguage(Language language);
