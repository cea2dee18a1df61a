/*
 * Builds the parts of a one-line JSON error: where the trouble sits, with keys escaped through
 * PrintableText, and the library's wording without its tag.
 */
#include "engine/platform/json_text.h"

#include <fmt/format.h>

namespace engine {

std::string DescribeJsonPlace(const JsonTextError& error) {
  std::string place;
  for (const JsonFrame& f : error.where) {
    // A document whose outermost value is a list therefore gives an empty place.
    if (!f.object && error.kind == JsonTextError::Kind::Nesting) break;
    if (!place.empty()) place += ' ';
    // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on "\"" + text + "\"".
    if (f.object) {
      place += '"';
      place += PrintableText(f.key);
      place += '"';
    } else {
      place += "item ";
      place += std::to_string(f.index);
    }
  }
  return place;
}

std::string CleanJsonMessage(const std::string& what) {
  // Only the first "] " counts, so later brackets in the message survive.
  const size_t close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so UTF-8 bytes from 0x80 up pass the range test even where char is signed.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      // Byte 0x1b becomes the four characters \x1b.
      out += fmt::format("\\x{:02x}", u);
    }
  }
  return out;
}

}  // namespace engine
