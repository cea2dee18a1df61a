/*
 * Connects EventSystem components to their runtime's UiService, which answers the queries made
 * here; the component itself holds no pointer state.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_service.h"

namespace engine {

// Uses lookups that can return null at each step, so asking without a runtime or a UiService
// yields null.
EventSystem* EventSystem::current() {
  Runtime* rt = Runtime::CurrentOrNull();
  if (!rt) return nullptr;
  auto* s = rt->FindService<UiService>();
  return s ? s->eventSystem() : nullptr;
}

void EventSystem::OnEnable() { gameObject().runtime().GetService<UiService>().RegisterEventSystem(*this); }

void EventSystem::OnDisable() {
  if (auto* s = gameObject().runtime().FindService<UiService>()) s->UnregisterEventSystem(*this);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  return gameObject().runtime().GetService<UiService>().IsPointerOverGameObject(pointerId);
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPos) const {
  return gameObject().runtime().GetService<UiService>().RaycastAll(screenPos);
}

}  // namespace engine
