/*
 * Lists the inputs of each action and rebinds one at a time. A row click starts a capture in
 * Controls, Update polls it every frame, and Take binds what was caught and writes the answer into
 * the message line. listening_ holds the action being captured and has to be set or cleared before
 * ShowRows, which reads it to choose between the prompt and the list. Paths that drop a capture in
 * progress cancel it in Controls as well.
 */
#include "game/menus/controls_panel.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_navigation.h"
#include "game/audio/music_manager.h"
#include "game/controls/binding_text.h"
#include "game/controls/controls.h"
#include "game/texts/localized_text.h"
#include "game/texts/texts.h"

namespace {

std::string ActionName(Action a) { return Texts::Get(InfoOf(a).textKey); }

void Click() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
}

}  // namespace

void ControlsPanel::OnEnable() {
  closing_ = false;
  listening_.reset();
  focusFirstRow_ = true;
  OpenPanel();
  ShowRows();
  if (LocalizedText* m = message.Get()) m->Set("controls.hint");
}

void ControlsPanel::OnDisable() {
  // A page that goes away mid-capture must not leave the menus deaf.
  if (listening_) Controls::CancelCapture();
  listening_.reset();
}

void ControlsPanel::ShowRows() {
  for (const Row& row : rows) {
    LocalizedText* inputs = row.inputs.Get();
    if (!inputs) continue;
    // An empty listening_ equals no action, so outside a capture every row shows its list.
    if (listening_ == row.action) {
      inputs->Set("controls.press", {ActionName(row.action)});
      continue;
    }
    std::string list;
    for (const Binding& b : Controls::bindings().Of(row.action)) {
      if (!list.empty()) list += "  ·  ";
      list += ShownName(b);
    }
    if (list.empty()) list = Texts::Get("input.none");
    inputs->Set("controls.input_list", {list});
  }
}

void ControlsPanel::RowClick(Action action) {
  if (listening_ || closing_) return;
  Click();
  listening_ = action;
  Controls::BeginCapture(action);
  if (LocalizedText* m = message.Get()) m->Set("controls.press", {ActionName(action)});
  ShowRows();
}

void ControlsPanel::Update() {
  // The page opens over the button that opened it, and the focus would stay on whatever row
  // lands in that place; the list starts at its first action instead, once it is there.
  if (focusFirstRow_ && !rows.empty()) {
    engine::UiNavigation* nav = engine::UiNavigation::current();
    engine::Button* first = rows.front().button.Get();
    // With no navigation or no first button the attempt is dropped; a button merely not reachable
    // yet is tried again next frame.
    if (!nav || !first) {
      focusFirstRow_ = false;
    } else if (nav->IsReachable(*first)) {
      nav->Select(first);
      focusFirstRow_ = false;
    }
  }
  if (!listening_) return;
  if (std::optional<Binding> caught = Controls::PollCapture()) {
    // The action is passed by value, so it survives Take clearing listening_.
    Take(*listening_, *caught);
  } else if (!Controls::capturing()) {
    // Someone else ended the capture.
    listening_.reset();
    ShowRows();
  }
}

void ControlsPanel::Take(Action action, const Binding& caught) {
  listening_.reset();
  // The same device's first input makes way, so one press rebinds rather than piles up.
  std::optional<Binding> replacing;
  // With keys A and B and one pad input bound, catching key C replaces A and leaves B and the pad
  // input alone; with no input of that device, replacing stays empty and the catch is added.
  for (const Binding& b : Controls::bindings().Of(action)) {
    if (b.onPad() == caught.onPad()) {
      replacing = b;
      break;
    }
  }
  const BindResult r = Controls::Bind(action, caught, replacing);
  if (LocalizedText* m = message.Get()) {
    if (r.ok()) {
      m->Set("controls.bound", {ActionName(action), ShownName(caught)});
    } else if (r.refusal == BindRefusal::Clash) {
      m->Set(std::string(r.messageKey()), {ActionName(r.clashesWith)});
    } else {
      m->Set(std::string(r.messageKey()));
    }
  }
  engine::Log::Infof("Controls page: {} -> {}: {}", InfoOf(action).id, BindingName(caught),
                     r.ok() ? std::string("bound") : std::string(r.messageKey()));
  ShowRows();
}

void ControlsPanel::ResetClick() {
  if (closing_) return;
  Click();
  if (listening_) Controls::CancelCapture();
  listening_.reset();
  Controls::ResetToDefaults();
  if (LocalizedText* m = message.Get()) m->Set("controls.hint");
  ShowRows();
}

void ControlsPanel::OnCancel() {
  if (!closing_ && !listening_) Close();
}

void ControlsPanel::Close() {
  if (listening_) Controls::CancelCapture();
  listening_.reset();
  // Stays set until the next OnEnable, so clicks and Back do nothing while the panel closes.
  closing_ = true;
  Click();
  // The callback may run after the page is destroyed, so it holds a Ref to look up rather than a
  // raw pointer.
  engine::Ref<engine::GameObject> self(&gameObject());
  ClosePanel([self] {
    if (engine::GameObject* go = self.Get()) go->SetActive(false);
  });
}
