/*
 * Answers text lookups by key from two language tables held in one file-wide state. The first
 * lookup loads the tables: each is read from its resource, then Use installs the pair and compares
 * them. A lookup tries the asked language, then the other, then gives back the key, and FormatArgs
 * fills placeholders in whatever that lookup returned. Installing or unloading tables also clears
 * the record of reported lookups and raises the revision, so these must stay together.
 */
#include "game/texts/texts.h"

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "game/state/global_values_manager.h"

#include <fmt/args.h>

#include <set>
#include <sstream>
#include <utility>

namespace {

struct State {
  bool loaded = false;
  std::shared_ptr<const TextTable> english;
  std::shared_ptr<const TextTable> chinese;
  // Raised by Use and Unload and never reset, so a caller can compare it with the number it last
  // saw. A change of the player's language alone does not move it.
  int revision = 0;
  // Lookups that fell back, so a text asked for every frame is reported once.
  std::set<std::pair<std::string, int>, std::less<>> reported;
};

State& S() {
  // Built on the first call, so a lookup made during another file's static initialisation still
  // finds it ready.
  static State s;
  return s;
}

const char* LanguageName(Language language) { return language == Language::English ? "English" : "Chinese"; }

std::shared_ptr<const TextTable> ReadTable(Language language, std::vector<std::string>& problems) {
  const char* path = Texts::TablePath(language);
  const auto asset = engine::Resources::Load<engine::TextAsset>(path);
  if (!asset) return nullptr;  // the resources have said which file is missing
  std::string error;
  auto table = ReadTextTable(path, asset->text, error);
  // One problem per line of the error: two bad entries give two problems, and an empty error gives
  // none. The table may still be usable when there are problems.
  std::istringstream lines(error);
  for (std::string line; std::getline(lines, line);) problems.push_back(line);
  return table;
}

void ReportOnce(std::string_view key, Language language, const std::string& line) {
  // The insert succeeds only the first time for a key and language, so the same key can be logged
  // once for each language.
  if (S().reported.emplace(std::string(key), static_cast<int>(language)).second) engine::Log::Error(line);
}

}  // namespace

const char* Texts::TablePath(Language language) {
  return language == Language::English ? kEnglishTable : kChineseTable;
}

std::vector<std::string> Texts::Load() {
  std::vector<std::string> problems;
  auto english = ReadTable(Language::English, problems);
  auto chinese = ReadTable(Language::Chinese, problems);
  for (const std::string& p : problems) engine::Log::Error(p);
  // Use logs what it finds itself, so its problems are only appended here; logging them again
  // would double each line.
  std::vector<std::string> more = Use(std::move(english), std::move(chinese));
  problems.insert(problems.end(), more.begin(), more.end());
  return problems;
}

void Texts::EnsureLoaded() {
  if (!S().loaded) Load();
}

std::vector<std::string> Texts::Use(std::shared_ptr<const TextTable> english,
                                    std::shared_ptr<const TextTable> chinese) {
  State& s = S();
  s.english = std::move(english);
  s.chinese = std::move(chinese);
  // Set even when both tables are null, so a failed load is not repeated on every lookup; Unload
  // is what allows another try.
  s.loaded = true;
  s.reported.clear();
  ++s.revision;

  std::vector<std::string> problems;
  for (const Language language : {Language::English, Language::Chinese}) {
    const Language other = OtherLanguage(language);
    const auto table = Table(language);
    const auto otherTable = Table(other);
    if (!table) {
      problems.push_back(fmt::format("{}: no table; {} texts fall back to {}", TablePath(language),
                                     LanguageName(language), otherTable ? LanguageName(other) : "their keys"));
      continue;
    }
    if (!otherTable) continue;
    // Walks the other table's keys, so the two passes together find keys missing on either side.
    for (const auto& [key, text] : otherTable->entries) {
      const std::string* mine = table->Find(key);
      if (!mine) {
        problems.push_back(fmt::format("{}: no \"{}\" ({} has it)", TablePath(language), key, TablePath(other)));
      } else if (language == Language::Chinese && PlaceholderCount(*mine) != PlaceholderCount(text)) {
        problems.push_back(fmt::format("{}: \"{}\" takes {} value(s), {} takes {}", TablePath(language), key,
                                       PlaceholderCount(*mine), TablePath(other), PlaceholderCount(text)));
      }
    }
  }
  for (const std::string& p : problems) engine::Log::Error(p);
  return problems;
}

void Texts::Unload() {
  State& s = S();
  s.english.reset();
  s.chinese.reset();
  s.loaded = false;
  s.reported.clear();
  ++s.revision;
}

// Does not load anything: null before the first load as well as when the language has no table.
std::shared_ptr<const TextTable> Texts::Table(Language language) {
  return language == Language::English ? S().english : S().chinese;
}

Language Texts::Current() { return GlobalValuesManager::isEnglish ? Language::English : Language::Chinese; }

std::string Texts::Get(std::string_view key) { return Get(key, Current()); }

std::string Texts::Get(std::string_view key, Language language) {
  EnsureLoaded();
  if (const auto table = Table(language)) {
    if (const std::string* text = table->Find(key)) return *text;
  }
  const Language other = OtherLanguage(language);
  if (const auto table = Table(other)) {
    if (const std::string* text = table->Find(key)) {
      ReportOnce(
          key, language,
          fmt::format("Texts: no \"{}\" in {}; showing the {} text", key, TablePath(language), LanguageName(other)));
      return *text;
    }
  }
  ReportOnce(key, language, fmt::format("Texts: no text for \"{}\"; showing the key", key));
  return std::string(key);
}

std::string Texts::FormatArgs(std::string_view key, const std::vector<std::string>& args) {
  return FormatArgs(key, args, Current());
}

std::string Texts::FormatArgs(std::string_view key, const std::vector<std::string>& args, Language language) {
  const std::string text = Get(key, language);
  // With no values, only a text free of braces can skip formatting: "{{x}}" must still pass
  // through fmt to come out as "{x}".
  if (args.empty() && text.find_first_of("{}") == std::string::npos) return text;
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const std::string& a : args) store.push_back(a);
  try {
    // Throws when a placeholder has no value, such as "{} of {}" with one argument; the player
    // then sees the raw text. Surplus values are ignored by fmt without an error.
    return fmt::vformat(text, store);
  } catch (const fmt::format_error& e) {
    ReportOnce(key, language,
               fmt::format("Texts: \"{}\" does not take {} value(s) ({}); shown as it is", key, args.size(), e.what()));
    return text;
  }
}

int Texts::Revision() { return S().revision; }
