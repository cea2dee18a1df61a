#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

// One language's texts: a key ("results.title") for every text a player sees.
class TextTable {
 public:
  // The text of `key`, or null when the table has none.
  const std::string* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

  std::map<std::string, std::string, std::less<>> entries;
};

// Reads a table from the text of its file: one JSON object of key → text (comments
// allowed). Texts may hold {} placeholders (or {0} to {9} to reorder them, not both in one
// text) for the numbers the game fills in; a literal brace is written {{ or }}.
//
// A file that is not such an object (broken JSON, a number too large to read, an array)
// gives null and `error` "<path>: line L, column C: <what is wrong>". Entries that cannot
// be used (a value that is not text, a repeated or empty key, a bad placeholder) are left
// out and each named on a line of `error`, while the rest of the table is kept. `error`
// is empty when everything read cleanly. Never throws.
std::shared_ptr<TextTable> ReadTextTable(std::string_view path, std::string_view text, std::string& error);

// How many values a text's placeholders take (the highest {n} + 1, or the number of {}),
// or -1 when they are malformed (a lone brace, anything but a digit inside, both kinds).
int PlaceholderCount(std::string_view text);
