// soundgen: synthesises every sound of the game into an audio folder.

#include "tools/soundgen/catalogue.h"
#include "tools/soundgen/generate.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks the clip table, then either answers a lone query option from that table or parses the
// arguments into GenerateOptions and hands them to Generate. Results go to stdout and problems to
// stderr. The exit code is 0 on success, 1 for an inconsistent table or any generation error, and
// 2 for a bad command line.
constexpr const char* kUsage =
    "usage: soundgen <audio folder> [--only NAME]... [--espeak PROGRAM | --no-espeak] [--jobs N]\n"
    "       soundgen --list     print every clip name, one a line\n"
    "       soundgen --table    print the clip-table document (Configs/AudioClipData.json)\n";

int Usage(const std::string& problem) {
  std::cerr << "soundgen: " << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace soundgen;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Comes ahead of the argument handling, so an inconsistent table makes even --help end here with
  // 1.
  if (std::string problem = CheckCatalogue(); !problem.empty()) {
    std::cerr << "soundgen: the clip table is inconsistent: " << problem << "\n";
    return 1;
  }
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--list") {
    for (const Recipe& r : Recipes()) std::cout << r.name << "\n";
    return 0;
  }
  if (args.size() == 1 && args[0] == "--table") {
    std::cout << ClipTableText();
    return 0;
  }

  GenerateOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop's own ++i then steps past it. The value is taken as it
    // stands, even if it begins with a dash.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--only") {
      const std::string* v = value();
      if (!v) return Usage("--only needs a clip name");
      options.only.push_back(*v);
    } else if (a == "--espeak") {
      const std::string* v = value();
      if (!v) return Usage("--espeak needs a program");
      options.voice.espeak = *v;
    } else if (a == "--no-espeak") {
      options.voice.espeak.clear();
    } else if (a == "--jobs") {
      const std::string* v = value();
      char* end = nullptr;
      const long jobs = v ? std::strtol(v->c_str(), &end, 10) : 0;
      // The null test must come first, since end is still null without a value. "8x" fails on the
      // leftover x, and an empty value gives 0 and fails the range.
      if (!v || *end != '\0' || jobs < 1 || jobs > 256) return Usage("--jobs needs a number from 1 to 256");
      options.jobs = static_cast<unsigned>(jobs);
    } else if (!a.empty() && a[0] == '-') {
      return Usage("unknown option " + a);
    } else if (options.folder.empty()) {
      options.folder = a;
    } else {
      return Usage("one audio folder only");
    }
  }
  if (options.folder.empty()) return Usage("no audio folder given");

  // Only words the summary line; Generate gets the program name through options, not this result.
  const bool espeak = !options.voice.espeak.empty() && EspeakAvailable(options.voice.espeak);
  const auto start = std::chrono::steady_clock::now();
  const GenerateReport report = Generate(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const std::string& e : report.errors) std::cerr << "soundgen: " << e << "\n";
  std::printf("soundgen: %d clips, %.1f MB in %s, %.2f s; rider voices %s\n", report.clips,
              static_cast<double>(report.bytes) / (1024.0 * 1024.0), options.folder.string().c_str(), seconds,
              espeak ? "spoken by espeak-ng" : "synthesised (no espeak-ng)");
  return report.errors.empty() ? 0 : 1;
}
