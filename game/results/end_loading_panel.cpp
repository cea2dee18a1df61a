/*
 * Plays the progress screen between a finished level and its results. Start sets the picture, the
 * percentage and the bar for the current level, then CountJump animates them, holds for a while
 * and calls Done. Each block of ten levels fills one run from 0 to 100 percent, and a level
 * divisible by ten also shows the unlock tip. The skip button reaches Done too, so done_ decides
 * which of the two opens the results.
 */
#include "game/results/end_loading_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/platform/trace.h"
#include "engine/render/color.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/music_manager.h"
#include "game/state/global_values_manager.h"

#include <algorithm>
#include <string>

namespace {

MusicManager* Sound() { return MusicManager::instance.Get(); }

// Reads the digits before any suffix, so "40%" gives 40; text without a leading number, or one too
// large for an int, gives 0.
int LeadingNumber(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}

constexpr glm::vec2 kTipFrom{-50.0f, -800.0f};
constexpr glm::vec2 kTipTo{-50.0f, 50.0f};
constexpr glm::vec2 kTipParked{-450.0f, 500.0f};
constexpr engine::Color kTipTextColour{254.0f / 255.0f, 214.0f / 255.0f, 20.0f / 255.0f, 1.0f};

}  // namespace

EndLoadingPanel::EndLoadingPanel() {
  enter = AniDir::Up;
  exit = AniDir::Up;
}

// Level 7 starts at 60 percent with a bar target of 0.3; level 10 starts at 90 with a target of 0.
// With four pictures, level 7 takes picture 0, level 15 the last one (3), level 25 picture 2, and
// level 50 is clamped from 5 to 3.
EndLoadingPanel::Progress EndLoadingPanel::ProgressFor(int level, int imageCount) {
  Progress p;
  p.image = level / 10;
  if (level >= 0 && level <= 10) p.image = 0;
  if (level >= 11 && level <= 20) p.image = imageCount - 1;
  // A short picture list shows its last picture rather than none.
  p.image = std::clamp(p.image, 0, std::max(0, imageCount - 1));
  p.startPercent = ((level - 1) % 10) * 10;
  p.fill = level % 10 == 0 ? 0.0f : (100.0f - 10.0f * static_cast<float>(level % 10)) / 100.0f;
  return p;
}

void EndLoadingPanel::playClickMusic() {
  if (MusicManager* m = Sound()) m->PlayClickSound();
}

void EndLoadingPanel::OnEnable() { OpenPanel(); }

void EndLoadingPanel::Start() {
  const int level = GlobalValuesManager::currentLevel;
  playClickMusic();
  const Progress p = ProgressFor(level, static_cast<int>(images.size()));
  if (engine::Image* img = loadImg.Get(); img && !images.empty()) img->sprite = images[static_cast<std::size_t>(p.image)];
  if (engine::Image* bar = loadingbar.Get()) bar->fillAmount = 1.0f;
  if (engine::Text* t = counttxt.Get()) t->text = std::to_string(p.startPercent);
  fillNum = p.fill;
  // Stays locked until CountJump has finished the count, so only the hold after it can be skipped.
  if (engine::Button* b = skip.Get()) b->interactable = false;
  engine::Trace::Event("progress_screen", {{"level", level}, {"from", p.startPercent}, {"fill", fillNum}});
  StartCoroutine(CountJump());
}

engine::Routine EndLoadingPanel::CountJump() {
  const int level = GlobalValuesManager::currentLevel;
  if (MusicManager* m = Sound()) m->PlaySound("SFX_Count");
  if (engine::Text* text = counttxt.Get()) {
    const engine::Ref<engine::Text> t(text);
    // The label itself holds the running value: the setter writes "63%" and the getter parses 63
    // back. The target is the starting number plus 10, one level's share.
    engine::Tweens::To(
        [t]() -> int { return t ? LeadingNumber(t->text) : 0; },
        [t](int v) {
          if (engine::Text* x = t.Get()) x->text = std::to_string(v) + "%";
        },
        LeadingNumber(text->text) + 10, kCountSeconds, text);
  }
  if (engine::Image* bar = loadingbar.Get()) engine::DOFillAmount(*bar, fillNum, kCountSeconds);
  engine::WaitForSeconds counting{kCountSeconds};
  co_await counting;

  if (engine::Button* b = skip.Get()) b->interactable = true;
  if (level % 10 != 0) {
    if (engine::GameObject* tip = unlockSucce.Get()) tip->SetActive(false);
    engine::WaitForSeconds hold{kHoldSeconds};
    co_await hold;
    if (engine::Text* t = counttxt.Get()) t->gameObject().SetActive(true);
  } else {
    if (engine::Text* t = counttxt.Get()) t->gameObject().SetActive(false);
    ShowTip();
    engine::WaitForSeconds hold{kTipHoldSeconds};
    co_await hold;
  }
  Done();
}

void EndLoadingPanel::Skip() {
  playClickMusic();
  Done();
}

void EndLoadingPanel::Done() {
  // The skip button and the end of the count may both get here; the results open once.
  if (done_) return;
  // Set before anything else, so a later call returns at once. Stopping the coroutines also ends a
  // hold still waiting when the player skips.
  done_ = true;
  StopAllCoroutines();
  ClosePanel();
  if (engine::GameObject* results = WinPanel.Get()) results->SetActive(true);
}

void EndLoadingPanel::ShowTip() {
  if (MusicManager* m = Sound()) m->PlaySound("SFX_Unlock");
  engine::GameObject* tip = unlockSucce.Get();
  if (!tip) return;
  engine::Image* image = tip->GetComponent<engine::Image>();
  auto* rect = tip->GetComponent<engine::RectTransform>();
  engine::Transform* child = tip->transform().childCount() > 0 ? tip->transform().GetChild(0) : nullptr;
  engine::Text* text = child ? child->gameObject().GetComponent<engine::Text>() : nullptr;
  // Taken before the image is made transparent, so the end of the slide can put the colour back.
  const engine::Color remembered = image ? image->color : engine::Color(1.0f);

  // The tip is moved while inactive, so it never appears at its old position before the slide
  // begins.
  tip->SetActive(false);
  if (rect) rect->anchoredPosition = kTipFrom;
  tip->SetActive(true);
  if (image) {
    image->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    engine::DOFade(*image, 1.0f, kTipSeconds);
  }
  if (text) {
    text->color = engine::Color(kTipTextColour.r, kTipTextColour.g, kTipTextColour.b, 0.0f);
    engine::DOFade(*text, 1.0f, kTipSeconds);
  }
  if (!rect) return;
  const engine::Ref<engine::GameObject> held(tip);
  const engine::Ref<engine::Image> heldImage(image);
  // The closing step runs when the slide completes, not when the hold in CountJump ends. It hides
  // the tip, parks it and restores the image colour, and does nothing if the tip is gone by then.
  engine::DOAnchorPos(*rect, kTipTo, kTipSeconds)
      ->SetEase(engine::Ease::OutQuart)
      ->OnComplete([held, heldImage, remembered] {
        engine::GameObject* t = held.Get();
        if (!t) return;
        t->SetActive(false);
        if (auto* r = t->GetComponent<engine::RectTransform>()) r->anchoredPosition = kTipParked;
        if (engine::Image* i = heldImage.Get()) i->color = remembered;
      });
}
