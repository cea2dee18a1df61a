/*
 * Registers a renderer with the runtime's RenderService when it is enabled and withdraws it when
 * disabled, tolerating a missing service then.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_service.h"

namespace engine {

void Renderer::OnEnable() { gameObject().runtime().GetService<RenderService>().RegisterRenderer(*this); }

void Renderer::OnDisable() {
  if (auto* s = gameObject().runtime().FindService<RenderService>()) s->UnregisterRenderer(*this);
}

}  // namespace engine
