#include "game/race/prize_platform_msg.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/results/finish.h"
#include "game/state/global_values_manager.h"

#include <optional>

namespace {

using GVM = GlobalValuesManager;

// Matches the name against the four AI root names. "Player" and unknown names give nullopt, which
// callers take as not an AI rider.
std::optional<EnemyColorType> ColourOf(const std::string& rider) {
  for (EnemyColorType c : {EnemyColorType::EnemyBlue, EnemyColorType::EnemyPurple, EnemyColorType::EnemyYellow,
                           EnemyColorType::EnemyWhite}) {
    if (rider == AssemblyRootName(c)) return c;
  }
  return std::nullopt;
}

// The stored indices are 0-based, so an index of 4 gives skin number 5. Values outside the four AI
// colours fall back to the player's rider.
int SkinNumberOfColour(EnemyColorType c) {
  switch (c) {
    case EnemyColorType::EnemyBlue:
      return GVM::enemyBlueSkinIndex + 1;
    case EnemyColorType::EnemyPurple:
      return GVM::enemyPurpleSkinIndex + 1;
    case EnemyColorType::EnemyYellow:
      return GVM::enemyYellowSkinIndex + 1;
    case EnemyColorType::EnemyWhite:
      return GVM::enemyWhiteSkinIndex + 1;
    default:
      return GVM::choseCharacter + 1;
  }
}

// Switches the object only when its own active flag differs, and ignores an empty reference, so
// unfilled slots in the lists do no harm.
void Show(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.Get(); go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

int PrizePlatformMsg::SkinNumberOf(const std::string& rider) {
  // The match screen stores the AI riders as 0-based rider indices, the player's own
  // rider likewise, so every number here is that index plus one.
  if (const auto colour = ColourOf(rider)) return SkinNumberOfColour(*colour);
  return GVM::choseCharacter + 1;
}

// The pairs are symmetric, blue with white and purple with yellow, so the result is never the
// colour passed in.
EnemyColorType PrizePlatformMsg::Partner(EnemyColorType colour) {
  switch (colour) {
    case EnemyColorType::EnemyBlue:
      return EnemyColorType::EnemyWhite;
    case EnemyColorType::EnemyWhite:
      return EnemyColorType::EnemyBlue;
    case EnemyColorType::EnemyPurple:
      return EnemyColorType::EnemyYellow;
    case EnemyColorType::EnemyYellow:
      return EnemyColorType::EnemyPurple;
    default:
      return EnemyColorType::EnemyBlue;
  }
}

EnemyColorType PrizePlatformMsg::Next(EnemyColorType colour) {
  switch (colour) {
    case EnemyColorType::EnemyBlue:
      return EnemyColorType::EnemyPurple;
    case EnemyColorType::EnemyPurple:
      return EnemyColorType::EnemyYellow;
    case EnemyColorType::EnemyYellow:
      return EnemyColorType::EnemyWhite;
    default:
      return EnemyColorType::EnemyBlue;
  }
}

// Any place other than 1 or 2 gets the third list, so the range check belongs to the caller; Dress
// makes it first.
std::vector<engine::Ref<engine::GameObject>>& PrizePlatformMsg::ListOf(int place) {
  return place == 1 ? numberOneList : place == 2 ? numberTwoList : numberThreeList;
}

void PrizePlatformMsg::OnEnable() {
  Dress(2, SkinNumberOfColour(EnemyColorType::EnemyBlue));
  Dress(3, SkinNumberOfColour(EnemyColorType::EnemyPurple));
}

// Numbers 1 to 13 re-mesh the standard figure and higher ones switch to a special figure: 13 uses
// look 12, 15 uses list entry 2. A number that can't be shown falls back to entry 0 and returns
// before shown_ is written, so ShownNumber keeps reporting the last successful dressing.
void PrizePlatformMsg::Dress(int place, int number) {
  if (place < 1 || place > 3) return;
  const auto p = static_cast<std::size_t>(place - 1);
  auto& list = ListOf(place);
  if (place > 1) {
    // Entry 0 is hidden here too, which is why the branches below, the failing ones included, turn
    // it on again.
    for (auto& entry : list) Show(entry, false);
  }
  if (number <= kStandardSkins) {
    const int k = number - 1;
    if (k < 0 || k >= static_cast<int>(characterHead.size()) || k >= static_cast<int>(characterBody.size())) {
      // A number with no look (a 0 from an unset index) keeps the figure as it was.
      engine::Log::Warningf("PrizePlatformMsg: no look for skin number {} at place {}", number, place);
      if (!list.empty()) Show(list[0], true);
      return;
    }
    if (!list.empty()) Show(list[0], true);
    Show(X_characterList[p], false);
    const auto kk = static_cast<std::size_t>(k);
    if (engine::MeshRenderer* r = headMesh[p].Get()) r->mesh = characterHead[kk];
    if (engine::MeshRenderer* r = bodyMesh[p].Get()) r->mesh = characterBody[kk];
    // Limb looks are optional: with a shorter limb list the head and body still change and the
    // limbs keep their meshes.
    if (kk < characterLimbs.size()) {
      for (std::size_t part = 0; part < limbMesh[p].size() && part < kLimbParts; ++part) {
        if (engine::MeshRenderer* r = limbMesh[p][part].Get()) r->mesh = characterLimbs[kk][part];
      }
    }
  } else {
    const auto special = static_cast<std::size_t>(number - kStandardSkins);
    if (special >= list.size()) {
      engine::Log::Warningf("PrizePlatformMsg: place {} has no special figure for skin number {}", place, number);
      if (!list.empty()) Show(list[0], true);
      return;
    }
    Show(X_characterList[p], true);
    if (!list.empty()) Show(list[0], false);
    Show(list[special], true);
  }
  shown_[p] = number;
}

// Without a finish line, or before anyone has crossed, the podium stays as it is. With one
// finisher only place 1 changes.
void PrizePlatformMsg::ChangeSkin() {
  Finish* line = Finish::instance.Get();
  if (!line || line->finalRankList.empty()) return;
  const std::vector<std::string>& order = line->finalRankList;
  const std::size_t n = order.size();
  if (order[0] == "Player") {
    Dress(1, SkinNumberOf(order[0]));
    if (n > 2) {
      Dress(2, SkinNumberOf(order[1]));
      Dress(3, SkinNumberOf(order[2]));
    } else if (n == 2) {
      Dress(2, SkinNumberOf(order[1]));
      // With the player first and purple second, place 3 gets yellow, purple's partner.
      if (const auto colour = ColourOf(order[1])) Dress(3, SkinNumberOfColour(Partner(*colour)));
    }
    return;
  }
  Dress(1, SkinNumberOf(order[0]));
  if (const auto colour = ColourOf(order[0])) numberOneEnemyColor = *colour;
  if (n > 1) {
    Dress(2, SkinNumberOf(order[1]));
    // Blue first and the player second puts purple on place 3. A real third finisher replaces this
    // choice just below.
    if (order[1] == "Player") Dress(3, SkinNumberOfColour(Next(numberOneEnemyColor)));
  }
  if (n > 2) Dress(3, SkinNumberOf(order[2]));
}
