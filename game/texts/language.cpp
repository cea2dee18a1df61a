/*
 * Picks one of the game's two languages from the locale and maps languages to their stored codes.
 * SystemLocale reads the environment, DecidingLocale takes the first variable with a value, and
 * LanguageForLocale tests that value for Chinese. The locale fields are views of the environment's
 * own strings, so they hold only while those variables stay unchanged.
 */
#include "game/texts/language.h"

#include <cstdlib>

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "zh" on its own or followed by a territory, codeset or modifier.
bool IsChineseLocale(std::string_view value) {
  if (value.size() < 2 || Lower(value[0]) != 'z' || Lower(value[1]) != 'h') return false;
  // The size test guards value[2]. "zh_CN" passes, "zhx" does not.
  return value.size() == 2 || value[2] == '_' || value[2] == '-' || value[2] == '.' || value[2] == '@';
}

std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

}  // namespace

std::string_view LanguageCode(Language language) { return language == Language::English ? "en" : "zh"; }

std::optional<Language> LanguageFromCode(std::string_view code) {
  // Exact match: "EN" or "en_US" gives no language.
  if (code == "en") return Language::English;
  if (code == "zh") return Language::Chinese;
  return std::nullopt;
}

Language OtherLanguage(Language language) {
  return language == Language::English ? Language::Chinese : Language::English;
}

std::string_view DecidingLocale(const LocaleVariables& locale) {
  // An empty variable counts as unset, so the next one down has its say.
  for (std::string_view v : {locale.lcAll, locale.lcMessages, locale.lang}) {
    if (!v.empty()) return v;
  }
  return {};
}

Language LanguageForLocale(const LocaleVariables& locale) {
  return IsChineseLocale(DecidingLocale(locale)) ? Language::Chinese : Language::English;
}

LocaleVariables SystemLocale() { return {Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG")}; }
