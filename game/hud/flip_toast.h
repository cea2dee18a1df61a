#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

// Pops its label ("FLIP! +100") over the HUD each time a flip is counted, so the coins a
// trick earns are felt the moment it lands rather than only on the results. It watches the
// game-wide flip counter; a counter that goes back (a new level) is simply followed.
class FlipToast : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  static constexpr float kShowSeconds = 1.2f;
  static constexpr float kPopSeconds = 0.15f;
  static constexpr float kFadeFrom = 0.8f;
  static constexpr float kRise = 60.0f;
  static constexpr float kPopScale = 1.6f;

  // How the popup looks `t` seconds after a flip: scale, alpha and rise.
  struct Look {
    float scale = 1.0f;
    float alpha = 1.0f;
    float rise = 0.0f;
  };
  static Look LookAt(float t);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Show();
  void Hide();

  int seen_ = 0;
  float age_ = -1.0f;  // < 0: not showing
};
