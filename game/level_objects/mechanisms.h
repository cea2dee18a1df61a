#pragma once

namespace engine {
class ComponentRegistry;
}

/// Makes every moving mechanism and track piece nameable in level documents: road pieces
/// and their triggers, shuttles, axe rows, turning wheels, carrying platforms, the finish
/// truck, trigger-driven pieces, hiders and the background sun; and registers the checks
/// of the settings they are nothing without, which refuse the level build.
void RegisterMechanismComponents(engine::ComponentRegistry& registry);
