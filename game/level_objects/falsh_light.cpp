/*
 * Blinks an image by fading its alpha up and down for as long as it exists. Start launches
 * FadeInOut, which runs one FadeImage after another with a hold at full brightness.
 */
#include "game/level_objects/falsh_light.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/component_registry.h"
#include "engine/ui/image.h"

void FalshLight1::Start() {
  engine::GameObject* light = LightGO.Get();
  if (!light) return;
  if (auto* image = light->GetComponent<engine::Image>()) StartCoroutine(FadeInOut(image));
}

engine::Routine FalshLight1::FadeInOut(engine::Ref<engine::Image> image) {
  while (image) {
    engine::Routine in = FadeImage(image, 0.0f, 1.0f, kFade);
    co_await in;
    co_await engine::WaitForSeconds{kHold};
    engine::Routine out = FadeImage(image, 1.0f, 0.0f, kFade);
    co_await out;
  }
}

// Takes the image as a reference checked anew each frame, since it may be destroyed between two
// frames.
engine::Routine FalshLight1::FadeImage(engine::Ref<engine::Image> image, float startAlpha, float endAlpha,
                                       float duration) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    if (engine::Image* img = image.Get()) {
      // Fading from 1 to 0 over 1 s gives 0.75 at 0.25 s; the cap stops a long frame from
      // overshooting.
      img->color.a = startAlpha + (endAlpha - startAlpha) * std::min(elapsed / duration, 1.0f);
    }
    co_await engine::NextFrame{};
  }
  // Also covers a duration of zero, where the loop never runs.
  if (engine::Image* img = image.Get()) img->color.a = endAlpha;
}

void RegisterFalshLightComponents(engine::ComponentRegistry& registry) {
  registry.Register<FalshLight1>("FalshLight1").Field("LightGO", &FalshLight1::LightGO);
}
