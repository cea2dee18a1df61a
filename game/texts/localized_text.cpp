/*
 * Fills a label from the text tables and refills it when they or the language change. Refresh
 * records the language and revision it drew with, and Update compares them with the current ones
 * each frame.
 */
#include "game/texts/localized_text.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/state/global_values_manager.h"
#include "game/texts/texts.h"

void LocalizedText::Awake() { text_ = GetComponent<engine::Text>(); }

void LocalizedText::OnEnable() { Refresh(); }

void LocalizedText::Update() {
  if (shownEnglish_ != GlobalValuesManager::isEnglish || shownRevision_ != Texts::Revision()) Refresh();
}

void LocalizedText::Set(std::string newKey, std::vector<std::string> newArgs) {
  key = std::move(newKey);
  args = std::move(newArgs);
  Refresh();
}

void LocalizedText::Refresh() {
  // Looked up again because Set can run before Awake has found the Text.
  if (!text_) text_ = GetComponent<engine::Text>();
  engine::Text* t = text_.Get();
  if (!t || key.empty()) return;
  t->text = Texts::FormatArgs(key, args);
  shownEnglish_ = GlobalValuesManager::isEnglish;
  shownRevision_ = Texts::Revision();
}

LocalizedText& Localize(engine::Text& text, std::string key, std::vector<std::string> args) {
  LocalizedText* l = text.gameObject().GetComponent<LocalizedText>();
  // A new component has an empty key, so Refresh leaves the label alone until Set.
  if (!l) l = text.gameObject().AddComponent<LocalizedText>();
  l->Set(std::move(key), std::move(args));
  return *l;
}
