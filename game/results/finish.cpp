/*
 * Turns a trigger hit on the line into the end of a run. The hit goes to a solo or a race path by
 * the battle flag. Solo ends on the first player hit and chains timed calls through the ribbon to
 * the progress screen. The race path appends each rider's name to `finalRankList`, and the list's
 * length when the player arrives picks the panel. Both paths close the HUD and rely on references
 * that `Start` looked up, and a reference that found nothing skips its step.
 */
#include "game/results/finish.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/audio/music_manager.h"
#include "game/hud/input_panel.h"
#include "game/race/rank_mgr.h"
#include "game/results/end_loading_panel.h"
#include "game/results/finish_panel.h"
#include "game/riding/bike_and_character.h"
#include "game/camera/camera2d_new.h"
#include "game/flow/caidai.h"
#include "game/state/global_values_manager.h"
#include "game/state/tarn_tools.h"
#include "game/flow/ui_manager.h"
#include "game/ghosts/ghost_session.h"
#include "game/riding/bike.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace {

MusicManager* Sound() { return MusicManager::instance.Get(); }

void Play(const char* clip, float volume) {
  if (MusicManager* m = Sound()) m->PlaySound(clip, false, volume);
}

void MuteEngine() {
  if (MusicManager* m = Sound()) m->MuteEngineSound();
}

Camera2DNew* FollowCamera() {
  // Looked up by name at each call, so a delayed callback gets the camera that exists when it
  // runs, or null when there is none.
  engine::GameObject* cam = engine::GameObject::Find("Main Camera");
  return cam ? cam->GetComponent<Camera2DNew>() : nullptr;
}

// Compared letter for letter with the name of an AI rider's root object. A rider under another
// name is still stopped at the line but takes no place in the order.
constexpr std::array<const char*, 4> kEnemyNames{"EnemyPurple", "EnemyBlue", "EnemyWhite", "EnemyYellow"};
constexpr const char* kPlayerName = "Player";

}  // namespace

Finish::Finish() {
  if (!instance) instance = this;
  // Four AI names plus the player is the most the order can hold, since a name already listed is
  // not added again.
  finalRankList.reserve(5);
  // `Invoke` finds a method by this string, so each name here must match the one passed to
  // `Invoke` below.
  RegisterMethod("ShowCaidaiPanel", [this] { ShowCaidaiPanel(); });
  RegisterMethod("ShowFinishPanel", [this] { ShowFinishPanel(); });
  RegisterMethod("ShowWinPanel", [this] { ShowWinPanel(); });
  RegisterMethod("ShowFailPanel", [this] { ShowFailPanel(); });
}

void Finish::Awake() {
  // A line made while an older scene's line is still held (its scene unloads at the end of
  // this frame) takes over as soon as it wakes.
  if (!instance || !instance->gameObject().activeInHierarchy()) instance = this;
}

void Finish::Start() {
  // An animator set by the level document is kept; the search only fills an empty reference.
  if (!animator) animator = GetComponentInChildren<engine::Animator>(/*includeInactive=*/true);
  // The panels wait switched off until the crossing, so the searches take inactive objects.
  if (UIManager* hub = engine::FindObjectOfType<UIManager>(/*includeInactive=*/true)) {
    if (engine::Transform* hud = hub->transform().Find("InputPanel")) inputPanel = &hud->gameObject();
  }
  if (FinishPanel* panel = engine::FindObjectOfType<FinishPanel>(true)) finishPanel = &panel->gameObject();
  if (EndLoadingPanel* panel = engine::FindObjectOfType<EndLoadingPanel>(true)) endLoadingPanel = &panel->gameObject();
  if (Caidai* banner = engine::FindObjectOfType<Caidai>(true)) caidaiPanel = &banner->gameObject();
  if (engine::GameObject* cam = engine::GameObject::Find("Main Camera")) camera = cam->GetComponent<engine::Camera>();
  // These lookups are for races only. In a solo level `rankMgr` stays empty and `LeaveStandings`
  // does nothing.
  if (GlobalValuesManager::isBattle) {
    if (engine::GameObject* win = engine::GameObject::Find("PVERoot(Clone)/Canvas/WinPanel", true)) winPanel = win;
    if (engine::GameObject* fail = engine::GameObject::Find("PVERoot(Clone)/Canvas/FailPanel", true)) failPanel = fail;
    if (RankMgr* standings = engine::FindObjectOfType<RankMgr>(true)) rankMgr = standings;
  }
}

void Finish::OnTriggerEnter2D(engine::Collider2D& other) {
  if (GlobalValuesManager::isBattle) {
    RaceCrossing(other);
  } else {
    SoloCrossing(other);
  }
}

void Finish::Celebrate() {
  Play("SFX_Fireworks", 0.7f);
  Play("SFX_Salute", 0.7f);
  for (const auto& fire : fires) {
    if (engine::GameObject* f = fire.Get()) f->SetActive(true);
  }
}

// Closes the HUD with its slide when it can. A HUD that is already inactive or has no `InputPanel`
// is just switched off.
void Finish::SlideHudOut() {
  engine::GameObject* hud = inputPanel.Get();
  if (!hud) return;
  InputPanel* panel = hud->GetComponent<InputPanel>();
  if (!panel || !hud->activeInHierarchy()) {
    hud->SetActive(false);
    return;
  }
  // The run is over: the clock stops now, not when the slide ends.
  panel->startTiming = false;
  // The slide ends later, when the HUD may be gone with its scene, so the callback holds a checked
  // reference and not a raw pointer.
  const engine::Ref<engine::GameObject> held(hud);
  panel->ClosePanel([held] {
    if (engine::GameObject* h = held.Get()) h->SetActive(false);
  });
}

void Finish::SoloCrossing(engine::Collider2D& other) {
  // `hasFinish` lets one crossing through: further player colliders entering the trigger would
  // otherwise pay out sounds, ghost and timers again. A run already lost cannot be won by sliding
  // over the line.
  if (other.gameObject().layer() != engine::Layers::Player || hasFinish || GlobalValuesManager::isGameOver) return;
  engine::Log::Info("冲过终点");
  hasFinish = true;
  Celebrate();
  Play("SFX_GameWin", 0.8f);
  if (engine::Animator* a = animator.Get()) a->SetEnabled(true);

  float runTime = 0.0f;
  if (engine::GameObject* hud = inputPanel.Get()) {
    if (InputPanel* panel = hud->GetComponent<InputPanel>()) runTime = panel->totalTime_second;
  }
  SlideHudOut();
  // The time must be in place before the panel first comes on, because `FinishPanel` rates the
  // stars from `totalTime` in its `Awake`.
  if (engine::GameObject* panel = finishPanel.Get()) {
    if (FinishPanel* results = panel->GetComponent<FinishPanel>()) results->totalTime = runTime;
  }
  {
    // Where the bike crossed: a replay of the run must end in the same place.
    glm::vec3 at{0.0f};
    // With no rig or bike found, the position stays at the origin and the run is still handed
    // over.
    if (engine::GameObject* root = engine::GameObject::Find("BikeAndCharacter")) {
      if (BikeAndCharacter* rider = root->GetComponent<BikeAndCharacter>()) {
        if (::Bike* bike = rider->Bike.Get()) at = bike->transform().position();
      }
    }
    // Comes before the results open, since `FinishPanel::ShowBest` reads the outcome of the last
    // finish.
    GhostSession::Finish(runTime, at.x, at.y);
  }
  // Sent now, while `currentLevel` is still the level just won; the results panel moves it on when
  // it pays.
  engine::Trace::Event("level_finished", {{"level", GlobalValuesManager::currentLevel},
                                          {"time", runTime},
                                          {"flips", GlobalValuesManager::flips}});
  // With the default `delayTime` the progress screen follows 0.5 + 1.5 = 2 seconds of game time
  // after the crossing.
  Invoke("ShowCaidaiPanel", kCaidaiDelay);
  // A frame or so of full speed after the line reads better than slowing down on it.
  TarnTools::DelayTo(
      [] {
        if (Camera2DNew* cam = FollowCamera()) {
          cam->ChangeTimeScale(4.0f);
          cam->SetFinish();
        }
      },
      kSlowMotionDelay, this);
}

void Finish::ShowCaidaiPanel() {
  if (engine::GameObject* banner = caidaiPanel.Get()) banner->SetActive(true);
  Invoke("ShowFinishPanel", delayTime);
}

void Finish::ShowFinishPanel() {
  MuteEngine();
  // Only one of the two is switched on here: a progress screen opens the results itself when it is
  // done.
  if (engine::GameObject* progress = endLoadingPanel.Get()) {
    progress->SetActive(true);
  } else if (engine::GameObject* results = finishPanel.Get()) {
    // A level UI without a progress screen still reaches its results.
    results->SetActive(true);
  }
}

void Finish::ShowWinPanel() {
  MuteEngine();
  engine::Trace::Event("race_panel", {{"panel", "WinPanel"}, {"place", PlayerPlace()}});
  if (engine::GameObject* panel = winPanel.Get()) panel->SetActive(true);
}

void Finish::ShowFailPanel() {
  MuteEngine();
  engine::Trace::Event("race_panel", {{"panel", "FailPanel"}, {"place", PlayerPlace()}});
  if (engine::GameObject* panel = failPanel.Get()) panel->SetActive(true);
}

// Called once per rider, behind the duplicate check in `RaceCrossing`. A second call for the same
// name would move `textIndex` on one row too far.
void Finish::LeaveStandings(const std::string& name) {
  if (RankMgr* standings = rankMgr.Get()) {
    standings->RemoverankDicKey(name);
    standings->textIndex += 1;
  }
}

void Finish::RaceCrossing(engine::Collider2D& other) {
  if (engine::Animator* a = animator.Get()) a->SetEnabled(true);
  const engine::GameObject& hit = other.gameObject();
  // A rider can enter with several colliders, so the name decides whether this crossing has been
  // counted.
  auto listed = [this](const std::string& name) {
    return std::find(finalRankList.begin(), finalRankList.end(), name) != finalRankList.end();
  };

  // AI riders are recorded whether or not the player is down just now: a rider who
  // crossed while the player waited for a revive is still ahead of the player, and a
  // rider left unrecorded would never be told to stop.
  if (hit.layer() == engine::Layers::Enemy) {
    // An AI rider's shapes sit two levels below the object that carries its name.
    engine::Transform* parent = hit.transform().parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    // A collider without two ancestors cannot be traced to a rider and is ignored.
    if (!grand) return;
    const std::string& name = grand->gameObject().name;
    if (std::find(kEnemyNames.begin(), kEnemyNames.end(), name) != kEnemyNames.end()) {
      if (listed(name)) return;
      finalRankList.push_back(name);
      enemyName = name;
      LeaveStandings(name);
      engine::Trace::Event("race_crossed", {{"rider", name}, {"place", finalRankList.size()}});
    }
    // Outside the name check, so that an AI rider with an unlisted name stops too.
    if (BikeAndCharacter* rider = grand->gameObject().GetComponent<BikeAndCharacter>()) {
      enemyBikeAndCharacter = rider;
      rider->isStop = true;
    }
    return;
  }

  if (hit.layer() == engine::Layers::Player && !GlobalValuesManager::isGameOver && !listed(kPlayerName)) {
    // Counted before the player is added. With two riders ahead the player is third and wins; with
    // three ahead, 3 >= `kRaceWinningPlaces` gives the lower-place panel.
    const int ahead = static_cast<int>(finalRankList.size());
    hasFinish = true;
    Play("SFX_Fireworks", 0.7f);
    Play("SFX_Salute", 0.7f);
    const bool lowerPlace = ahead >= kRaceWinningPlaces;
    if (lowerPlace) {
      // Switched on directly, because `ShowCaidaiPanel` would also queue `ShowFinishPanel`, which
      // belongs to the solo flow.
      if (engine::GameObject* banner = caidaiPanel.Get()) banner->SetActive(true);
    }
    finalRankList.push_back(kPlayerName);
    engine::Trace::Event("race_crossed", {{"rider", kPlayerName}, {"place", finalRankList.size()}});
    SlideHudOut();
    Invoke(lowerPlace ? "ShowFailPanel" : "ShowWinPanel", kRacePanelDelay);
    LeaveStandings(kPlayerName);
  }
}

// Riders who cross later are appended behind the player, so the place is the same when the panel
// reports it two seconds on.
int Finish::PlayerPlace() const {
  const auto at = std::find(finalRankList.begin(), finalRankList.end(), kPlayerName);
  return at == finalRankList.end() ? 0 : static_cast<int>(at - finalRankList.begin()) + 1;
}

// Reads the order back from the sprites the HUD shows, rebuilding `rankPerList` at each call. A
// slot without an image or sprite adds no entry, so the list can be shorter than five.
std::vector<int> Finish::GetRankList() {
  rankPerList.clear();
  rankPerList.reserve(5);
  engine::GameObject* hud = inputPanel.Get();
  if (!hud) return rankPerList;
  const std::array<const char*, 5> slots{"NumberOne/Image (1)", "RankBG/NumberTwo/Image (1)",
                                         "RankBG/NumberThree/Image (1)", "RankBG/NumberFour/Image (1)",
                                         "RankBG/NumberFive/Image (1)"};
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    engine::Transform* t = hud->transform().Find(slots[slot]);
    engine::Image* image = t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
    if (!image || !image->sprite) continue;
    // Icons are numbered from 1; the first slot has always started its search there.
    for (int n = slot == 0 ? 1 : 0; n <= 5; ++n) {
      // The sprite's name carries the rider's number: "R3(Clone)" matches at n = 3 and stores
      // index 2.
      if (image->sprite->name == fmt::format("R{}(Clone)", n)) rankPerList.push_back(n - 1);
    }
  }
  return rankPerList;
}

// Only these three fields can be set from a level document; the panels, the camera and the
// standings are found in `Start`.
void RegisterFinishComponents(engine::ComponentRegistry& registry) {
  registry.Register<Finish>("Finish")
      .Field("delayTime", &Finish::delayTime)
      .Field("fires", &Finish::fires)
      .Field("animator", &Finish::animator);
}
