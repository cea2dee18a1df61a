#pragma once

#include "engine/core/runtime.h"
#include "engine/render/render_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::testing_ui {

/// A runtime with a 1920×1080 screen and one canvas scaled to it (scale 1), so canvas
/// units and window coordinates differ only by the flipped y axis.
class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    rt = std::make_unique<Runtime>();
    rt->GetService<RenderService>().SetScreenSize({1920, 1080});
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
  }

  /// A rect anchored at the canvas centre; `centre` in canvas units from the middle, y up.
  RectTransform* MakeRect(const char* name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, &(parent ? parent : canvasObject)->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    return rt;
  }

  Button* MakeButton(const char* name, glm::vec2 centre, glm::vec2 size = {200, 100}, GameObject* parent = nullptr) {
    RectTransform* r = MakeRect(name, centre, size, parent);
    r->gameObject().AddComponent<Image>();
    return r->gameObject().AddComponent<Button>();
  }

  /// Window coordinates of a canvas point given from the middle, y up.
  static glm::vec2 Screen(glm::vec2 fromCentre) { return {960.0f + fromCentre.x, 540.0f - fromCentre.y}; }

  void Pointer(PointerEvent::Type type, int id, glm::vec2 windowPos) {
    rt->input().QueuePointer({type, id, windowPos});
  }
  void Frame() { rt->Tick(1.0 / 60.0); }
  UiService& ui() { return rt->GetService<UiService>(); }

  std::unique_ptr<Runtime> rt;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace engine::testing_ui
