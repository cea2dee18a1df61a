/*
 * Reads and writes small text tables, and schedules deferred calls. SplitLines, SplitFields and
 * ParseInt are the steps the header's table reader chains: text to lines, line to fields, field to
 * number. The first two return views into the caller's text, so that text must outlive the result.
 * WriteFile is shared by TxT2Byte and the header's table writer; its failures are logged and come
 * back as false.
 */
#include "game/state/tarn_tools.h"

#include "engine/tween/tweens.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The blanks the platform's integer parser accepts around a number.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::vector<std::string_view> TarnTools::SplitLines(std::string_view text) {
  // Text resources are read as decoded text: an editor's byte-order mark is not part of it.
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // Steps over the second half of "\r\n", so "a\r\nb" gives "a" and "b" with no empty line
    // between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A closing break adds no extra line: "a\n" gives one line and empty text none. Blank lines in
  // the middle are kept, which keeps the reader's line numbers right.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> TarnTools::SplitFields(std::string_view line, std::string_view delimiters) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  // Runs one step past the end so the last field is closed by the same branch: "a\t" split at a
  // tab gives "a" and "", and an empty line gives one empty field. The size test must come first,
  // or line[i] would read out of bounds.
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || delimiters.find(line[i]) != std::string_view::npos) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

std::optional<int> TarnTools::ParseInt(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && IsBlank(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  const size_t digitsStart = i;
  // Collects the digits without their sign, so it must hold 2147483648: "-2147483648" is valid,
  // while the same digits without the minus are refused by the final range check.
  long long value = 0;
  while (i < field.size() && field[i] >= '0' && field[i] <= '9') {
    value = value * 10 + (field[i] - '0');
    // Past the 32-bit range: stop before the accumulator itself can overflow.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    ++i;
  }
  // No digits at all: an empty field, blanks only, or a lone sign.
  if (i == digitsStart) return std::nullopt;
  while (i < field.size() && IsBlank(field[i])) ++i;
  if (i != field.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

engine::TweenPtr TarnTools::DelayTo(std::function<void()> action, float duration, const engine::Object* link) {
  // The caller gets a null handle here, so check it before using it to cancel.
  if (!action) {
    engine::Log::Warning("TarnTools.DelayTo: no action given");
    return nullptr;
  }
  auto tween = engine::Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, duration);
  tween->SetUpdate(false)->OnComplete(std::move(action));
  if (link) tween->SetLink(link);
  return tween;
}

bool TarnTools::WriteFile(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  // Written beside the target and renamed over it, so a failed write never leaves half a file.
  const std::string temp = path + ".tmp";
  {
    // The enclosing block closes the stream before the rename, since some platforms refuse to
    // rename an open file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      engine::Log::Errorf("TarnTools: cannot write {}: {}", path, std::strerror(errno));
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the check because buffered bytes may only fail when they reach the disk.
    out.flush();
    if (!out) {
      engine::Log::Errorf("TarnTools: writing {} failed", path);
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    // Logged before the clean-up, which overwrites `ec`.
    engine::Log::Errorf("TarnTools: cannot write {}: {}", path, ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool TarnTools::TxT2Byte(const std::string& txtPath, const std::string& savePath, const std::string& fileName) {
  // The name is joined onto the folder as given; a name carrying folders could write elsewhere.
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of("/\\") != std::string::npos) {
    engine::Log::Errorf("TarnTools.TxT2Byte: \"{}\" is not a plain file name", fileName);
    return false;
  }
  std::ifstream in(txtPath, std::ios::binary);
  if (!in) {
    engine::Log::Errorf("TarnTools.TxT2Byte: cannot read {}", txtPath);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  // A leading byte-order mark is left out of the copy.
  if (std::string_view(bytes).substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.erase(0, kUtf8Bom.size());
  // `savePath` is joined without a separator, so it must bring its own: "out/" and "a" give
  // "out/a.byte".
  return WriteFile(savePath + fileName + ".byte", bytes);
}
