#pragma once

#include "engine/core/game_object.h"

#include <vector>

namespace engine {

/// Components of `go` (enabled, active) implementing handler interface H.
template <class H>
std::vector<H*> EventHandlersOn(GameObject* go) {
  std::vector<H*> out;
  if (!go || !go->IsAlive() || !go->activeInHierarchy()) return out;
  for (const auto& c : go->components()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
  }
  return out;
}

/// Sends an event to every H on `go`; true when there was one.
template <class H, class Fn>
bool ExecuteEvent(GameObject* go, Fn&& fn) {
  const auto handlers = EventHandlersOn<H>(go);
  for (H* h : handlers) fn(*h);
  return !handlers.empty();
}

/// The nearest object from `go` upwards with an H; null when none.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* o = go; o; o = o->parentObject()) {
    if (!EventHandlersOn<H>(o).empty()) return o;
  }
  return nullptr;
}

/// Sends an event to the nearest object upwards that handles it; returns that object.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) ExecuteEvent<H>(target, fn);
  return target;
}

}  // namespace engine
