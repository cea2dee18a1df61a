/*
 * Turns the scripted input option into a player, with `ok` telling a failed load apart from no
 * script at all, since both return null.
 */
#include "app/runners.h"

#include "engine/core/log.h"
#include "engine/platform/input_script_player.h"

namespace app {

std::unique_ptr<engine::InputScriptPlayer> LoadScriptedInput(const AppOptions& options, bool& ok) {
  ok = true;
  if (options.inputScript.empty()) return nullptr;
  engine::InputScriptResult script = engine::LoadInputScript(options.inputScript);
  if (!script.ok) {
    engine::Log::Error(script.error);
    ok = false;
    return nullptr;
  }
  return std::make_unique<engine::InputScriptPlayer>(std::move(script.events));
}

}  // namespace app
