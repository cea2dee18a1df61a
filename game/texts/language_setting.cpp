/*
 * Loads the player's language from the preference store and saves it when it changes.
 * LoadLanguageSetting only returns its choice and leaves applying it to the caller, while
 * SetLanguage also updates the running game.
 */
#include "game/texts/language_setting.h"

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "game/state/global_values_manager.h"

#include <string>

using engine::PlayerPrefs;

Language LoadLanguageSetting(const LocaleVariables& locale) {
  if (PlayerPrefs::HasKey(kLanguagePref)) {
    const std::string stored = PlayerPrefs::GetString(kLanguagePref);
    if (const auto language = LanguageFromCode(stored)) {
      engine::Log::Infof("Language: {} (stored)", LanguageCode(*language));
      return *language;
    }
    engine::Log::Warningf("Language: stored \"{}\" is neither \"en\" nor \"zh\"; choosing again from the locale",
                          stored);
  }
  const Language language = LanguageForLocale(locale);
  const std::string_view from = DecidingLocale(locale);
  engine::Log::Infof("Language: {} (first launch, locale \"{}\")", LanguageCode(language),
                     from.empty() ? "unset" : from);
  // Overwrites an unknown stored value too, so the next launch finds a valid code.
  PlayerPrefs::SetString(kLanguagePref, LanguageCode(language));
  return language;
}

void SetLanguage(Language language) {
  GlobalValuesManager::isEnglish = language == Language::English;
  // The instance carries its own copy of the flag, kept in step here; without an instance the
  // static flag alone is set.
  if (GlobalValuesManager* g = GlobalValuesManager::instance.Get()) g->IsEnglish = GlobalValuesManager::isEnglish;
  PlayerPrefs::SetString(kLanguagePref, LanguageCode(language));
  engine::Log::Infof("Language: {}", LanguageCode(language));
}
