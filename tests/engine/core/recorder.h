#pragma once

#include "engine/core/runtime.h"

#include <string>
#include <vector>

// A component that writes every lifecycle call into a shared journal, so tests can read
// the exact order in which the engine called things.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  int Count(const std::string& s) const {
    int n = 0;
    for (auto& l : lines) n += l == s ? 1 : 0;
    return n;
  }
  void Clear() { lines.clear(); }
};

class Recorder : public engine::Component {
 public:
  Recorder(Journal& j, std::string tag) : journal_(j), tag_(std::move(tag)) {}
  void Awake() override { journal_.Add(tag_ + ".Awake"); }
  void OnEnable() override { journal_.Add(tag_ + ".OnEnable"); }
  void Start() override { journal_.Add(tag_ + ".Start"); }
  void Update() override { journal_.Add(tag_ + ".Update"); }
  void FixedUpdate() override { journal_.Add(tag_ + ".FixedUpdate"); }
  void LateUpdate() override { journal_.Add(tag_ + ".LateUpdate"); }
  void OnDisable() override { journal_.Add(tag_ + ".OnDisable"); }
  void OnDestroy() override { journal_.Add(tag_ + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { journal_.Add(tag_ + (p ? ".Pause" : ".Resume")); }

 private:
  Journal& journal_;
  std::string tag_;
};
