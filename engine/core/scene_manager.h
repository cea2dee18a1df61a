#pragma once

#include "engine/core/async_operation.h"
#include "engine/core/scene.h"

#include <string_view>

namespace engine {

/// Static access to the current runtime's scenes, in the engine's usual names.
class SceneManager {
 public:
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  static AsyncOperationPtr LoadSceneAsync(std::string_view name);
  static Scene& GetActiveScene();
};

}  // namespace engine
