#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How deep objects and lists of a JSON file may sit inside one another. Every reader of
/// the game walks its documents recursively (and so do copying and printing them), so a
/// file nested thousands deep would run it out of stack; the deepest shipped file nests 9.
inline constexpr int kMaxJsonNesting = 64;

/// One open object or list on the way from the top of a document to a value.
struct JsonFrame {
  bool object = true;
  std::string key;    ///< objects: the key whose value is being read
  size_t index = 0;   ///< lists: the position being read
  std::string name;   ///< objects: their "name" string, when it came before the trouble
};

struct JsonTextOptions {
  bool comments = true;              ///< "//" and "/* */" comments are allowed
  bool refuseDuplicateKeys = false;  ///< a key given twice in one object is an error
  int maxNesting = kMaxJsonNesting;
};

/// Why JSON text was not read, and where.
struct JsonTextError {
  enum class Kind {
    Syntax,     ///< not JSON; `message` holds the line and column
    Number,     ///< a number past the range of a double ("1e400")
    Nesting,    ///< objects and lists nest deeper than the limit
    Duplicate,  ///< a key given twice in one object (only when refused)
    Other,      ///< anything else the JSON library reported
  };
  Kind kind = Kind::Other;
  /// "parse error at line 3, column 18: ...", "number overflow parsing '1e400'",
  /// "nested deeper than 64 levels", "key \"name\" appears twice in one object".
  std::string message;
  /// The open objects and lists, outermost first, when the trouble was noticed.
  std::vector<JsonFrame> where;
};

/// The place `where` names, for messages: `"clips" item 3 "file"`; empty at the top.
/// A nesting error is named only down to its first list: the rest is the nesting itself.
std::string DescribeJsonPlace(const JsonTextError& error);

/// The JSON library's message without its "[json.exception.parse_error.101] " tag.
std::string CleanJsonMessage(const std::string& what);

/// `text` with control characters written as \n, \r, \t or \xNN: messages quote keys and
/// values of the file, and a quoted line break or terminal escape must not leave the line.
std::string PrintableText(std::string_view text);

namespace json_text_detail {

/// Thrown from the parser's callback to stop at once; caught in ParseJsonText.
struct TooDeep {};

/// Follows the parse event by event, so an error can say where it happened.
template <class Json>
struct Tracker {
  JsonTextOptions options;
  std::vector<JsonFrame> frames;
  std::vector<std::set<std::string>> keys;  // per open object, when duplicates are refused
  std::string duplicate;
  std::vector<JsonFrame> duplicateWhere;

  void ValueDone() {
    if (!frames.empty() && !frames.back().object) ++frames.back().index;
  }

  bool operator()(int, typename Json::parse_event_t event, Json& parsed) {
    using Event = typename Json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        if (static_cast<int>(frames.size()) >= options.maxNesting) throw TooDeep{};
        frames.push_back(JsonFrame{event == Event::object_start, {}, 0, {}});
        if (options.refuseDuplicateKeys && event == Event::object_start) keys.emplace_back();
        break;
      case Event::object_end:
      case Event::array_end:
        if (!frames.empty()) {
          if (options.refuseDuplicateKeys && frames.back().object && !keys.empty()) keys.pop_back();
          frames.pop_back();
        }
        ValueDone();
        break;
      case Event::key:
        if (!frames.empty()) {
          frames.back().key = parsed.template get<std::string>();
          if (options.refuseDuplicateKeys && !keys.empty() && !keys.back().insert(frames.back().key).second &&
              duplicate.empty()) {
            duplicate = frames.back().key;
            duplicateWhere = frames;
          }
        }
        break;
      case Event::value:
        if (!frames.empty() && frames.back().object && frames.back().key == "name" && parsed.is_string()) {
          frames.back().name = parsed.template get<std::string>();
        }
        ValueDone();
        break;
    }
    return true;
  }
};

}  // namespace json_text_detail

/// Parses JSON text that comes from outside the game (files, the command line, a server).
/// Never throws: false with `error` filled when the text is not JSON, holds a number past
/// a double's range, nests deeper than `options.maxNesting`, or (when refused) repeats a
/// key. The nesting limit is checked as each object or list opens, so a deep file is
/// refused after reading no more than the limit, and nothing deep is ever built.
template <class Json>
bool ParseJsonText(std::string_view text, const JsonTextOptions& options, Json& out, JsonTextError& error) {
  auto tracker = std::make_shared<json_text_detail::Tracker<Json>>();
  tracker->options = options;
  error = JsonTextError{};
  try {
    out = Json::parse(
        text.begin(), text.end(),
        [tracker](int depth, typename Json::parse_event_t event, Json& parsed) {
          return (*tracker)(depth, event, parsed);
        },
        /*allow_exceptions=*/true, options.comments);
  } catch (const json_text_detail::TooDeep&) {
    error.kind = JsonTextError::Kind::Nesting;
    error.message = "nested deeper than " + std::to_string(options.maxNesting) + " levels";
    error.where = std::move(tracker->frames);
    out = Json();
    return false;
  } catch (const nlohmann::json::parse_error& e) {
    error.kind = JsonTextError::Kind::Syntax;
    error.message = CleanJsonMessage(e.what());
    error.where = std::move(tracker->frames);
    out = Json();
    return false;
  } catch (const nlohmann::json::exception& e) {
    // 406 is the parser's "number overflow"; the rest should not come from parsing at all.
    error.kind = e.id == 406 ? JsonTextError::Kind::Number : JsonTextError::Kind::Other;
    error.message = CleanJsonMessage(e.what());
    error.where = std::move(tracker->frames);
    out = Json();
    return false;
  }
  if (!tracker->duplicate.empty()) {
    error.kind = JsonTextError::Kind::Duplicate;
    error.message = "key \"" + tracker->duplicate + "\" appears twice in one object";
    error.where = std::move(tracker->duplicateWhere);
    out = Json();
    return false;
  }
  return true;
}

}  // namespace engine
