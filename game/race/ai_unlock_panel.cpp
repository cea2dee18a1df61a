/*
 * Decides each time the screen is enabled whether the races are open. While they are locked it
 * shows the progress and the locked animation; once open it saves the unlock, plays the sound and
 * animation, and schedules the match screen by method name. Close drops that scheduled step, and
 * ShowMatchPanel completes it by hiding this screen. The rewarded video is a separate path that
 * reports its outcome through two message objects.
 */
#include "game/race/ai_unlock_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/trace.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/texts/text_keys.h"
#include "game/texts/texts.h"

#include <algorithm>

namespace {
using GVM = GlobalValuesManager;

void Show(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}
}  // namespace

// Invoke and CancelInvoke refer to the method by this string, so it must stay the same in OnEnable
// and Close.
AIUnlockPanel::AIUnlockPanel() { RegisterMethod("ShowMatchPanel", [this] { ShowMatchPanel(); }); }

void AIUnlockPanel::OnEnable() {
  // An unlockLevel of 26 means 25 levels passed, which is where the races open. Past that the text
  // keeps the true count ("30/25"), while the slider is capped at 25.
  const int passed = GVM::unlockLevel - 1;
  if (engine::Text* t = unlockLevelTxt.Get()) t->text = std::to_string(passed) + "/" + std::to_string(kLevelsToUnlock);
  if (engine::Slider* s = unlockLevelSlider.Get()) s->SetValue(static_cast<float>(std::min(passed, kLevelsToUnlock)));
  const bool open = Opens(GVM::unlockLevel);
  engine::Trace::Event("race_lock", {{"passed", passed}, {"open", open}});
  if (!open) {
    Show(lockedAnim, true);
    Show(unlockAnim, false);
    return;
  }
  engine::PlayerPrefs::SetInt("UnlockAiMatch", 1);
  Show(Mask, true);
  Show(lockedAnim, false);
  Show(unlockAnim, true);
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("SFX_Unlock");
  Invoke("ShowMatchPanel", kMatchDelay);
}

void AIUnlockPanel::Close() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  // Drops the pending call, so leaving within the two seconds does not lead on to the match
  // screen.
  CancelInvoke("ShowMatchPanel");
  gameObject().SetActive(false);
}

void AIUnlockPanel::ShowMatchPanel() {
  Show(matchPanel, true);
  gameObject().SetActive(false);
}

void AIUnlockPanel::WatchVideoToUnlockAiMatch() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  // The video can end after this screen is gone, so the callbacks hold a Ref and check it instead
  // of capturing `this`.
  const engine::Ref<AIUnlockPanel> self(this);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [self] {
        GVM::rewardStr = Texts::Get(text_keys::kUnlockVideoSuccess);
        if (AIUnlockPanel* p = self.Get()) Show(p->watchVideoSuccessMsg, true);
        engine::Log::Info("激励视频播放成功");
      },
      [self](const std::string&) {
        if (AIUnlockPanel* p = self.Get()) Show(p->watchVideoFailMsg, true);
        engine::Log::Info("激励视频播放失败");
      }));
}
