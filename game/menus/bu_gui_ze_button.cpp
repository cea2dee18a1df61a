/*
 * Rewrites the hit-test alpha threshold on its object's Image, if any, each frame.
 */
#include "game/menus/bu_gui_ze_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

void BuGuiZeButton::Update() {
  if (engine::Image* image = GetComponent<engine::Image>()) image->alphaHitTestMinimumThreshold = kMinimumHitAlpha;
}
