#include "content/riders/bike_content.h"

#include "content/riders/bike_sandbox.h"
#include "engine/platform/component_registry.h"
#include "game/riding/bike_components.h"
#include "game/riding/bike_config.h"

namespace content::riders {

void RegisterBikeContent() {
  // The component registry outlives Resources::Reset; describe the types only once.
  static const bool described = [] {
    RegisterBikeComponents(engine::ComponentRegistry::Global());
    return true;
  }();
  (void)described;
  BikeConfig::RegisterResourceLoader();
  RegisterBikeSandbox();
}

}  // namespace content::riders
