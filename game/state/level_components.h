#pragma once

#include "engine/platform/component_registry.h"

/// Makes the level building blocks nameable in template documents: terrain and theme, the
/// physics bodies and colliders, and the project's layer names. Later component types add
/// their own registrations next to their classes.
void RegisterLevelComponents(engine::ComponentRegistry& registry);
