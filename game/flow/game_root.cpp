#include "game/flow/game_root.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"
#include "game/flow/level_notice.h"

#include <memory>
#include <vector>
#include <utility>

int GameRoot::DrawPVELevel() {
  const int count = LevelConfig::PVE_COUNT;
  // Tracks 11 and up open once both early race wins are in.
  const bool harder = GlobalValuesManager::FirstWin && GlobalValuesManager::SecondWin;
  const int first = harder ? kFirstTracks + 1 : 1;
  const int last = harder ? count : kFirstTracks;
  // Only tracks this version has content for are drawn, so a race never lands on a track
  // still to come.
  std::vector<int> pool;
  for (int track = first; track <= last; ++track) {
    if (LevelConfig::HasTrack(track)) pool.push_back(track);
  }
  if (pool.empty()) {
    for (int track = 1; track <= count; ++track) {
      if (LevelConfig::HasTrack(track)) pool.push_back(track);
    }
    if (!pool.empty()) {
      engine::Log::Warningf("GameRoot: no track from {} to {} has content yet; drawing from the ones that do", first,
                            last);
    }
  }
  // With no track at all the draw runs as ever and the build's failure is noticed.
  if (pool.empty()) return engine::Random::Range(first, last + 1);
  return pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

void GameRoot::Start() { StartCoroutine(BuildLevel()); }

void GameRoot::BackToMenu() {
  // The results' Next freezes game time until the new level's camera runs; the menu must
  // not inherit that (its notice closes on game time).
  engine::Time::SetTimeScale(1.0f);
  gameObject().runtime().LoadScene(kMenuScene);
}

engine::Routine GameRoot::BuildLevel() {
  if (MusicManager* music = MusicManager::instance.Get()) music->PlayEvnMusic();

  // The catalogue is loaded at start-up and is long there in a normal run; a scene
  // started early waits for it rather than building nothing.
  if (!GlobalValuesManager::levelConfig) {
    engine::Log::Warning("GameRoot: waiting for the level catalogue");
    engine::WaitUntil catalogue([] { return GlobalValuesManager::levelConfig != nullptr; });
    co_await catalogue;
  }
  // Held here: the build must not lose its catalogue halfway.
  const std::shared_ptr<LevelConfig> config = GlobalValuesManager::levelConfig;

  if (!GlobalValuesManager::isBattle) {
    const int level = GlobalValuesManager::currentLevel;
    // A build that cannot complete creates nothing, so new children mean a level.
    const int before = transform().childCount();
    engine::Routine build = config->InitLevelByIdAsync(level, &transform());
    co_await build;
    bool built = transform().childCount() > before;
    // The spawn point was checked with the level; its rider template can still be missing.
    if (built && !engine::GameObject::Find("BikeAndCharacter")) {
      engine::Log::Errorf("GameRoot: level {} cannot be played: no rider was placed at its spawn point", level);
      built = false;
    }
    if (built) {
      engine::Log::Infof("GameRoot: level {} built", level);
      engine::Trace::Event("level_built", {{"level", level}});
    } else {
      engine::Trace::Event("level_failed", {{"level", level}});
      LevelNotice::LevelFailed(level);
      BackToMenu();
    }
    co_return;
  }

  const int track = requestedTrack > 0 ? std::exchange(requestedTrack, 0) : DrawPVELevel();
  engine::Log::Info("随机关卡：" + std::to_string(track));
  if (config->InitPVELevelById(track, &transform())) {
    engine::Trace::Event("track_built", {{"track", track}});
  } else {
    engine::Trace::Event("track_failed", {{"track", track}});
    LevelNotice::TrackFailed(track);
    BackToMenu();
  }
}
