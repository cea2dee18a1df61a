#pragma once

// Runs the built game binary the way checks and players do, in a fresh folder per test,
// and reads what it leaves: output, log, trace, stored preferences.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct RunResult {
  int exitCode;
  std::string output;
};

class BinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("RAMPLINE_BIN");
    exe = std::filesystem::path(bin && *bin ? bin : RAMPLINE_TEST_BIN_DIR) / "rampline";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    dir = std::filesystem::temp_directory_path() /
          ("rampline_app_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The game with `args`, never on a display; its own data folder, silent sound, and `env`
  // (extra NAME=value words). With `timeoutSeconds` a run that outlasts it is killed and
  // reads as exit code 124, so a run that would never end fails instead of hanging.
  RunResult Run(const std::string& args) {
    const std::filesystem::path out = dir / "out.txt";
    const std::string limit = timeoutSeconds > 0 ? "timeout " + std::to_string(timeoutSeconds) + " " : "";
    const std::string cmd = limit + "env -u DISPLAY -u WAYLAND_DISPLAY RAMPLINE_AUDIO=null XDG_DATA_HOME=" +
                            (dir / "xdg").string() + " " + env + " " + exe.string() + " " + args + " > " +
                            out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out)};
  }
  // A headless run with `script` as its input (none when empty), a fresh preference store,
  // the trace in "trace.jsonl" and the log in "run.log".
  RunResult Play(const std::string& args, const std::string& script = {}) {
    std::filesystem::remove(Path("prefs"));
    std::string all = "--headless " + args + " --trace " + Path("trace.jsonl") + " --log " + Path("run.log") +
                      " --prefs " + Path("prefs");
    if (!script.empty()) {
      Write("input.txt", script);
      all += " --input " + Path("input.txt");
    }
    return Run(all);
  }
  std::string RunLog() const { return Read(dir / "run.log"); }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  // The JSON lines of a trace file.
  std::vector<nlohmann::json> Trace(const std::string& name = "trace.jsonl") const {
    std::vector<nlohmann::json> events;
    std::ifstream in(dir / name);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    }
    return events;
  }
  // The events of one name, in trace order.
  std::vector<nlohmann::json> Events(const std::string& event, const std::string& name = "trace.jsonl") const {
    std::vector<nlohmann::json> out;
    for (auto& e : Trace(name)) {
      if (e.value("event", "") == event) out.push_back(std::move(e));
    }
    return out;
  }
  // The KEY=VALUE lines --print-prefs wrote into `output`.
  static std::map<std::string, std::string> PrintedPrefs(const std::string& output) {
    std::map<std::string, std::string> prefs;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      const auto eq = line.find('=');
      if (eq != std::string::npos && eq > 0 && line.find(' ') == std::string::npos) {
        prefs[line.substr(0, eq)] = line.substr(eq + 1);
      }
    }
    return prefs;
  }

  std::filesystem::path exe, dir;
  std::string env;
  int timeoutSeconds = 0;
};
