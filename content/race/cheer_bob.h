#pragma once

#include "engine/core/component.h"

// Hops a rider of a result screen's line-up while its animator plays a cheer
// ("A_C_Cheer_<place>"): the winner highest and quickest, the last place barely.
class CheerBob : public engine::Component {
 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  float rest_ = 0.0f;
  float t_ = 0.0f;
};
