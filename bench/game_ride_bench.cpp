#include <benchmark/benchmark.h>

#include "engine/render/render_service.h"

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "content/register_content.h"
#include "content/riders/bike_content.h"
#include "content/riders/bike_sandbox.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/resources.h"
#include "engine/platform/template_document.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike.h"
#include "game/level_objects/level_object_checks.h"
#include "game/state/global_values_manager.h"
#include "game/flow/startup_objects.h"
#include "game/state/level_config.h"

// A scripted minute on the first level through the whole frame loop, headless: the start-up
// objects (services facade, game record, sound manager on the null device), the level built
// from its document, the player's rider-and-bike at the spawn point, the HUD flags driven like
// a player would (throttle, a boost, lean taps, a brake) at 60 frames per second with physics
// at 50 steps. Nothing is drawn. Target: at most 0.2 s of wall time for the 60 s.
//
// The rider is the game's own "BikeAndCharacter" assembly when it is registered, else the
// tuning rig's rider with a stand-in of the rider's mass.

namespace {

using json = nlohmann::json;

constexpr int kFrames = 60 * 60;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kLap = 340.0f;
// The sandbox number the crowded level is registered under.
constexpr int kObjectsLevel = 990;

// The build copies resources/ next to the benchmark's folder, as it does for the game.
std::string ResourceRoot() {
  if (const char* env = std::getenv("RAMPLINE_RESOURCES"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  for (const auto& candidate : {exe.parent_path() / "resources", exe.parent_path().parent_path() / "resources"}) {
    if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
  }
  return "resources";
}

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// What the thumbs do, second by second.
void Script(int frame) {
  const double t = frame * kFrame;
  const double inCycle = t - 10.0 * static_cast<int>(t / 10.0);
  GlobalValuesManager::isSpeedUp = t > 0.5 && inCycle < 8.0;
  GlobalValuesManager::IsBraking = inCycle >= 8.5 && inCycle < 9.0;
  GlobalValuesManager::IsRotatingCCW = inCycle > 3.0 && inCycle < 3.4;
  GlobalValuesManager::IsRotatingCW = inCycle > 5.0 && inCycle < 5.3;
  GlobalValuesManager::IsGas = inCycle > 6.0 && inCycle < 6.2;
  if (GlobalValuesManager* g = GlobalValuesManager::instance.Get(); g && inCycle > 6.0 && inCycle < 6.0 + kFrame) {
    g->boostTimer = 0.08f;
  }
}

// Level 1 as its document has it.
engine::TemplatePtr FirstLevel(benchmark::State& state) {
  auto level = engine::Resources::Load<engine::Template>("Prefabs/Level/LevelObj/Level_001");
  if (!level) state.SkipWithError("no Level_001 document");
  return level;
}

// Level 1's ground, checkpoint and finish under 120 level objects, written in the level
// format and read like any level document: 40 hazards (saws and spiked balls travelling on
// paths, turning gears, rows of rising columns, spinning paddles), 30 force objects
// (platforms rising on their gears for the whole minute, rising steps and blocks, boost
// pads, fire rings, lift zones), 20 moving mechanisms (shuttles, rolling wheels, rows of
// axes, turning wheels, all moving the whole minute) and 30 breakables (wood piles, barrel
// pairs, kegs, rope bridges). The lethal ones hang over the road, out of the rider's reach,
// so the rider rides the whole minute; the ones the rider sets off reach down to the road
// with their triggers; mechanisms and breakables sit higher still. Built here and not
// shipped under resources/: as a sandbox level it would be one more level `--level` offers
// and the game lists, and the objects are a count to turn, not a layout to design.
engine::TemplatePtr ObjectsLevel(benchmark::State& state, int* hazards, int* forces, int* mechanisms,
                                 int* breakables) {
  std::ifstream in(engine::Resources::Root() + "/Prefabs/Level/LevelObj/Level_001.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded() || !doc.contains("children")) {
    state.SkipWithError("no Level_001 document to build on");
    return nullptr;
  }
  json& children = doc["children"];
  const auto add = [&](json object) { children.push_back(std::move(object)); };
  // A trigger from the road up to `top` on an object at height `y`.
  const auto trigger = [](float y, float width) {
    return json{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {width, y + 2.0f}}, {"offset", {0.0f, -y / 2.0f}}};
  };
  // A path that swings back and forth about (x, y) for the whole minute.
  const auto addPath = [&](const std::string& name, float x, float y, float reach) {
    json points = json::array(), refs = json::array();
    for (int i = 0; i < 8; ++i) {
      // Appended, not "P" + number: GCC 12 warns (-Wrestrict, wrongly) on the sum.
      std::string point = "P";
      point += std::to_string(i);
      points.push_back({{"name", point}, {"position", {x + (i % 2 == 0 ? -reach : reach), y + (i % 4 < 2 ? 0.0f : 2.0f)}}});
      refs.push_back(point);
    }
    add({{"name", name + "Path"},
         {"components", {{{"type", "SawBladePath"}, {"target", "../" + name}, {"wayPointsTR", refs}, {"duratime", 60},
                          {"pathType", "CatmullRom"}}}},
         {"children", points}});
  };
  *hazards = 0;
  *forces = 0;
  *mechanisms = 0;
  *breakables = 0;
  const float high = 12.0f;  // over the top of level 1's rise, out of reach
  for (int i = 0; i < 10; ++i, ++*hazards) {
    const std::string name = "Saw" + std::to_string(i);
    const float x = 12.0f + 32.0f * static_cast<float>(i);
    add({{"name", name}, {"position", {x, high}}, {"layer", "metal"},
         {"components", {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}}, {{"type", "CircleCollider2D"}, {"radius", 1.6}},
                         {{"type", "SawBlade"}}, {{"type", "SawBladeArt"}, {"radius", 1.6}}}}});
    addPath(name, x, high, 5.0f);
  }
  for (int i = 0; i < 8; ++i, ++*hazards) {
    const std::string name = "Ball" + std::to_string(i);
    const float x = 28.0f + 40.0f * static_cast<float>(i);
    add({{"name", name}, {"position", {x, high + 3.0f}}, {"layer", "metal"},
         {"components", {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}}, {{"type", "CircleCollider2D"}, {"radius", 1.4}},
                         {{"type", "Acanthosphere"}}, {{"type", "SpikedBallArt"}}}}});
    addPath(name, x, high + 3.0f, 4.0f);
  }
  for (int i = 0; i < 12; ++i, ++*hazards) {
    add({{"name", "Gear" + std::to_string(i)}, {"position", {20.0f + 27.0f * static_cast<float>(i), high + 6.0f}},
         {"layer", "metal"},
         {"components", {{{"type", "CircleCollider2D"}, {"radius", 2.15}}, {{"type", "Gear"}},
                         {{"type", "GearArt"}, {"spin", i % 2 == 0 ? 120 : -90}, {"postLength", 4}}}}});
  }
  for (int i = 0; i < 6; ++i, ++*hazards) {
    json columns = json::array();
    for (int c = 0; c < 3; ++c) {
      columns.push_back({{"name", "Column" + std::to_string(c)}, {"position", {4.0f + 2.2f * static_cast<float>(c), 0.0f}},
                         {"layer", "stone"},
                         {"components", {{{"type", "BoxCollider2D"}, {"size", {2.1, 4}}, {"offset", {0, -2}}},
                                         {{"type", "StoneColumn"}, {"enabled", false}, {"targetY", 3}, {"duration", 2}},
                                         {{"type", "StoneColumnArt"}, {"width", 2.1}, {"height", 4}}}}});
    }
    add({{"name", "Columns" + std::to_string(i)}, {"position", {40.0f + 50.0f * static_cast<float>(i), high + 2.0f}},
         {"layer", "Ignore Raycast"},
         {"components", {trigger(high + 2.0f, 1.0f), {{"type", "StoneColumnController"}, {"duration", 0.3}}}},
         {"children", columns}});
  }
  for (int i = 0; i < 4; ++i, ++*hazards) {
    json paddles = json::array();
    for (int p = 0; p < 2; ++p) {
      paddles.push_back({{"name", "Paddle" + std::to_string(p)}, {"position", {3.0f + 4.5f * static_cast<float>(p), 0.0f}},
                         {"layer", "wood"},
                         {"components", {{{"type", "BoxCollider2D"}, {"size", {4, 0.4}}},
                                         {{"type", "RotateIcon"}, {"isTweenMode", true}, {"targetAngle", 30 + 45 * p},
                                          {"timeDuration", 1.6}, {"rotateMode", "FastBeyond360"}},
                                         {{"type", "PlankArt"}}}}});
    }
    add({{"name", "Spinners" + std::to_string(i)}, {"position", {65.0f + 70.0f * static_cast<float>(i), high - 2.0f}},
         {"layer", "Ignore Raycast"},
         {"components", {trigger(high - 2.0f, 1.0f), {{"type", "RotateCheck"}}}},
         {"children", paddles}});
  }

  for (int i = 0; i < 10; ++i, ++*forces) {
    add({{"name", "Platform" + std::to_string(i)}, {"position", {16.0f + 32.0f * static_cast<float>(i), high + 9.0f}},
         {"layer", "metal"},
         {"components", {{{"type", "BoxCollider2D"}, {"size", {6, 0.4}}, {"offset", {0, -0.2}}},
                         {{"type", "LiftUpOrDown"}, {"YTargetPoint", high + 15.0f}, {"duration", 60}, {"ease", "Linear"},
                          {"gears", {"GearLeft", "GearRight"}}, {"TestMode", true}},
                         {{"type", "LiftPlatformArt"}, {"width", 6}}}},
         {"children", {{{"name", "GearLeft"}, {"position", {-3.4, -0.9}}, {"components", {{{"type", "PlatformGearArt"}}}}},
                       {{"name", "GearRight"}, {"position", {3.4, -0.9}}, {"components", {{{"type", "PlatformGearArt"}}}}}}}});
  }
  for (int i = 0; i < 6; ++i, ++*forces) {
    // On Ignore Raycast like every trigger of the level documents: its trigger reaches the road.
    add({{"name", "Step" + std::to_string(i)}, {"position", {30.0f + 50.0f * static_cast<float>(i), high}},
         {"layer", "Ignore Raycast"},
         {"components", {trigger(high, 1.0f), {{"type", "BoxCollider2D"}, {"size", {3.4, 0.7}}, {"offset", {0, -0.35}}},
                         {{"type", "Pedal"}, {"Ydistance", high + 4.0f}},
                         {{"type", "LiftPlatformArt"}, {"width", 3.4}, {"thickness", 0.7}}}}});
  }
  for (int i = 0; i < 4; ++i, ++*forces) {
    add({{"name", "Riser" + std::to_string(i)}, {"position", {50.0f + 70.0f * static_cast<float>(i), 0.0f}},
         {"layer", "Ignore Raycast"},
         {"components", {{{"type", "BoxCollider2D"}, {"size", {1, 4}}, {"offset", {0, 2}}},
                         {{"type", "ObjectUP"}, {"targetObj", "Block"}, {"height", high + 6.0f}, {"duration", 2.0},
                          {"delayTimes", 2.4}, {"ease", "OutCubic"}}}},
         {"children", {{{"name", "Block"}, {"position", {4, high + 2.0f}}, {"layer", "stone"},
                        {"components", {{{"type", "BoxCollider2D"}, {"size", {2, 2}}}, {{"type", "RisingBlockArt"}}}}}}}});
  }
  for (int i = 0; i < 6; ++i, ++*forces) {
    add({{"name", "Pad" + std::to_string(i)}, {"position", {24.0f + 52.0f * static_cast<float>(i), 0.0f}},
         {"layer", "Ignore Raycast"},
         {"components", {{{"type", "BoxCollider2D"}, {"size", {4, 2.5}}, {"offset", {0, 1.25}}},
                         // A nudge: a push the ride's script was not written for can flip the bike.
                         {{"type", "SpeedUp"}, {"forceMagnitude", 50}, {"x", 1}, {"y", 0}},
                         {{"type", "BoostPadArt"}, {"length", 4}}}}});
  }
  for (int i = 0; i < 2; ++i, ++*forces) {
    add({{"name", "FireRing" + std::to_string(i)}, {"position", {100.0f + 120.0f * static_cast<float>(i), 0.0f}},
         {"layer", "Ignore Raycast"},
         {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {0.8, 4.4}}, {"offset", {0, 2.6}}},
                         {{"type", "FireRing"}}, {{"type", "FireRingArt"}, {"radius", 2.3}, {"centreHeight", 2.7}}}}});
  }
  for (int i = 0; i < 2; ++i, ++*forces) {
    add({{"name", "LiftZone" + std::to_string(i)}, {"position", {140.0f + 120.0f * static_cast<float>(i), 0.0f}},
         {"layer", "Ignore Raycast"},
         {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {5, 8}}, {"offset", {0, 4}}},
                         {{"type", "TestBridge"}, {"yUpforceMagnitude", 400}},
                         {{"type", "LiftZoneArt"}, {"size", {5, 8}}}}}});
  }

  // Moving mechanisms, higher still: shuttles carrying nothing, wheels rolling to and fro,
  // rows of axes swinging in turn and wheels turning in place, all on the move all minute.
  const float higher = high + 20.0f;
  for (int i = 0; i < 8; ++i, ++*mechanisms) {
    add({{"name", "Shuttle" + std::to_string(i)}, {"position", {30.0f + 40.0f * static_cast<float>(i), higher}},
         {"layer", "metal"},
         {"components", {{{"type", "BoxCollider2D"}, {"size", {6, 0.4}}, {"offset", {0, -0.2}}},
                         {{"type", "SyncRigidbodies"}},
                         {{"type", "MoveBetweenPoints"}, {"distance", {-10, 0, 0}}, {"duration", 2.5}, {"waitTime", 0.6},
                          {"ease", "InOutSine"}},
                         {{"type", "LiftPlatformArt"}, {"width", 6}}}}});
  }
  for (int i = 0; i < 6; ++i, ++*mechanisms) {
    add({{"name", "RollingWheel" + std::to_string(i)}, {"position", {44.0f + 52.0f * static_cast<float>(i), higher + 5.0f}},
         {"components", {{{"type", "Rotate"}, {"rotateSpeed", -7}},
                         {{"type", "MoveBetweenPoints"}, {"distance", {-14, 0, 0}}, {"duration", 2.4}, {"waitTime", 0.3},
                          {"ease", "InOutSine"}, {"Reverse_rotation", true}},
                         {{"type", "SpokedWheelArt"}, {"radius", 1.0}}}}});
  }
  for (int i = 0; i < 4; ++i, ++*mechanisms) {
    json axes = json::array();
    for (int a = 0; a < 3; ++a) {
      axes.push_back({{"name", "Axe" + std::to_string(a)}, {"position", {5.0f * static_cast<float>(a), 7.5f}},
                      {"layer", "metal"},
                      {"components", {{{"type", "MoveBetweenPoints"}, {"enabled", false}, {"distance", {0, -2.2, 0}},
                                       {"duration", 0.8}, {"waitTime", 0.1}, {"ease", "InOutSine"}},
                                      {{"type", "AxeArt"}}}}});
    }
    add({{"name", "Axes" + std::to_string(i)}, {"position", {60.0f + 80.0f * static_cast<float>(i), higher + 8.0f}},
         {"components", {{{"type", "AxeListController"}, {"intervaltime", 0.4}, {"axeCount", 3}, {"OffsetX", 5}}}},
         {"children", axes}});
  }
  for (int i = 0; i < 2; ++i, ++*mechanisms) {
    add({{"name", "Wheel" + std::to_string(i)}, {"position", {120.0f + 140.0f * static_cast<float>(i), higher + 20.0f}},
         {"components", {{{"type", "Rotate"}, {"rotateSpeed", -4}},
                         {{"type", "SpokedWheelArt"}, {"radius", 2.2}, {"spokes", 8}}}}});
  }

  // Breakables up on shelves where no wheel reaches them: piles of logs, barrel pairs, kegs
  // and rope bridges, every one with its bodies (the bridges' planks hang on their joints).
  const float shelf = higher + 30.0f;
  for (int i = 0; i < 10; ++i, ++*breakables) {
    json logs = json::array(), names = json::array();
    // Stacked like bricks with a hair between them. (Sandbox 944's pile, where each log
    // overlaps its neighbours by half, keeps every log pushing against the next and awake for
    // good: a minute of that costs more than the rest of this level together.)
    const float logX[6] = {0.0f, 2.5f, 5.0f, 1.25f, 3.75f, 2.5f};
    const float logY[6] = {4.1f, 4.1f, 4.1f, 4.75f, 4.75f, 5.4f};
    for (int l = 0; l < 6; ++l) {
      const std::string log = "Log" + std::to_string(l);
      names.push_back(log);
      logs.push_back({{"name", log}, {"position", {logX[l], logY[l]}}, {"layer", "wood"},
                      {"components", {{{"type", "Rigidbody2D"}, {"mass", 12}, {"constraints", "FreezeAll"}},
                                      {{"type", "BoxCollider2D"}, {"size", {2.4, 0.6}}},
                                      {{"type", "LogArt"}, {"length", 2.4}}}}});
    }
    logs.push_back({{"name", "Shelf"}, {"position", {2, 3.6}}, {"layer", "Ground"},
                    {"components", {{{"type", "BoxCollider2D"}, {"size", {1.6, 0.3}}},
                                    {{"type", "PlankArt"}, {"left", -0.8}, {"right", 0.8}, {"thickness", 0.3}}}}});
    logs.push_back({{"name", "Guard"}, {"position", {-2, 0.2}}, {"layer", "wood"},
                    {"components", {{{"type", "BoxCollider2D"}, {"size", {1.6, 0.4}}},
                                    {{"type", "Wood"}, {"woodPile", ".."}, {"meltTime", 0.6}},
                                    {{"type", "LogArt"}, {"length", 1.6}, {"radius", 0.2}}}}});
    logs.push_back({{"name", "Voice"}, {"components", {{{"type", "PropVoice"}, {"clipName", "SFX_WoodPile"}}}}});
    add({{"name", "WoodPile" + std::to_string(i)}, {"position", {20.0f + 34.0f * static_cast<float>(i), shelf}},
         {"components", {{{"type", "WoodPile"}, {"rdList", names}, {"selfSound", "Voice"}}}},
         {"children", logs}});
  }
  for (int i = 0; i < 10; ++i, ++*breakables) {
    json barrels = json::array();
    barrels.push_back({{"name", "Ledge"}, {"position", {0.4, 0}}, {"layer", "Ground"},
                       {"components", {{{"type", "BoxCollider2D"}, {"size", {3, 0.3}}},
                                       {{"type", "PlankArt"}, {"left", -1.5}, {"right", 1.5}, {"thickness", 0.3}}}}});
    for (int b = 0; b < 2; ++b) {
      barrels.push_back({{"name", b == 0 ? "Front" : "Other"}, {"position", {0.85f * static_cast<float>(b), 0.55f}},
                         {"layer", "wood"},
                         {"components", {{{"type", "Rigidbody2D"}, {"mass", 6}, {"constraints", "FreezeAll"}},
                                         {{"type", "CircleCollider2D"}, {"radius", 0.4}},
                                         {{"type", "WoodenBarrel"}, {"selfObstacle_1", ".."}},
                                         {{"type", "WoodenBarrelArt"}, {"radius", 0.4}}}}});
    }
    add({{"name", "Barrels" + std::to_string(i)}, {"position", {36.0f + 34.0f * static_cast<float>(i), shelf + 8.0f}},
         {"components", {{{"type", "Obstacle_1"}, {"woodenBarrelList", {"Front", "Other"}}}}},
         {"children", barrels}});
  }
  for (int i = 0; i < 5; ++i, ++*breakables) {
    json kegs = json::array();
    for (int k = 0; k < 3; ++k) {
      kegs.push_back({{"name", "Keg" + std::to_string(k)}, {"position", {-1.5f + 1.1f * static_cast<float>(k), 1.0f}},
                      {"layer", "metal"},
                      {"components", {{{"type", "Rigidbody2D"}, {"mass", 8}}, {{"type", "CircleCollider2D"}, {"radius", 0.5}},
                                      {{"type", "WoodenBarrelArt"}, {"radius", 0.5}, {"keg", true}}}}});
    }
    // Their trigger stays up with them: kegs dropped on the road would trip the next lap.
    add({{"name", "BeerKegs" + std::to_string(i)}, {"position", {50.0f + 64.0f * static_cast<float>(i), shelf + 14.0f}},
         {"layer", "Ignore Raycast"},
         {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2, 2}}, {"offset", {0, 0}}},
                         {{"type", "BeerBarrels"}, {"duration", 3.5}}}},
         {"children", kegs}});
  }
  for (int i = 0; i < 5; ++i, ++*breakables) {
    add({{"name", "Bridge" + std::to_string(i)}, {"position", {24.0f + 64.0f * static_cast<float>(i), shelf + 20.0f}},
         {"components", {{{"type", "WoodBridge"}, {"partCount", 12}, {"breakForce", 250}}, {{"type", "BridgeArt"}}}},
         {"children", {{{"name", "Point1"}, {"position", {0, 0}}}, {{"name", "Point2"}, {"position", {18, 0}}}}}});
  }

  const std::string path = LevelConfig::LevelObjPath(kObjectsLevel);
  std::string error;
  auto level = engine::ParseTemplateDocument(path, doc.dump(), engine::ComponentRegistry::Global(), error);
  if (!level) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  // The checks the level build makes, on a copy that never wakes: every object placed here
  // has what it needs.
  level_objects::SettingReport report;
  {
    engine::Runtime checking;
    engine::GameObject* holder = engine::GameObject::Create("Check");
    holder->SetActive(false);
    report = level_objects::CheckSettings(*engine::Instantiate(*level, &holder->transform()), path);
  }
  if (!report.gaps.empty() || !report.refusals.empty()) {
    const std::string first = report.refusals.empty() ? report.gaps.front() : report.refusals.front();
    state.SkipWithError(first.c_str());
    return nullptr;
  }
  engine::Resources::RegisterAsset(path, level);
  return level;
}

struct RideResult {
  double distance = 0.0;
  int flips = 0;
  bool realRider = false;
  bool alive = true;
};

void SetUpGame() {
  setenv("RAMPLINE_AUDIO", "null", 1);
  engine::Log::SetStderrEnabled(false);
  engine::PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
  engine::Resources::Reset();
  engine::Resources::SetRoot(ResourceRoot());
  RegisterContent();
  content::riders::RegisterBikeContent();
}

void TearDownGame(benchmark::State& state, const RideResult& result) {
  state.counters["peak_rss_MiB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
  state.counters["ride_m"] = result.distance;
  state.counters["flips"] = result.flips;
  state.counters["real_rider"] = result.realRider ? 1 : 0;
  state.counters["rider_alive"] = result.alive ? 1 : 0;
  engine::Resources::Reset();
  engine::PlayerPrefs::Use(nullptr);
}

// One timed minute of riding per iteration on a fresh runtime with `level` built from its
// document (set-up and tear-down untimed).
template <class MakeLevel>
RideResult RideMinutes(benchmark::State& state, MakeLevel makeLevel) {
  RideResult result;
  for (auto _ : state) {
    state.PauseTiming();
    GlobalValuesManager::ResetStaticState();
    MusicManager::ResetStaticState();
    auto rt = std::make_unique<engine::Runtime>();
    // Like `rampline --headless` without a screenshot: nothing is drawn or gathered.
    rt->GetService<engine::RenderService>().SetGatherWithoutWindow(false);
    rt->RegisterScene("Boot", [](engine::Scene&) { BuildStartupObjects(); });
    rt->LoadScene("Boot");
    rt->Tick(kFrame);
    GlobalValuesManager::soundOn = true;
    const engine::TemplatePtr level = makeLevel();
    if (!level) return result;
    engine::GameObject* levelRoot = engine::Instantiate(*level);
    const glm::vec3 spawn = levelRoot->transform().Find("BikeSpawnPosition")->position();
    engine::GameObject* rider = nullptr;
    if (auto assembly = engine::Resources::Load<engine::Template>("BikeAndCharacter")) {
      rider = engine::Instantiate(*assembly, spawn, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      result.realRider = true;
    } else {
      rider = content::riders::BuildRigRider({spawn.x, spawn.y});
    }
    Bike* bike = rider->transform().Find("Bike")->gameObject().GetComponent<Bike>();
    const float startX = bike->transform().position().x;
    state.ResumeTiming();

    int laps = 0;
    for (int f = 0; f < kFrames; ++f) {
      Script(f);
      rt->Tick(kFrame);
      // The level is a 420 m strip: short of its end, the rider goes back to the start with
      // the speed it has, as a checkpoint revive would put it.
      if (bike->transform().position().x > spawn.x + kLap) {
        rider->transform().SetPosition(rider->transform().position() - glm::vec3(kLap, 0.0f, 0.0f));
        ++laps;
      }
    }

    state.PauseTiming();
    result.distance = bike->transform().position().x - startX + laps * kLap;
    result.flips = GlobalValuesManager::flips;
    result.alive = !GlobalValuesManager::isGameOver;
    rt.reset();
    state.ResumeTiming();
  }
  return result;
}

void BM_HeadlessRide60s(benchmark::State& state) {
  SetUpGame();
  const RideResult result = RideMinutes(state, [&] { return FirstLevel(state); });
  TearDownGame(state, result);
}

// The same minute through a level crowded with moving level objects. Target: within 1.5x
// BM_HeadlessRide60s.
void BM_HeadlessRideObjects60s(benchmark::State& state) {
  SetUpGame();
  int hazards = 0, forces = 0, mechanisms = 0, breakables = 0;
  engine::TemplatePtr level = ObjectsLevel(state, &hazards, &forces, &mechanisms, &breakables);
  const RideResult result = RideMinutes(state, [&] { return level; });
  TearDownGame(state, result);
  state.counters["hazards"] = hazards;
  state.counters["force_objects"] = forces;
  state.counters["mechanisms"] = mechanisms;
  state.counters["breakables"] = breakables;
}

}  // namespace

BENCHMARK(BM_HeadlessRide60s)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadlessRideObjects60s)->Unit(benchmark::kMillisecond)->Iterations(3);
