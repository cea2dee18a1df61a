#pragma once

#include "engine/core/component.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

#include <cstdint>
#include <functional>
#include <map>

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
}

// The screen edge a panel comes in from or leaves toward.
enum class AniDir : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3, Middle = 4 };

// Base of every panel that slides: it comes in from one screen edge to the centre and
// leaves toward another. The slides run on the unscaled clock, so the pause panel moves
// while the game is frozen.
//
// Positions are anchored positions of the panel's own rect. They keep 500 units of margin
// past the screen edge so a panel with a shadow or a bounce is fully out of sight.
class PanelUILayer : public engine::Component {
 public:
  PanelUILayer();

  float duration = 0.2f;
  AniDir enter = AniDir::Up;
  AniDir exit = AniDir::Down;
  engine::Ease easeIn = engine::Ease::InSine;
  engine::Ease easeOut = engine::Ease::OutSine;
  glm::vec2 startPos{0.0f};
  glm::vec2 targetPos{0.0f};
  glm::vec2 endPos{0.0f};
  std::map<AniDir, glm::vec2> AniDirDic;

  // Takes the positions of `enter`, the centre and `exit`, and parks the panel at the
  // first. Runs on the panel's creation; call again after changing the directions.
  void Init();
  void OpenPanel();
  void OpenPanel(std::function<void()> callback);
  void ClosePanel(std::function<void()> callback);
  void ClosePanel();
  glm::vec2 GetStartPos() const { return startPos; }

  // The edge positions for a screen of `screen` units.
  static std::map<AniDir, glm::vec2> PositionsFor(glm::vec2 screen);

 protected:
  void Awake() override;

  engine::RectTransform* panelRect() const;

 private:
  engine::TweenPtr Slide(glm::vec2 to, engine::Ease ease, std::function<void()> callback);
};
