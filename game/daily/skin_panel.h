#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
}

// A simpler offer: one locked bike or rider shown as a picture, granted by
// WatchVideoToGetIt() (whoever shows the video calls it). Pictures 0 to 3 are riders 2 to 5,
// 4 to 7 bikes 2 to 5.
class SkinPanel : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> unlockSkinList;
  std::vector<engine::Ref<engine::GameObject>> showImgArray;

  /// The unlock key of picture `index` ("UnlockCharacter2" … "UnlockBike5"), "" outside 0 to 7.
  static const char* KeyOf(int index);

  // Grants the item of the picture shown: its ownership key, nothing else. With no picture
  // shown (everything owned) it grants nothing. False when nothing was granted.
  bool WatchVideoToGetIt();

 protected:
  void OnEnable() override;
};
