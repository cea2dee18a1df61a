/*
 * Creates the configured background template under the track's own transform as the component
 * wakes; an unset template creates nothing.
 */
#include "game/race/track_background.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/component_registry.h"

void TrackBackground::Awake() {
  if (background) engine::Instantiate(*background, &transform());
}

void RegisterTrackBackgroundComponents(engine::ComponentRegistry& registry) {
  registry.Register<TrackBackground>("TrackBackground").Field("background", &TrackBackground::background);
}
