/*
 * Forwards scene loading and the active-scene lookup to the current Runtime, fetched on each call;
 * no scene state is kept here.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/runtime.h"

namespace engine {

bool SceneManager::LoadScene(std::string_view name) { return Runtime::Current().LoadScene(name); }
bool SceneManager::LoadScene(int buildIndex) { return Runtime::Current().LoadScene(buildIndex); }
AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name) { return Runtime::Current().LoadSceneAsync(name); }
Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }

}  // namespace engine
