#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class RectTransform;
}

// The coin fly effect: twenty coins burst out of a point, then fly to the coin counter.
// It removes itself half a second after the first coin lands, whatever the others do.
// Made from "Prefabs/UI_CoinTween" by the menus, under their canvas.
//
// Points are anchored positions in the effect's own rect; the coins, the start point and
// the counter icon all sit centred in it.
class UI_CoinTween_Ctrl : public engine::Component {
 public:
  UI_CoinTween_Ctrl();

  static constexpr const char* kTemplatePath = "Prefabs/UI_CoinTween";

  // Parent of the coin images.
  engine::Ref<engine::GameObject> CoinRoot;
  int childCount = 20;
  // Coins that have finished the burst.
  int curIndex = 0;
  // Where the coins land: the coin counter's icon.
  engine::Ref<engine::RectTransform> icon;
  // Where they burst from.
  engine::Ref<engine::RectTransform> Root_Turntable;
  glm::vec2 startPos{0.0f};
  glm::vec2 endPos{0.0f};
  // 20 once a coin has landed.
  int count = 0;
  bool isClose = false;
  // The lucky wheel's panel when the effect plays over it; may stay empty.
  engine::Ref<engine::GameObject> turntablePanel;

  void coinTweenStart(glm::vec2 start, glm::vec2 end, std::function<void()> onComplete = nullptr);
  void coinRun(glm::vec2 end, std::function<void()> onComplete = nullptr);
  // Removes the effect.
  void Close();

  static constexpr float kBurstRadius = 200.0f;
  static constexpr float kMinFlight = 0.5f;
  static constexpr float kMaxFlight = 1.0f;
  static constexpr float kLingerAfterLanding = 0.5f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::vector<engine::RectTransform*> Coins() const;
  // Coins that take part in this run of the effect.
  int flying_ = 0;
};
