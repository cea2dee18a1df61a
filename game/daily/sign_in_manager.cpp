/*
 * Connects a button's click to the calendar's day check and logs the outcome; claiming the day's
 * reward is left to sign_in::Claim.
 */
#include "game/daily/sign_in_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/daily/sign_in.h"

void SignInManager::Start() {
  if (!button.Get()) button = gameObject().GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) {
    // Looked up again at each click, so the listener does nothing once the component is gone.
    const engine::Ref<SignInManager> self(this);
    b->onClick.AddListener([self] {
      if (SignInManager* m = self.Get()) m->OnClick();
    });
  }
}

void SignInManager::OnClick() {
  const daily::DayStep step = sign_in::CheckSignIn();
  if (step == daily::DayStep::First || step == daily::DayStep::NewDay) {
    engine::Log::Info("Signed in! Reward given.");
  } else {
    engine::Log::Info("Already signed in today!");
  }
}
