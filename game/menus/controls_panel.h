#pragma once

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "game/controls/action.h"
#include "game/controls/binding.h"
#include "game/menus/panel_ui_layer.h"

namespace engine {
class Button;
}
class LocalizedText;

// The controls page, opened from the settings: every action with the inputs bound to it.
// Tapping (or confirming) a row listens for the next key or pad input: a key replaces the
// action's first key, a pad input its first pad input (or joins them when it has none), so
// the keyboard and the pad each keep working. A refused input changes nothing and the
// message line says why in the player's language; "reset" brings every default back.
// Back closes the page (not while it listens: then Back is what is being captured).
class ControlsPanel : public PanelUILayer, public engine::ICancelHandler {
 public:
  struct Row {
    Action action = Action::Count;
    engine::Ref<engine::Button> button;
    engine::Ref<LocalizedText> inputs;
  };
  std::vector<Row> rows;
  // The line under the rows: the hint, the prompt while listening, the last answer.
  engine::Ref<LocalizedText> message;

  void RowClick(Action action);
  void ResetClick();
  void Close();
  void OnCancel() override;
  // Every row's inputs as bound now.
  void ShowRows();
  // The action listened for, if any.
  std::optional<Action> listeningFor() const { return listening_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Take(Action action, const Binding& caught);

  std::optional<Action> listening_;
  bool closing_ = false;
  bool focusFirstRow_ = false;
};
