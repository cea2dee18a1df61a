#include "game/texts/text_table.h"

#include "engine/platform/json_text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace {

using Json = nlohmann::json;

// Walks the document as the parser reads it, so every syntax error keeps its place in
// the file and nothing but the flat table is ever built.
class TableReader final : public nlohmann::json_sax<Json> {
 public:
  TableReader(std::string_view path, std::string_view text, TextTable& table)
      : path_(path), text_(text), table_(table) {}

  bool null() override { return Value("null"); }
  bool boolean(bool) override { return Value("true or false"); }
  bool number_integer(number_integer_t) override { return Value("a number"); }
  bool number_unsigned(number_unsigned_t) override { return Value("a number"); }
  bool number_float(number_float_t, const string_t&) override { return Value("a number"); }
  bool binary(binary_t&) override { return Value("binary data"); }
  bool string(string_t& val) override {
    if (depth_ != 1) return true;  // inside something already reported
    Take(std::move(val));
    return true;
  }
  bool start_object(std::size_t) override { return Open("an object"); }
  bool start_array(std::size_t) override { return Open("a list"); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& val) override {
    if (depth_ == 1) key_ = std::move(val);
    return true;
  }
  // `position` is just past the token the parser could not use, as in the library's own
  // messages.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // The library quotes the bytes it stopped at; a control byte there must not break the line.
    syntax_ = fmt::format("{}: {}: {}", path_, Place(position), engine::PrintableText(Plain(ex.what())));
    return false;
  }

  const std::string& syntax() const { return syntax_; }
  const std::vector<std::string>& problems() const { return problems_; }
  bool sawTable() const { return sawTable_; }

 private:
  bool Value(const char* what) {
    if (depth_ == 0) return NotATable();
    if (depth_ == 1) Problem(fmt::format("\"{}\" is {}, not a text", key_, what));
    return true;
  }
  bool Open(const char* what) {
    if (depth_ == 0) {
      if (std::string_view(what) != "an object") return NotATable();
      sawTable_ = true;
    } else if (depth_ == 1) {
      Problem(fmt::format("\"{}\" is {}, not a text", key_, what));
    }
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }
  bool NotATable() {
    syntax_ = fmt::format("{}: a text table is one JSON object of key → text", path_);
    return false;
  }
  void Take(std::string text) {
    if (key_.empty()) {
      Problem("an empty key");
      return;
    }
    if (table_.entries.count(key_)) {
      Problem(fmt::format("\"{}\" appears twice; the first one is kept", key_));
      return;
    }
    if (PlaceholderCount(text) < 0) {
      Problem(fmt::format("\"{}\": malformed placeholder in \"{}\" (a brace on its own is written {{{{ or }}}})", key_,
                          text));
      return;
    }
    table_.entries.emplace(key_, std::move(text));
  }
  void Problem(const std::string& what) {
    problems_.push_back(fmt::format("{}: {}", path_, engine::PrintableText(what)));
  }

  // "line L, column C" of a byte offset into the file.
  std::string Place(std::size_t position) const;

  // The library's message without its "[json.exception.x.n] " tag and its own position.
  static std::string Plain(std::string what) {
    if (const auto tag = what.find("] "); what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) {
      what.erase(0, tag + 2);
    }
    if (what.rfind("parse error", 0) == 0) {
      if (const auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    }
    return what;
  }

  std::string_view path_;
  std::string_view text_;
  TextTable& table_;
  int depth_ = 0;
  bool sawTable_ = false;
  std::string key_;
  std::string syntax_;
  std::vector<std::string> problems_;
};

std::string TableReader::Place(std::size_t position) const {
  position = std::min(position, text_.size());
  const std::string_view before = text_.substr(0, position);
  const auto line = std::count(before.begin(), before.end(), '\n') + 1;
  const auto lineStart = before.rfind('\n');
  const std::string_view inLine = lineStart == std::string_view::npos ? before : before.substr(lineStart + 1);
  // Columns count characters, so a line of Chinese reads as it looks in an editor.
  const auto column = std::count_if(inLine.begin(), inLine.end(),
                                    [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) +
                      1;
  return fmt::format("line {}, column {}", line, column);
}

}  // namespace

const std::string* TextTable::Find(std::string_view key) const {
  const auto it = entries.find(key);
  return it == entries.end() ? nullptr : &it->second;
}

int PlaceholderCount(std::string_view text) {
  // Read by hand rather than by formatting: a placeholder is {} or {n} and nothing else, so
  // a table can neither ask for a format the values do not have nor pad a text to any size.
  int automatic = 0, highest = -1;
  bool numbered = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        ++i;
        continue;
      }
      return -1;
    }
    if (c != '{') continue;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    const std::size_t close = text.find('}', i + 1);
    if (close == std::string_view::npos) return -1;
    const std::string_view inside = text.substr(i + 1, close - i - 1);
    if (inside.empty()) {
      ++automatic;
    } else if (inside.size() == 1 && inside[0] >= '0' && inside[0] <= '9') {
      numbered = true;
      highest = std::max(highest, inside[0] - '0');
    } else {
      return -1;
    }
    i = close;
  }
  // The two ways of numbering do not mix.
  if (numbered && automatic > 0) return -1;
  return numbered ? highest + 1 : automatic;
}

std::shared_ptr<TextTable> ReadTextTable(std::string_view path, std::string_view text, std::string& error) {
  error.clear();
  auto table = std::make_shared<TextTable>();
  TableReader reader(path, text, *table);
  try {
    Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json, /*strict=*/true,
                    /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    error = fmt::format("{}: {}", path, e.what());
    return nullptr;
  }
  if (!reader.syntax().empty()) {
    error = reader.syntax();
    return nullptr;
  }
  if (!reader.sawTable()) {
    error = fmt::format("{}: a text table is one JSON object of key → text", path);
    return nullptr;
  }
  for (const std::string& p : reader.problems()) {
    if (!error.empty()) error += '\n';
    error += p;
  }
  return table;
}
