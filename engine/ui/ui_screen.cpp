/*
 * Finds the middle of a UI object's rect in window coordinates and hands that lookup to the input
 * script player, which calls it with the object to aim at.
 */
#include "engine/ui/ui_screen.h"

#include "engine/core/game_object.h"
#include "engine/platform/input_script_player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

std::optional<glm::vec2> UiScreenCentre(GameObject& go) {
  if (!go.IsAlive() || !go.activeInHierarchy()) return std::nullopt;
  const RectTransform* rt = go.GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  const Canvas* canvas = rt->rootCanvas();
  if (!canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
  const auto corners = rt->worldCorners();
  // Averaging two opposite corners gives the centre even when the rect is rotated.
  return (corners[0] + corners[2]) * 0.5f;
}

void InstallUiScriptLocator() { InputScriptPlayer::SetLocator([](GameObject& go) { return UiScreenCentre(go); }); }

}  // namespace engine
