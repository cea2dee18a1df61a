/*
 * Plays the coin effect in two stages chained by tween callbacks. Start reads the two end points
 * and launches the burst; the last coin to finish it starts coinRun, and the first coin to land
 * sets count to 20. Update watches for that value, plays the sound and schedules Close, which
 * destroys the object.
 */
#include "game/menus/ui_coin_tween_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/music_manager.h"

#include <algorithm>
#include <memory>

// Registered by name because Update schedules it with Invoke("Close").
UI_CoinTween_Ctrl::UI_CoinTween_Ctrl() { RegisterMethod("Close", [this] { Close(); }); }

void UI_CoinTween_Ctrl::Awake() {
  // Overrides any other value the field held before Awake.
  childCount = 20;
  // Only there when the effect plays over the lucky wheel; nothing depends on it.
  turntablePanel = engine::GameObject::Find("Canvas/TurntablePanel");
}

void UI_CoinTween_Ctrl::Start() {
  if (engine::RectTransform* from = Root_Turntable.Get()) startPos = from->anchoredPosition;
  if (engine::RectTransform* to = icon.Get()) endPos = to->anchoredPosition;
  coinTweenStart(startPos, endPos);
}

// Children without a RectTransform are passed over and do not use up a place in childCount.
std::vector<engine::RectTransform*> UI_CoinTween_Ctrl::Coins() const {
  std::vector<engine::RectTransform*> coins;
  engine::GameObject* root = CoinRoot.Get();
  if (!root) return coins;
  for (const auto& child : root->children()) {
    if (static_cast<int>(coins.size()) >= childCount) break;
    if (auto* r = child->GetComponent<engine::RectTransform>()) coins.push_back(r);
  }
  return coins;
}

void UI_CoinTween_Ctrl::coinTweenStart(glm::vec2 start, glm::vec2 end, std::function<void()> onComplete) {
  const std::vector<engine::RectTransform*> coins = Coins();
  curIndex = 0;
  // Set before any tween starts, since the burst callbacks compare curIndex with it.
  flying_ = static_cast<int>(coins.size());
  if (coins.empty()) {
    // A template without coins would otherwise stay on screen for good.
    engine::Log::Warning("UI_CoinTween_Ctrl: no coins under CoinRoot; the effect is removed");
    Close();
    return;
  }
  // One shared copy: every coin's completion may be the one that starts the flight.
  auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
  for (engine::RectTransform* coin : coins) {
    coin->anchoredPosition = start;
    // Each axis is drawn on its own, so the coins scatter over a square: from a start of (0, 0),
    // anywhere from -200 to 200 in x and in y.
    const glm::vec2 burst = start + glm::vec2(engine::Random::Range(-kBurstRadius, kBurstRadius),
                                              engine::Random::Range(-kBurstRadius, kBurstRadius));
    // Linked to this component because the callback captures this and must not run after the
    // effect is gone.
    engine::DOAnchorPos(*coin, burst, engine::Random::Range(kMinFlight, kMaxFlight))
        ->SetLink(this)
        ->OnComplete([this, end, done] {
          ++curIndex;
          // Twenty with the full template; fewer coins still finish the burst.
          if (curIndex == flying_) coinRun(end, *done);
        });
  }
}

void UI_CoinTween_Ctrl::coinRun(glm::vec2 end, std::function<void()> onComplete) {
  auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
  for (engine::RectTransform* coin : Coins()) {
    engine::DOAnchorPos(*coin, end, engine::Random::Range(kMinFlight, kMaxFlight))->SetLink(this)->OnComplete([this, done] {
      // Here count is a flag, not a tally: the first landing finds it other than 20 and runs
      // onComplete, and later landings find 20 and skip it.
      const bool first = count != 20;
      count = 20;
      if (first && *done) (*done)();
    });
  }
}

void UI_CoinTween_Ctrl::Update() {
  if (count != 20 || isClose) return;
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("UI_Coin", false, 1.0f);
  isClose = true;
  // Flights last 0.5 to 1.0 s and start together, so the slowest coin lands at most about 0.5 s
  // after the first, which this delay roughly covers. isClose keeps the sound and the call to one
  // each.
  Invoke("Close", kLingerAfterLanding);
}

void UI_CoinTween_Ctrl::Close() { engine::Destroy(&gameObject()); }
