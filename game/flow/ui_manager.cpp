#include "game/flow/ui_manager.h"

#include "engine/core/runtime.h"
#include "engine/platform/trace.h"
#include "game/flow/caidai.h"
#include "game/camera/camera2d_new.h"
#include "game/state/global_values_manager.h"
#include "game/state/tarn_tools.h"

void UIManager::Start() {
  if (engine::GameObject* cam = engine::GameObject::Find("Main Camera")) camera2DNew = cam->GetComponent<Camera2DNew>();
  // The banner waits switched off until the finish line, so the search takes inactive
  // objects too.
  if (Caidai* banner = engine::FindObjectOfType<Caidai>(/*includeInactive=*/true)) CaidaiPanel = &banner->gameObject();
  // In races the start panels bring the HUD in themselves.
  if (!GlobalValuesManager::isBattle) {
    if (engine::GameObject* hud = inputPanel.Get()) hud->SetActive(true);
  }
}

void UIManager::PlayerDie() {
  engine::Trace::Event("player_die");
  if (engine::GameObject* hud = inputPanel.Get()) hud->SetActive(false);
  if (Camera2DNew* cam = camera2DNew.Get()) cam->ChangeCamera(0.0f, 2.0f, 2.0f);
  // Tied to this component: a scene that unloads in the meantime drops the call.
  TarnTools::DelayTo(
      [this] {
        if (engine::GameObject* panel = RevivePanel.Get()) {
          panel->SetActive(true);
          engine::Trace::Event("revive_offered");
        }
      },
      kReviveDelay, this);
}
