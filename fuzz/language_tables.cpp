// A language's text table (resources/Texts/<lang>.json) through ReadTextTable, with the
// JSON library's own reading as referee: a file the library reads as an object must give
// a table holding every usable text of it, anything else must be refused with one line
// naming the file. Every text kept must then fill its placeholders exactly as written.

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/texts/text_table.h"
#include "game/texts/texts.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// {{ and }} are braces, {} takes the next value, {n} value n.
std::string Filled(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      ++i;
    } else if (c == '{' && i + 1 < text.size() && text[i + 1] == '}') {
      out += args.at(next++);
      ++i;
    } else if (c == '{' && i + 2 < text.size() && text[i + 2] == '}') {
      out += args.at(static_cast<size_t>(text[i + 1] - '0'));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string shown = fuzz::Shown(text);

  std::string error;
  const std::shared_ptr<TextTable> table = ReadTextTable("Texts/en", text, error);
  const nlohmann::json alone = fuzz::ParseAlone(text, /*comments=*/true);

  if (!alone.is_object()) {
    FUZZ_CHECK(!table, "a file that is not one JSON object gave a table\n" + shown);
    FUZZ_CHECK(!error.empty() && error.rfind("Texts/en: ", 0) == 0, "refusal names the file: " + error + "\n" + shown);
    FUZZ_CHECK(fuzz::OneLine(error), "refusal is one line: " + error + "\n" + shown);
    fuzz::Note("refused");
    return 0;
  }
  FUZZ_CHECK(table != nullptr, "a JSON object was refused: " + error + "\n" + shown);

  // The library keeps the last of a repeated key and the table the first, so a key's text
  // is only compared when the two agree on which keys exist at all.
  for (const auto& [key, value] : alone.items()) {
    const bool usable = !key.empty() && value.is_string() && PlaceholderCount(value.get_ref<const std::string&>()) >= 0;
    if (usable) FUZZ_CHECK(table->Has(key), "usable text \"" + key + "\" left out\n" + shown);
  }
  for (const auto& [key, value] : table->entries) {
    FUZZ_CHECK(alone.contains(key), "table invented \"" + key + "\"\n" + shown);
    FUZZ_CHECK(PlaceholderCount(value) >= 0, "kept a malformed text for \"" + key + "\"\n" + shown);
  }
  FUZZ_CHECK(error.empty() || error.rfind("Texts/en: ", 0) == 0, "problems name the file: " + error + "\n" + shown);

  // Filling: both languages share the table so nothing falls back. Every kept text is
  // well formed, so the expected result can be spelled out here by hand.
  Texts::Use(table, table);
  for (const auto& [key, value] : table->entries) {
    const int count = PlaceholderCount(value);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(fmt::format("\x01{}\x02", i));
    FUZZ_CHECK(Texts::FormatArgs(key, args, Language::English) == Filled(value, args),
               "\"" + key + "\" filled as " + fuzz::Shown(Texts::FormatArgs(key, args, Language::English)) + "\n" +
                   shown);
  }
  Texts::Unload();
  fuzz::Note(fmt::format("table of {} texts", table->entries.size()));
  return 0;
}
