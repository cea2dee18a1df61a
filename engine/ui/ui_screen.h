#pragma once

#include <glm/vec2.hpp>

#include <optional>

namespace engine {

class GameObject;

/// Window-coordinate centre of a UI object's rect; nullopt when the object is inactive,
/// has no RectTransform or is not under an enabled canvas.
std::optional<glm::vec2> UiScreenCentre(GameObject& go);

/// Lets input scripts tap UI objects by path ("tap Canvas/MainPanel/PlayBtn").
/// Idempotent; the UI service installs it when it starts.
void InstallUiScriptLocator();

}  // namespace engine
