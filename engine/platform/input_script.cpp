/*
 * Turns script text into input events ordered by time, or into one message about the first bad
 * line. Loading reads a file into memory under a size cap and passes the text on; parsing cuts it
 * into lines and words, checks the time, then lets a verb table decide how the remaining words
 * fill the event. The parsing helpers share one word cursor, so each continues where its caller
 * stopped. They report failure as non-empty text, to which the line loop adds the line number
 * before it drops the events gathered so far.
 */
#include "engine/platform/input_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace engine {
namespace {

// Newline is absent because lines are already cut there; carriage return is present so that CRLF
// lines parse like plain ones.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits one line into whitespace-separated words; a word that starts with '#' begins a
// comment, so "A/B#2" stays a path while "A/B #2" is a path plus a comment.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}

  /// The next word, or nothing at the end of the line or at a comment.
  std::optional<std::string_view> Next() {
    std::size_t i = 0;
    while (i < rest_.size() && IsSpace(rest_[i])) ++i;
    rest_.remove_prefix(i);
    if (rest_.empty() || rest_.front() == '#') {
      // Emptying the rest makes the end permanent: a later call cannot pick up words from inside
      // the comment.
      rest_ = {};
      return std::nullopt;
    }
    std::size_t end = 0;
    while (end < rest_.size() && !IsSpace(rest_[end])) ++end;
    std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return word;
  }

 private:
  // A view into the line, as are the words handed out, so the script text must outlive them.
  std::string_view rest_;
};

std::string ParsePad(Words& words, InputScriptEvent& event);

struct Verb {
  std::string_view name;
  InputScriptEvent::Kind kind;
  bool takesKey;
  // Verbs with words of their own read the rest of the line here (after the time).
  std::string (*parseRest)(Words& words, InputScriptEvent& event) = nullptr;
};

// For "pad" the event's kind comes from its own parser, not from this row. A new verb also belongs
// in the "unknown action" message, which lists the names by hand.
constexpr Verb kVerbs[] = {
    {"down", InputScriptEvent::Kind::KeyDown, true},
    {"up", InputScriptEvent::Kind::KeyUp, true},
    {"tap", InputScriptEvent::Kind::Tap, false},
    {"press", InputScriptEvent::Kind::Press, false},
    {"release", InputScriptEvent::Kind::Release, false},
    {"pad", InputScriptEvent::Kind::PadButton, false, ParsePad},
};

// "pad down RightTrigger": a trigger pressed fully in, as a player would floor it.
std::string ParsePadPress(Words& words, InputScriptEvent& event, std::string_view how) {
  const bool down = how == "down";
  const auto name = words.Next();
  if (!name) return fmt::format("'pad {}' needs a button or trigger name", how);
  const GamepadButton button = GamepadButtonFromName(*name);
  const GamepadAxis axis = GamepadAxisFromName(*name);
  // Buttons are tried before axes. A trigger becomes an axis event, so "pad down RightTrigger" is
  // stored as PadAxis with value 1 and "pad up RightTrigger" with value 0.
  if (button != GamepadButton::Count) {
    event.kind = InputScriptEvent::Kind::PadButton;
    event.padButton = button;
    event.target = GamepadButtonName(button);
  } else if (axis != GamepadAxis::Count && IsTrigger(axis)) {
    event.kind = InputScriptEvent::Kind::PadAxis;
    event.padAxis = axis;
    event.target = GamepadAxisName(axis);
  } else if (axis != GamepadAxis::Count) {
    return fmt::format("'{}' is a stick axis: use 'pad axis {} <value>'", *name, GamepadAxisName(axis));
  } else {
    return fmt::format("unknown pad button '{}'", *name);
  }
  event.value = down ? 1.0f : 0.0f;
  if (const auto junk = words.Next()) return fmt::format("unexpected '{}' after pad button '{}'", *junk, *name);
  return {};
}

std::string ParsePadAxis(Words& words, InputScriptEvent& event) {
  const auto name = words.Next();
  if (!name) return "'pad axis' needs an axis name";
  const GamepadAxis axis = GamepadAxisFromName(*name);
  if (axis == GamepadAxis::Count) return fmt::format("unknown pad axis '{}'", *name);
  const auto valueWord = words.Next();
  if (!valueWord) return fmt::format("'pad axis {}' needs a value", *name);
  float value = 0.0f;
  const char* begin = valueWord->data();
  const char* end = begin + valueWord->size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Parsing stops at the first character that does not fit, so "0.5x" yields 0.5 and fails the end
  // check. The finite test matters for "nan", which would slip through both range comparisons
  // below.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return fmt::format("bad axis value '{}'", *valueWord);
  const float lo = IsTrigger(axis) ? 0.0f : -1.0f;
  if (value < lo || value > 1.0f) {
    return fmt::format("axis value '{}' is outside {} to 1", *valueWord, IsTrigger(axis) ? "0" : "-1");
  }
  if (const auto junk = words.Next()) return fmt::format("unexpected '{}' after axis value", *junk);
  event.kind = InputScriptEvent::Kind::PadAxis;
  event.padAxis = axis;
  event.target = GamepadAxisName(axis);
  event.value = value;
  return {};
}

std::string ParsePad(Words& words, InputScriptEvent& event) {
  const auto how = words.Next();
  if (!how) return "'pad' needs down, up, axis, connect or disconnect";
  if (*how == "down" || *how == "up") return ParsePadPress(words, event, *how);
  if (*how == "axis") return ParsePadAxis(words, event);
  if (*how == "connect" || *how == "disconnect") {
    event.kind = *how == "connect" ? InputScriptEvent::Kind::PadConnect : InputScriptEvent::Kind::PadDisconnect;
    event.target = "pad";
    if (const auto junk = words.Next()) return fmt::format("unexpected '{}' after 'pad {}'", *junk, *how);
    return {};
  }
  return fmt::format("unknown pad action '{}' (expected down, up, axis, connect or disconnect)", *how);
}

const Verb* FindVerb(std::string_view name) {
  for (const Verb& v : kVerbs) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

// Parses one line into `event`. Returns the problem text, empty on success; `blank` is
// set for lines that carry no event.
std::string ParseLine(std::string_view line, InputScriptEvent& event, bool& blank) {
  Words words(line);
  const auto first = words.Next();
  // A blank line and a parsed event both return empty text, so the caller needs this flag to tell
  // them apart.
  blank = !first;
  if (blank) return {};

  if (*first != "at") return fmt::format("expected 'at <seconds>' but found '{}'", EscapeForMessage(*first));

  const auto timeWord = words.Next();
  if (!timeWord) return "missing time after 'at'";
  double time = 0.0;
  const char* begin = timeWord->data();
  const char* end = begin + timeWord->size();
  const auto [ptr, ec] = std::from_chars(begin, end, time);
  // from_chars also accepts "inf" and "nan", which are caught below with their own message.
  if (ec != std::errc() || ptr != end) return fmt::format("bad time '{}'", EscapeForMessage(*timeWord));
  // NaN must not get further: it compares false with everything, so it would pass the negative
  // test and break the ordering that the final sort relies on.
  if (!std::isfinite(time)) return fmt::format("time '{}' is not finite", EscapeForMessage(*timeWord));
  if (time < 0.0) return fmt::format("time '{}' is negative", EscapeForMessage(*timeWord));

  const auto verbWord = words.Next();
  if (!verbWord) return fmt::format("missing action after time {}", EscapeForMessage(*timeWord));
  const Verb* verb = FindVerb(*verbWord);
  if (!verb) {
    return fmt::format("unknown action '{}' (expected down, up, tap, press, release or pad)", EscapeForMessage(*verbWord));
  }
  if (verb->parseRest) {
    // Stored here because the verb's parser is not given the time; the key keeps its default of
    // None.
    event.time = time;
    return verb->parseRest(words, event);
  }

  const auto target = words.Next();
  if (!target) {
    return fmt::format("'{}' needs a {}", verb->name, verb->takesKey ? "key name" : "UI object path");
  }

  event.time = time;
  event.kind = verb->kind;
  if (verb->takesKey) {
    event.key = KeyFromName(*target);
    if (event.key == KeyCode::None) return fmt::format("unknown key name '{}'", EscapeForMessage(*target));
    event.target = KeyName(event.key);
  } else {
    event.key = KeyCode::None;
    event.target = std::string(*target);
  }

  // Paths cannot contain spaces: in "at 1 tap Menu/Start Game" the target is "Menu/Start" and
  // "Game" is reported here.
  if (const auto junk = words.Next()) {
    return fmt::format("unexpected '{}' after {} '{}'", EscapeForMessage(*junk),
                       verb->takesKey ? "key name" : "path", EscapeForMessage(*target));
  }
  return {};
}

}  // namespace

InputScriptResult ParseInputScript(std::string_view text) {
  InputScriptResult result;
  // Scripts saved by some Windows editors start with a byte order mark.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // A last line without a newline uses up the text, and a final newline adds no extra line:
    // "a\nb" and "a\nb\n" both count two.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);

    InputScriptEvent event;
    bool blank = false;
    std::string problem = ParseLine(line, event, blank);
    if (!problem.empty()) {
      result.error = fmt::format("input script line {}: {}", lineNumber, problem);
      result.events.clear();
      return result;
    }
    // Blank lines have already been counted, so reported numbers match the file.
    if (blank) continue;
    event.line = lineNumber;
    result.events.push_back(std::move(event));
  }

  // Lines may come in any time order, but the player walks the list front to back. Stability keeps
  // a "down" ahead of an "up" written after it with the same time.
  std::stable_sort(result.events.begin(), result.events.end(),
                   [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.time < b.time; });
  result.ok = true;
  return result;
}

InputScriptResult LoadInputScript(const std::string& path) {
  InputScriptResult failed;
  failed.error = fmt::format("input script: cannot read {}", path);

  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return failed;
  std::string text;
  // The text can pass the limit by at most one buffer. At exactly 1048576 bytes the loop reads
  // once more, and a single extra byte marks the file as too large.
  char buffer[4096];
  std::size_t n = 0;
  // One byte past the limit is enough to know the file is too large (or never ends).
  while (text.size() <= kMaxInputScriptBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, n);
  }
  // A directory opens fine on Linux and only fails on read, so check the stream too.
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) return failed;
  if (text.size() > kMaxInputScriptBytes) {
    failed.error = fmt::format("input script: {} is larger than {} bytes, the most a script may hold", path,
                               kMaxInputScriptBytes);
    return failed;
  }
  return ParseInputScript(text);
}

// Each pass emits one unit, be it a plain character, a multi-byte sequence or an escape, and each
// counts once towards `maxChars`, so the result may hold more bytes than that.
std::string EscapeForMessage(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // Reached only while input remains, so with a limit of 40, a text of 40 characters stays whole
    // and the 41st turns into the ellipsis.
    if (chars == maxChars) {
      out += "\u2026";
      break;
    }
    const auto byte = static_cast<unsigned char>(text[i]);
    // The length of a well-formed UTF-8 sequence starting here, or 0.
    std::size_t length = 0;
    if (byte >= 0x20 && byte < 0x7F) {
      length = 1;
    } else if (byte >= 0xC2 && byte <= 0xF4) {
      // The lead byte gives the length: 0xC3 is below 0xE0 and wants two bytes, 0xE2 wants three.
      const std::size_t want = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      length = want;
      for (std::size_t k = 1; k < want; ++k) {
        // Past the end the 0 fails the continuation test, so a sequence cut short counts as
        // malformed.
        const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
        if ((next & 0xC0) != 0x80) length = 0;
      }
      // Overlong three- and four-byte forms, surrogates and code points past U+10FFFF.
      if (length >= 3) {
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if ((byte == 0xE0 && second < 0xA0) || (byte == 0xED && second >= 0xA0) || (byte == 0xF0 && second < 0x90) ||
            (byte == 0xF4 && second >= 0x90)) {
          length = 0;
        }
      }
    }
    // Doubling the backslash keeps a literal \x41 in the script distinct from an escaped byte.
    if (byte == '\\') {
      out += "\\\\";
      ++i;
    } else if (length == 0) {
      // Only one byte is consumed, so 0xE2 followed by "A" gives \xE2 and then a plain A.
      out += fmt::format("\\x{:02X}", byte);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
    ++chars;
  }
  return out;
}

}  // namespace engine
