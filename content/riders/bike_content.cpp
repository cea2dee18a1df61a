#include "content/riders/bike_content.h"

#include "content/riders/bike_sandbox.h"
#include "engine/platform/component_registry.h"
#include "game/riding/bike_components.h"
#include "game/riding/bike_config.h"

namespace content::riders {

void EnsureBikeContent() {
  BikeConfig::RegisterResourceLoader();
  // The component registry outlives Resources::Reset; describe the types only once.
  static const bool described = [] {
    RegisterBikeComponents(engine::ComponentRegistry::Global());
    return true;
  }();
  (void)described;
}

void RegisterBikeContent() {
  EnsureBikeContent();
  RegisterBikeSandbox();
}

}  // namespace content::riders
