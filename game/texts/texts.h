#pragma once

#include "game/texts/language.h"
#include "game/texts/text_table.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Every text a player sees, by key, in the player's language: Texts::Get("results.title"),
// Texts::Format("common.level", 7). The tables are resources/Texts/en.json and zh.json,
// read on first use.
//
// Nothing here fails: a key missing in the player's language shows the other language's
// text, and a key missing in both shows the key itself, each logged once. Tables that do
// not read, and keys or placeholders one language has and the other lacks, are logged as
// errors when the tables are loaded.
class Texts final {
 public:
  Texts() = delete;

  static constexpr const char* kEnglishTable = "Texts/en";
  static constexpr const char* kChineseTable = "Texts/zh";
  static const char* TablePath(Language language);

  // Reads both tables through the resources and checks them against each other. Every
  // problem is logged and returned; empty when both are complete.
  static std::vector<std::string> Load();
  // Loads, unless tables are in place already.
  static void EnsureLoaded();
  // Puts these tables in place instead (null: that language has none) and checks them
  // like Load.
  static std::vector<std::string> Use(std::shared_ptr<const TextTable> english,
                                      std::shared_ptr<const TextTable> chinese);
  // Forgets the tables; the next lookup loads them again.
  static void Unload();
  static std::shared_ptr<const TextTable> Table(Language language);

  // The player's language: GlobalValuesManager::isEnglish.
  static Language Current();

  static std::string Get(std::string_view key);
  static std::string Get(std::string_view key, Language language);
  // The text with its placeholders filled by `args`, in order.
  static std::string FormatArgs(std::string_view key, const std::vector<std::string>& args);
  static std::string FormatArgs(std::string_view key, const std::vector<std::string>& args, Language language);
  template <class... Args>
  static std::string Format(std::string_view key, const Args&... args) {
    return FormatArgs(key, {fmt::to_string(args)...});
  }

  // Counts up whenever the tables change, so shown texts know to set themselves again.
  static int Revision();
};
