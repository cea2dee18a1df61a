// The two text tables of the level catalogue through TarnTools::TXT2Dictionary, read the
// way LevelConfig reads them: the pass times as int to int, the number colours as text to
// text. The text reading must keep every key<TAB>value line; the number reading must
// agree with it, field by field, with the standard library's integer parser as referee;
// a refusal must name the table and a line that exists.

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/state/tarn_tools.h"

#include <charconv>
#include <map>
#include <optional>
#include <set>

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// "decimal 32-bit integers, blanks around them and a leading sign allowed".
std::optional<int> Number(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The lines of a table: ends at LF, CR or CR LF; an editor's byte-order mark is not text.
std::vector<std::string_view> Lines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  return out;
}

std::shared_ptr<engine::TextAsset> Table(std::string_view text, const char* name) {
  auto t = std::make_shared<engine::TextAsset>();
  t->name = name;
  t->text = std::string(text);
  return t;
}

// A refusal is one error line naming the table and a line of it.
void CheckRefusal(const engine::CaptureSink& log, const char* table, size_t lines, const std::string& shown) {
  FUZZ_CHECK(log.Lines().size() == 1, "a refused table logs one line\n" + shown);
  const std::string& line = log.Lines()[0].text;
  const std::string prefix = std::string("TXT2Dictionary: table \"") + table + "\" line ";
  FUZZ_CHECK(line.rfind(prefix, 0) == 0, line + "\n" + shown);
  const size_t n = std::stoul(line.substr(prefix.size()));
  FUZZ_CHECK(n >= 1 && n <= lines, "line " + std::to_string(n) + " of " + std::to_string(lines) + "\n" + shown);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string shown = fuzz::Shown(text);
  const std::vector<std::string_view> lines = Lines(text);

  // What the text reading must give: every line with exactly one tab, unless a key repeats.
  std::map<std::string, std::string> entries;
  std::vector<std::pair<std::string_view, std::string_view>> ordered;
  bool repeated = false;
  for (std::string_view line : lines) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos) continue;
    ordered.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    repeated = repeated || !entries.emplace(ordered.back().first, ordered.back().second).second;
  }

  engine::ScopedLogCapture colourLog;
  const auto colours = TarnTools::TXT2Dictionary<std::string, std::string>(Table(text, "LevelNumColor"), "\t");
  FUZZ_CHECK(colours.has_value() == !repeated, "text table " + std::string(repeated ? "accepted" : "refused") + "\n" + shown);
  if (colours) {
    FUZZ_CHECK(*colours == entries, "text table entries\n" + shown);
    FUZZ_CHECK(colourLog->Lines().empty(), "an accepted table logs nothing\n" + shown);
  } else {
    CheckRefusal(*colourLog, "LevelNumColor", lines.size(), shown);
  }

  // The number reading: every entry line must hold two numbers, and the numbers must differ.
  std::map<int, int> numbers;
  bool numbersOk = true;
  for (const auto& [k, v] : ordered) {
    const auto key = Number(k), value = Number(v);
    numbersOk = numbersOk && key && value && numbers.emplace(*key, *value).second;
    if (!numbersOk) break;
  }
  engine::ScopedLogCapture timeLog;
  const auto times = TarnTools::TXT2Dictionary<int, int>(Table(text, "LevelPassTime"), "\t");
  FUZZ_CHECK(times.has_value() == numbersOk, "number table " + std::string(numbersOk ? "refused" : "accepted") + "\n" + shown);
  if (times) {
    FUZZ_CHECK(*times == numbers, "number table entries\n" + shown);
    FUZZ_CHECK(timeLog->Lines().empty(), "an accepted table logs nothing\n" + shown);
    // Written back as the writer writes tables, it reads the same.
    std::string again;
    for (const auto& [k, v] : *times) again += fmt::format("{}\t{}\n", k, v);
    const auto back = TarnTools::TXT2Dictionary<int, int>(Table(again, "LevelPassTime"), "\t");
    FUZZ_CHECK(back && *back == *times, "number table written back\n" + shown);
  } else {
    CheckRefusal(*timeLog, "LevelPassTime", lines.size(), shown);
  }
  return 0;
}
