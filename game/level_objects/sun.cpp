/*
 * Slides the sun's local x as the bike travels, and separately switches a sun object on when the
 * player enters a trigger. SunMove finds the bike once in Start, and without one its Update does
 * nothing.
 */
#include "game/level_objects/sun.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "game/level_objects/level_object_lookup.h"

void SunMove::Start() {
  if (bikeTR) return;
  if (engine::GameObject* bike = level_objects::FindPlayerBikeObject()) bikeTR = &bike->transform();
}

void SunMove::Update() {
  if (!bikeTR) return;
  const double x = bikeTR->position().x;
  if (x < kFromX) return;
  targetX = x;
  // Computed from the bike's position instead of added up per frame, so the frame rate does not
  // matter and riding back retraces the path. With speed 0.5 and the bike at 100 it gives -1562 -
  // 50 = -1612.
  newX = kOrigin - x * static_cast<double>(speed);
  glm::vec3 p = transform().localPosition();
  p.x = static_cast<float>(newX);
  transform().SetLocalPosition(p);
}

void SunSpawnPoint::ShowSun() {
  if (engine::GameObject* sun = Sun.Get(); sun && !sun->activeSelf()) sun->SetActive(true);
}

void SunSpawnPoint::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().layer() == engine::Layers::Player) ShowSun();
}

void RegisterSunComponents(engine::ComponentRegistry& registry) {
  registry.Register<SunMove>("SunMove").Field("speed", &SunMove::speed, 0.0f).Field("bikeTR", &SunMove::bikeTR);
  registry.Register<SunSpawnPoint>("SunSpawnPoint").Field("Sun", &SunSpawnPoint::Sun);
  registry.Register<EmptyObj>("EmptyObj")
      .Field("radius", &EmptyObj::radius, 0.5f)
      .Field("color", &EmptyObj::color, glm::vec4(1.0f, 0.92f, 0.016f, 1.0f));
}
