#include "content/roots/level_roots.h"

#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "engine/ui/canvas.h"
#include "game/state/level_config.h"

namespace content {
namespace {

void BuildCanvasRoot(engine::GameObject& root) {
  engine::GameObject* canvasObject = engine::GameObject::Create("Canvas", &root.transform());
  canvasObject->SetLayer(5);  // UI
  canvasObject->AddComponent<engine::Canvas>();
  // Laid out for a landscape phone; other screens scale between width and height.
  auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920.0f, 1080.0f};
  scaler->matchWidthOrHeight = 0.5f;
}

}  // namespace

void RegisterLevelRoots() {
  engine::Resources::RegisterTemplate(LevelConfig::LEVEL_ROOT_PATH, BuildCanvasRoot);
  engine::Resources::RegisterTemplate(LevelConfig::PVE_ROOT_PATH, BuildCanvasRoot);
}

}  // namespace content
