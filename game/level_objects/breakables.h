#pragma once

namespace engine {
class ComponentRegistry;
}

/// Makes the props that break, tumble or sound nameable in level documents: wood piles,
/// wooden and beer barrels, plank bridges, the impact-sound and cheer triggers and the
/// blinking panel light; and registers the checks that refuse a level whose prop could
/// never act.
void RegisterBreakableComponents(engine::ComponentRegistry& registry);
