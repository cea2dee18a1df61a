/*
 * Repaints one standings row every frame according to whether its label currently names the
 * player. The row keeps no state of its own, because riders move between rows as places change.
 * References left unset are looked up on waking, and a row without a label is left untouched.
 */
#include "game/race/rank_txt.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/texts/language.h"
#include "game/texts/text_keys.h"
#include "game/texts/texts.h"

#include <string>

namespace {

// The HUD's own red and green, bright enough to read on its dark glass.
constexpr glm::vec4 kPlayerName{1.0f, 0.36f, 0.30f, 1.0f};
constexpr glm::vec4 kPlayerNumber{0.216f, 0.761f, 0.290f, 1.0f};
constexpr glm::vec4 kOtherName{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOtherNumber{51.0f / 255.0f, 136.0f / 255.0f, 186.0f / 255.0f, 1.0f};

}  // namespace

// Accepts two fixed labels as well as the kRaceMe text in English and Chinese, so a match does not
// depend on the language in use.
bool RankTxt::IsPlayerLabel(const std::string& label) {
  return label == "Me" || label == "我" || label == Texts::Get(text_keys::kRaceMe, Language::English) ||
         label == Texts::Get(text_keys::kRaceMe, Language::Chinese);
}

void RankTxt::Awake() {
  if (!text) text = GetComponent<engine::Text>();
  if (!leftPointTriangle) {
    if (engine::Transform* parent = transform().parent()) {
      if (engine::Transform* marker = parent->Find("LeftPointtriangle")) leftPointTriangle = &marker->gameObject();
    }
  }
}

void RankTxt::Update() {
  engine::Text* label = text.Get();
  if (!label) return;
  const bool player = IsPlayerLabel(label->text);
  label->color = player ? kPlayerName : kOtherName;
  if (engine::Image* number = numberImg.Get()) number->color = player ? kPlayerNumber : kOtherNumber;
  // Switches the arrow only when its state differs, sparing a SetActive call on each frame.
  if (engine::GameObject* marker = leftPointTriangle.Get(); marker && marker->activeSelf() != player) {
    marker->SetActive(player);
  }
}
