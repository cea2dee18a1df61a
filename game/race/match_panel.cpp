/*
 * Prepares a race on screen and then starts it. Waking redraws the riders' names; enabling shows
 * the player's rider and bike, gives the four colours riders the player did not pick, and wraps
 * and saves the race number. Reveal then brings up the opponents one by one and calls the virtual
 * StartRace, so a derived screen can replace the last step and keep the timing. Pictures are
 * numbered from 1 while the stored character, bike and skin indices count from 0, hence the +1 and
 * -1 along the way.
 */
#include "game/race/match_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/trace.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/race/race_sprites.h"
#include "game/race/ai/random_name_manager.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

#include <exception>

namespace {

using GVM = GlobalValuesManager;

// The picture's number is appended to the folder path. When the load fails, the sprite already
// there stays, so the slot is not blanked.
void ShowPicture(engine::Component& icon, const char* path, int index) {
  engine::Image* image = icon.GetComponent<engine::Image>();
  if (!image) return;
  if (auto sprite = LoadSpriteCopy(path + std::to_string(index))) image->sprite = sprite;
}

void SetPicture(const engine::Ref<engine::Image>& image, const std::string& path) {
  if (engine::Image* i = image.Get()) {
    if (auto sprite = LoadSpriteCopy(path)) i->sprite = sprite;
  }
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->text = text;
}

}  // namespace

void EnemyIcon::OnEnable() { ShowPicture(*this, kPath, skinIndex); }
// The index is kept even while the icon is inactive, and OnEnable draws it later. Show can
// therefore be called before Reveal switches the slot on.
void EnemyIcon::Show(int index) {
  skinIndex = index;
  if (isActiveAndEnabled()) ShowPicture(*this, kPath, skinIndex);
}

void CarIcon::OnEnable() { ShowPicture(*this, kPath, skinIndex); }
// Follows the same rule as EnemyIcon::Show: store first, draw now only if active, otherwise leave
// it to OnEnable.
void CarIcon::Show(int index) {
  skinIndex = index;
  if (isActiveAndEnabled()) ShowPicture(*this, kPath, skinIndex);
}

MatchPanel::MatchPanel() {
  enter = AniDir::Up;
  exit = AniDir::Down;
}

// Returns riders 1 to 5 in rising order without the player's own: a player on rider 3 meets 1, 2,
// 4 and 5, for blue, purple, yellow and white.
std::array<int, 4> MatchPanel::OpponentRiders(int playerRider) {
  std::array<int, 4> riders{};
  std::size_t n = 0;
  for (int r = 1; r <= 5 && n < riders.size(); ++r) {
    if (r != playerRider) riders[n++] = r;
  }
  // A player rider outside 1 to 5 leaves the fifth rider for white.
  if (n < riders.size()) riders[n] = 5;
  return riders;
}

// Computes with rider numbers from 1 but stores indices from 0. With choseCharacter = 2 the player
// is rider 3, the riders are 1, 2, 4, 5 and the stored skins 0, 1, 3, 4. The returned array keeps
// the numbers from 1, which the icons need for their picture paths.
std::array<int, 4> MatchPanel::AssignOpponents() {
  const std::array<int, 4> riders = OpponentRiders(GVM::choseCharacter + 1);
  GVM::enemyBlueSkinIndex = riders[0] - 1;
  GVM::enemyPurpleSkinIndex = riders[1] - 1;
  GVM::enemyYellowSkinIndex = riders[2] - 1;
  GVM::enemyWhiteSkinIndex = riders[3] - 1;
  GVM::EnemySkin();
  return riders;
}

void MatchPanel::Awake() {
  PanelUILayer::Awake();
  // Redrawn ahead of OnEnable, which copies the static names into the labels. Without a holder the
  // names stay as they were.
  if (RandomNameManager* names = RandomNameManager::instance.Get()) names->ReSetName();
}

void MatchPanel::OnEnable() {
  OpenPanel();
  SetPicture(playerHead, EnemyIcon::kPath + std::to_string(GVM::choseCharacter + 1));
  SetPicture(playerCar, CarIcon::kPath + std::to_string(GVM::choseBike + 1));

  const std::array<int, 4> riders = AssignOpponents();
  for (std::size_t i = 0; i < riders.size(); ++i) {
    if (EnemyIcon* icon = enemyIcons[i].Get()) icon->Show(riders[i]);
  }
  SetText(EnemyBuleNameTxt, RandomNameManager::ShownName(RandomNameManager::EnemyBlueName));
  SetText(EnemyPurpleNameTxt, RandomNameManager::ShownName(RandomNameManager::EnemyPurpleName));
  SetText(EnemyYellowNameTxt, RandomNameManager::ShownName(RandomNameManager::EnemyYellowName));
  SetText(EnemyWhiteNameTxt, RandomNameManager::ShownName(RandomNameManager::EnemyWhiteName));

  const int bikes[] = {GVM::enemyBlueBikeIndex, GVM::enemyPurpleBikeIndex, GVM::enemyYellowBikeIndex,
                       GVM::enemyWhiteBikeIndex};
  for (std::size_t i = 0; i < carIcons.size(); ++i) {
    // The stored bike index counts from 0 and the pictures from 1, so index 0 shows picture 1.
    if (CarIcon* icon = carIcons[i].Get()) icon->Show(bikes[i] + 1);
  }

  const GlobalValuesManager* state = GVM::instance.Get();
  // A missing state holder counts as normal play. The remainder wraps the race number, so one
  // equal to LEVEL_COUNT becomes 0 and the races start over. In the test mode neither the number
  // nor its saved value is touched.
  if (!state || !state->isTestAi) {
    GVM::currentPVELevel = GVM::currentPVELevel % LevelConfig::LEVEL_COUNT;
    engine::PlayerPrefs::SetInt("CurrentPVELevel", GVM::currentPVELevel);
  }
  engine::Trace::Event("match_opened", {{"blue", riders[0]},
                                        {"purple", riders[1]},
                                        {"yellow", riders[2]},
                                        {"white", riders[3]},
                                        {"names",
                                         {RandomNameManager::EnemyBlueName, RandomNameManager::EnemyPurpleName,
                                          RandomNameManager::EnemyYellowName, RandomNameManager::EnemyWhiteName}}});
  StartCoroutine(Reveal());
}

engine::Routine MatchPanel::Reveal() {
  co_await engine::WaitForSeconds{kFirstWait};
  // The slots come up from four down to one. The gap is also awaited after the last, so the race
  // starts kFirstWait plus four times kRevealGap after the screen opens. An empty slot still takes
  // its sound and its gap, which keeps the timing the same.
  for (const engine::Ref<engine::GameObject>* slot : {&EnemyFourGo, &EnemyThreeGo, &EnemyTwoGo, &EnemyOneGo}) {
    if (engine::GameObject* go = slot->Get()) go->SetActive(true);
    if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("SFX_MatchSuccess", false, 1.0f);
    co_await engine::WaitForSeconds{kRevealGap};
  }
  StartRace();
}

void MatchPanel::StartRace() {
  GVM::isBattle = true;
  // Only the report is guarded: if it throws, the failure is logged and the race still starts.
  try {
    if (GVM::AiLevelCount < LevelConfig::LEVEL_COUNT) {
      KxGameAnalytics::GameStart(GVM::currentPVELevel, "对战：");
    } else {
      KxGameAnalytics::GameStart(GVM::currentPVELevel - LevelConfig::LEVEL_COUNT + 20000);
    }
  } catch (const std::exception& e) {
    engine::Log::Warningf("MatchPanel: the race start report failed: {}", e.what());
  }
  // These values are static and outlive the scene change, so the boost, the throttle and the flip
  // count are cleared before the new race loads.
  GVM::isSpeedUp = false;
  GVM::IsGas = false;
  GVM::flips = 0;
  // A rematch leaves a result screen whose game time may still be slowed.
  engine::Time::SetTimeScale(1.0f);
  engine::Trace::Event("race_start", {{"race", GVM::currentPVELevel}});
  engine::SceneManager::LoadScene("Game");
}

void MatchPanel::ShowAd() { KxUtils::adManager->showBannerAd(KxAdLocation::Level); }
