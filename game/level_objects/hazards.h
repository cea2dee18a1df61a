#pragma once

namespace engine {
class ComponentRegistry;
}

/// Makes every hazard nameable in level documents: saw blades and their paths, spiked
/// balls, gears, barrels, falling blocks, stone columns and boulders, rotating parts.
void RegisterHazardComponents(engine::ComponentRegistry& registry);
