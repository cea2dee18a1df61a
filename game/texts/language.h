#pragma once

#include <optional>
#include <string_view>

// The languages the game's texts come in.
enum class Language { English, Chinese };

// "en" or "zh": how a language is stored and how its table is named.
std::string_view LanguageCode(Language language);
// The language of a stored code; empty for anything else.
std::optional<Language> LanguageFromCode(std::string_view code);
// The other one: where a text missing in one language is looked for.
Language OtherLanguage(Language language);

// The locale variables a first launch reads, as the environment holds them ("" = unset).
struct LocaleVariables {
  std::string_view lcAll;
  std::string_view lcMessages;
  std::string_view lang;
};

// The language a first launch picks. The first of LC_ALL, LC_MESSAGES and LANG that is
// set decides, as for every program's messages: a Chinese locale ("zh", "zh_CN.UTF-8",
// "zh_TW") gives Chinese; anything else, "C" and "POSIX" included, and nothing set at all
// give English.
Language LanguageForLocale(const LocaleVariables& locale);
// The name of the variable that decided (the value itself), for the log; "" when none is set.
std::string_view DecidingLocale(const LocaleVariables& locale);

// This process's locale variables.
LocaleVariables SystemLocale();
