#include "engine/platform/json_text.h"

namespace engine {

std::string DescribeJsonPlace(const JsonTextError& error) {
  std::string place;
  for (const JsonFrame& f : error.where) {
    if (!f.object && error.kind == JsonTextError::Kind::Nesting) break;
    if (!place.empty()) place += ' ';
    place += f.object ? "\"" + f.key + "\"" : "item " + std::to_string(f.index);
  }
  return place;
}

std::string CleanJsonMessage(const std::string& what) {
  const size_t close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

}  // namespace engine
