/*
 * Keeps UI in step with the language flag by polling it each frame. Both components remember the
 * value they last applied and act again only when it differs, so an unchanged language costs one
 * comparison; the skeletal one also reapplies whenever it is enabled.
 */
#include "game/menus/language_localization.h"

#include "engine/core/game_object.h"
#include "engine/ui/skeleton_graphic.h"
#include "game/state/global_values_manager.h"

#include <string>

void LanguageLocalization::Start() { Apply(); }

void LanguageLocalization::Update() {
  if (shownEnglish_ != GlobalValuesManager::isEnglish) Apply();
}

void LanguageLocalization::Apply() {
  const bool english = GlobalValuesManager::isEnglish;
  shownEnglish_ = english;
  for (const auto& o : CNobjs) {
    if (engine::GameObject* go = o.Get()) go->SetActive(!english);
  }
  for (const auto& o : ENobjs) {
    if (engine::GameObject* go = o.Get()) go->SetActive(english);
  }
}

void SkeletonLanguageLocalization::OnEnable() { Apply(); }

void SkeletonLanguageLocalization::Update() {
  if (shownEnglish_ != GlobalValuesManager::isEnglish) Apply();
}

void SkeletonLanguageLocalization::Apply() {
  shownEnglish_ = GlobalValuesManager::isEnglish;
  auto* skeleton = GetComponent<engine::SkeletonGraphic>();
  if (!skeleton) return;
  skeleton->SetSkin(shownEnglish_ ? kEnglishSkin : kChineseSkin);
  // Re-initialised: what plays on the first track starts over in the new skin.
  if (engine::TrackEntry* current = skeleton->GetCurrent(0)) {
    // Copied out before SetAnimation replaces what plays on the track, as the entry may not
    // outlive that call.
    const std::string name = current->animationName;
    const bool loop = current->loop;
    skeleton->SetAnimation(0, name, loop);
  }
}
