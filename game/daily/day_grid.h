#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

// One day cell of the sign-in calendar. Every frame it shows what the store says of its
// day: claimed (dimmed, with the check mark), the day reached (open), a day passed
// unclaimed (dimmed), or still to come (locked).
class DayGrid : public engine::Component {
 public:
  int dayNum = 1;
  engine::Ref<engine::GameObject> mask;
  engine::Ref<engine::GameObject> GouHao;
  engine::Ref<engine::GameObject> Lock;

 protected:
  void Update() override;
};
