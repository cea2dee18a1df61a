#pragma once

namespace engine {
class ComponentRegistry;
}

/// Makes every hazard nameable in level documents: saw blades and their paths, spiked
/// balls, gears, barrels, falling blocks, stone columns and boulders, rotating parts; and
/// registers the checks of the references a hazard is nothing without, which refuse the
/// level build.
void RegisterHazardComponents(engine::ComponentRegistry& registry);
