#pragma once

#include "engine/core/asset.h"
#include "engine/core/component.h"

namespace engine {
class ComponentRegistry;
}

// The background a race track brings along (tracks 7 on; the catalogue gives tracks 1-6
// theirs): when the track is created it creates `background` below its own object, so the
// track's ground takes that background's colours like any level's.
class TrackBackground : public engine::Component {
 public:
  engine::TemplatePtr background;

 protected:
  void Awake() override;
};

// Describes `TrackBackground` (field `background`: a background template's resource path).
void RegisterTrackBackgroundComponents(engine::ComponentRegistry& registry);
