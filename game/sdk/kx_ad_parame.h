#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/sdk/kx_types.h"

namespace engine {
class Transform;
}

// Where an ad or widget goes. Margins below 0 are unset; the screen size is taken when the
// record is made, because the native host lays out against the size the request was for.
class KxAdParame {
 public:
  KxAdParame();
  explicit KxAdParame(int location, bool isTimeRefresh = false);
  explicit KxAdParame(engine::Transform* parent, float left = -1, float top = 1, float right = 1, float bottom = -1,
                      float scale = 1);

  int location = 0;
  bool isTimeRefresh = false;
  // Held weakly: a refresh timer may outlive the panel it placed the widget on.
  engine::Ref<engine::GameObject> parent;
  float left = -1;
  float top = -1;
  float right = -1;
  float bottom = -1;
  float scale = 1;
  int winSizeWidth = 0;
  int winSizeHeight = 0;

  engine::Transform* parentTransform() const;
  void SetParent(engine::Transform* t);

  // The log line form.
  std::string ToString() const;
  // The form the native host reads.
  KxJson ToJson() const;
};
