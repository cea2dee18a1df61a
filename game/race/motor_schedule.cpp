#include "game/race/motor_schedule.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/results/finish.h"
#include "game/state/global_values_manager.h"

#include <glm/geometric.hpp>

MotorSchedule::MotorSchedule() {
  RegisterMethod("Begin", [this] { Begin(); });
  RegisterMethod("Refresh", [this] { Refresh(); });
}

float MotorSchedule::MarkerX(float x, float distance) {
  // A finish on the start line leaves no way to share out; the marker waits at the start.
  if (!(distance > 0.0f)) return kBarOffset;
  return x / distance * kBarLength + kBarOffset;
}

void MotorSchedule::Start() {
  if (!GlobalValuesManager::isBattle) return;
  rectTrans = GetComponent<engine::RectTransform>();
  if (engine::RectTransform* r = rectTrans.Get()) pos = r->anchoredPosition;
  // The riders and the line belong to the track, which is built before the race's UI.
  if (engine::GameObject* bike = engine::GameObject::Find(bikeName + "/Bike", true)) bikeTrans = bike;
  if (Finish* line = Finish::instance.Get()) finishTrans = &line->gameObject();
  if (engine::GameObject* b = bikeTrans.Get(); b && finishTrans) {
    const glm::vec3 from = b->transform().position();
    const glm::vec3 to = finishTrans->transform().position();
    endDistance = glm::distance(glm::vec2(from), glm::vec2(to));
  }
  Invoke("Begin", kPeriod);
}

void MotorSchedule::Begin() { InvokeRepeating("Refresh", 0.0f, kPeriod); }

void MotorSchedule::Refresh() {
  engine::GameObject* bike = bikeTrans.Get();
  engine::GameObject* line = finishTrans.Get();
  engine::RectTransform* marker = rectTrans.Get();
  if (!bike || !line || !marker) return;
  const float x = bike->transform().position().x;
  if (x > line->transform().position().x) {
    CancelInvoke("Refresh");
    return;
  }
  marker->anchoredPosition = {MarkerX(x, endDistance), pos.y};
}
