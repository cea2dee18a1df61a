#pragma once

namespace engine {
class Runtime;
}

/// Registers "DemoUI": every UI widget, English and Chinese text, a particle fountain and a
/// three-layer parallax landscape under a slowly panning camera.
void RegisterUiDemoScene(engine::Runtime& rt);
