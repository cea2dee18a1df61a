// The screens that lead into a race: the match screen with its five riders, and the lock
// screen that counts the solo levels still to pass.
#include "content/race/race_art.h"
#include "content/race/race_templates.h"
#include "content/scenes/ui_kit.h"
#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "engine/ui/slider.h"
#include "game/menus/msg_panel.h"
#include "game/menus/ui_animate.h"
#include "game/menus/ui_spin_rotate.h"
#include "game/race/ai_unlock_panel.h"
#include "game/race/game_match_panel.h"
#include "game/race/match_panel.h"

#include <array>

namespace content::race {

namespace {

using engine::GameObject;
using engine::TextAnchor;
using namespace content::ui;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kSlotSize{250.0f, 560.0f};

// A rounded card with a coloured band along its top.
GameObject& SlotCard(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size, engine::Color band) {
  // The shadow goes on the card's root and the body and band are its first children, so whatever a
  // caller adds to the returned root comes after them and is drawn on top.
  engine::RectTransform* r = At(name, parent, kCentre, pos, size);
  DropShadow(r->gameObject(), 0.45f, 14.0f, 60.0f);
  RoundedImg(Fill("Body", r->gameObject())->gameObject(), engine::ColorFromHex(0x2A2160), 1.4f);
  // Anchored to both top corners, so the band keeps the card's full width at any size and is 18
  // high.
  engine::RectTransform* top = Rect("Band", r->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 18});
  RoundedImg(top->gameObject(), band, 0.5f);
  return r->gameObject();
}

// The slot text becomes the name of the rider's card, and the colour is shared by the ring and the
// bands of both cards. The text is a bare pointer, so it must outlive the build; string literals
// do.
struct Opponent {
  const char* slot;
  engine::Color colour;
};

// Builds two cards in the same place, one for waiting and one for the found rider, and hands the
// second to the panel's fields for index i. The index must stay below 4, the length of the lookup
// arrays at the end.
void OpponentSlot(GameObject& parent, MatchPanel& panel, std::size_t i, const Opponent& o, float x, bool bikes) {
  // What shows while the screen is still "looking": a turning ring and a question mark.
  // The rider's own card covers it once found.
  GameObject& wait = SlotCard(parent, "Searching", {x, -40.0f}, kSlotSize, o.colour);
  engine::RectTransform* ring = At("Ring", wait, kCentre, {0.0f, 40.0f}, {150.0f, 150.0f});
  Img(ring->gameObject(), ui::art::Swirl(), engine::WithAlpha(o.colour, 0.9f));
  ring->gameObject().AddComponent<UISpinRotate>();
  // A sibling of the ring and not its child, so the question mark stays upright while the ring
  // turns.
  engine::RectTransform* mark = At("Mark", wait, kCentre, {0.0f, 40.0f}, {150.0f, 150.0f});
  Label(mark->gameObject(), "Text", "?", 110, TextAnchor::MiddleCenter, palette::kWhite);

  // Created after the waiting card at the same position and size, so it lies over it once it is
  // active.
  GameObject& go = SlotCard(parent, o.slot, {x, -40.0f}, kSlotSize, o.colour);
  engine::RectTransform* face = At("EnemyIcon", go, kCentre, {0.0f, 130.0f}, {190.0f, 190.0f});
  Img(face->gameObject(), art::Portrait(1), palette::kWhite);
  panel.enemyIcons[i] = face->gameObject().AddComponent<EnemyIcon>();
  engine::RectTransform* name = At("Name", go, kCentre, {0.0f, -10.0f}, {230.0f, 64.0f});
  engine::Text* label = Label(name->gameObject(), "Text", "", 46, TextAnchor::MiddleCenter, palette::kWhite);
  // Without bikes the panel's carIcons entry for this slot is left as it was.
  if (bikes) {
    engine::RectTransform* bike = At("CarIcon", go, kCentre, {0.0f, -160.0f}, {180.0f, 180.0f});
    Img(bike->gameObject(), art::BikePicture(1), palette::kWhite);
    panel.carIcons[i] = bike->gameObject().AddComponent<CarIcon>();
  }
  go.AddComponent<UiAnimate>()->shakeAngle = 4.0f;
  go.SetActive(false);
  // The panel has separately named fields instead of an array, so these tables turn the index into
  // a field. Their order must match the opponents list in BuildMatchPanel: index 1 is PurpleRival
  // there, and EnemyTwoGo and EnemyPurpleNameTxt here.
  engine::Ref<engine::GameObject>* slots[] = {&panel.EnemyOneGo, &panel.EnemyTwoGo, &panel.EnemyThreeGo,
                                              &panel.EnemyFourGo};
  engine::Ref<engine::Text>* names[] = {&panel.EnemyBuleNameTxt, &panel.EnemyPurpleNameTxt, &panel.EnemyYellowNameTxt,
                                        &panel.EnemyWhiteNameTxt};
  *slots[i] = &go;
  *names[i] = label;
}

}  // namespace

// Builds the screen under the canvas and returns its panel with the object switched off, so the
// caller has to activate it. The alternative form uses GameMatchPanel and shows no bikes, neither
// the player's nor the opponents'.
MatchPanel* BuildMatchPanel(GameObject& canvas, bool alternative) {
  engine::RectTransform* root = Fill("MatchPanel", canvas);
  GameObject& go = root->gameObject();
  Img(go, nullptr, engine::ColorFromHex(0x150E38, 0.97f), true);
  // Soft light behind the riders.
  engine::RectTransform* glow = At("Glow", go, kCentre, {0.0f, 40.0f}, {1800.0f, 900.0f});
  Img(glow->gameObject(), ui::art::SoftGlow(), engine::ColorFromHex(0x6A3FD8, 0.45f));
  // Both kinds are held as MatchPanel, so the rest of the build fills the same fields for either.
  MatchPanel* panel = alternative ? go.AddComponent<GameMatchPanel>() : go.AddComponent<MatchPanel>();

  engine::RectTransform* title = At("Title", go, {0.5f, 1.0f}, {0.0f, -90.0f}, {1400.0f, 110.0f});
  TextLabel(title->gameObject(), "Text", "match.title", 72, TextAnchor::MiddleCenter, palette::kGold);

  // The player, on the left.
  GameObject& you = SlotCard(go, "PlayerCard", {-640.0f, -40.0f}, {330.0f, 640.0f}, palette::kRed);
  engine::RectTransform* head = At("PlayerHead", you, kCentre, {0.0f, 150.0f}, {240.0f, 240.0f});
  panel->playerHead = Img(head->gameObject(), art::Portrait(1), palette::kWhite);
  engine::RectTransform* me = At("Name", you, kCentre, {0.0f, -20.0f}, {300.0f, 70.0f});
  TextLabel(me->gameObject(), "Text", "race.me", 56, TextAnchor::MiddleCenter, palette::kWhite);
  // In the alternative form playerCar stays unset, as do the carIcons.
  if (!alternative) {
    engine::RectTransform* car = At("PlayerCar", you, kCentre, {0.0f, -190.0f}, {210.0f, 210.0f});
    panel->playerCar = Img(car->gameObject(), art::BikePicture(1), palette::kWhite);
  }

  engine::RectTransform* vs = At("VS", go, kCentre, {-370.0f, -40.0f}, {200.0f, 160.0f});
  Img(Fill("Glow", vs->gameObject(), -60.0f)->gameObject(), ui::art::SoftGlow(), engine::WithAlpha(palette::kOrange, 0.6f));
  TextLabel(vs->gameObject(), "Text", "match.vs", 110, TextAnchor::MiddleCenter, palette::kGold);

  // Not the riders' own names: lookups by name must find the riders, not their cards.
  const std::array<Opponent, 4> opponents{{{"BlueRival", palette::kBlue},
                                           {"PurpleRival", palette::kPurple},
                                           {"YellowRival", palette::kGold},
                                           {"WhiteRival", engine::ColorFromHex(0xE8ECF2)}}};
  for (std::size_t i = 0; i < opponents.size(); ++i) {
    // Centres fall at -90, 190, 470 and 750. With cards 250 wide that leaves gaps of 30, and the
    // first card's left edge at -215 clears the VS box, which ends at -270.
    OpponentSlot(go, *panel, i, opponents[i], -90.0f + 280.0f * static_cast<float>(i), !alternative);
  }
  engine::RectTransform* hint = At("Hint", go, {0.5f, 0.0f}, {0.0f, 70.0f}, {1400.0f, 70.0f});
  TextLabel(hint->gameObject(), "Text", "match.hint", 40, TextAnchor::MiddleCenter, engine::Color(1.0f, 1.0f, 1.0f, 0.75f));
  go.SetActive(false);
  return panel;
}

// Builds the lock screen over the canvas, wires its buttons to the panel and returns it switched
// off. Parts that start hidden are switched off one by one, so activating the root shows the
// closed lock without the open one, the mask or the messages.
AIUnlockPanel* BuildAIUnlockPanel(GameObject& canvas, GameObject* matchPanel) {
  engine::RectTransform* root = DimmedPanel(canvas, "AIUnlockPanel");
  GameObject& go = root->gameObject();
  auto* lock = go.AddComponent<AIUnlockPanel>();
  lock->matchPanel = matchPanel;
  GameObject& card = Card(go, {1100.0f, 760.0f}, "match.unlock_title");
  // The button callbacks copy this Ref instead of the raw pointer and test it on each press, so a
  // press does nothing once the panel is gone.
  const engine::Ref<AIUnlockPanel> ref(lock);

  engine::RectTransform* locked = At("Locked", card, kCentre, {0.0f, 130.0f}, {220.0f, 220.0f});
  Img(locked->gameObject(), art::Padlock(false), palette::kWhite);
  locked->gameObject().AddComponent<UiAnimate>()->shakeAngle = 8.0f;
  lock->lockedAnim = &locked->gameObject();
  // Shares the closed lock's place and size, so the two can be swapped without anything else
  // moving. It starts hidden.
  engine::RectTransform* open = At("Unlocked", card, kCentre, {0.0f, 130.0f}, {220.0f, 220.0f});
  Img(Fill("Glow", open->gameObject(), -70.0f)->gameObject(), ui::art::SoftGlow(), engine::WithAlpha(palette::kGold, 0.6f));
  Img(Fill("Lock", open->gameObject())->gameObject(), art::Padlock(true), palette::kWhite);
  open->gameObject().AddComponent<UiAnimate>()->shakeAngle = 12.0f;
  open->gameObject().SetActive(false);
  lock->unlockAnim = &open->gameObject();

  engine::RectTransform* line = At("Line", card, kCentre, {0.0f, -40.0f}, {960.0f, 90.0f});
  WrapLines(Caption(line->gameObject(), "Text", "match.unlock_line", 44, palette::kInk, false));
  engine::Slider* bar = scenes::ui::MakeProgressBar(card, "Progress", kCentre, {-60.0f, -140.0f}, {640.0f, 44.0f},
                                                    engine::WithAlpha(palette::kInk, 0.15f), palette::kGreen);
  // The bar's range is a number of levels and not 0 to 1, so the value it is given has to be a
  // level count too.
  bar->maxValue = static_cast<float>(AIUnlockPanel::kLevelsToUnlock);
  lock->unlockLevelSlider = bar;
  engine::RectTransform* count = At("Count", card, kCentre, {390.0f, -140.0f}, {200.0f, 70.0f});
  // A written-out starting text that does not follow kLevelsToUnlock. The box begins at 290, 30 to
  // the right of the bar's end at 260.
  lock->unlockLevelTxt = Label(count->gameObject(), "Text", "0/25", 54, TextAnchor::MiddleLeft, palette::kInk, true, false);

  engine::Button* video = MakeButton(card, "VideoBtn", kCentre, {0.0f, -265.0f}, {460.0f, 130.0f},
                                     PlainStyle(palette::kPurple), [ref] {
                                       if (AIUnlockPanel* p = ref.Get()) p->WatchVideoToUnlockAiMatch();
                                     });
  engine::RectTransform* vIcon = At("Icon", video->gameObject(), {0.0f, 0.5f}, {70.0f, 0.0f}, {76.0f, 76.0f});
  Img(vIcon->gameObject(), ui::art::VideoIcon(), palette::kWhite)->preserveAspect = true;
  // Stretched over the button, so the sizes are differences: 460 less 130 gives a caption 330
  // wide. Moved 50 to the right, it starts 115 from the button's left edge, just past the icon,
  // which ends at 108.
  engine::RectTransform* vText = Rect("Caption", video->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {50.0f, 0.0f}, {-130.0f, -20.0f});
  Caption(vText->gameObject(), "Text", "match.unlock_video", 46, palette::kWhite, true);
  MakeButton(card, "CloseBtn", {1.0f, 1.0f}, {-70.0f, -75.0f}, {104.0f, 104.0f},
             IconStyle(palette::kRed, ui::art::CloseIcon(), 56.0f, true), [ref] {
               if (AIUnlockPanel* p = ref.Get()) p->Close();
             });

  // Keeps fingers off the screen while the lock opens.
  engine::RectTransform* mask = Fill("Mask", go);
  // At an alpha of 0.01 it cannot be noticed. It is created after the card and so covers its
  // buttons, while the messages made later lie above it.
  Img(mask->gameObject(), nullptr, engine::Color(0.0f, 0.0f, 0.0f, 0.01f), true);
  mask->gameObject().SetActive(false);
  lock->Mask = &mask->gameObject();

  // Makes a hidden message bar low on the screen, returns its object and passes its empty label
  // back through the text pointer, which must not be null. Both messages use the same spot, so
  // they would overlap if shown together.
  auto message = [&go](const char* name, engine::Color colour, engine::Text** text) {
    engine::RectTransform* r = At(name, go, kCentre, {0.0f, -420.0f}, {900.0f, 110.0f});
    RoundedImg(r->gameObject(), colour, 1.0f);
    *text = Label(r->gameObject(), "Text", "", 46, TextAnchor::MiddleCenter, palette::kWhite);
    r->gameObject().SetActive(false);
    return &r->gameObject();
  };
  engine::Text* okText = nullptr;
  GameObject* ok = message("VideoSuccessMsg", palette::kGreen, &okText);
  ok->AddComponent<MsgPanel>()->msgTxt = okText;
  lock->watchVideoSuccessMsg = ok;
  engine::Text* failText = nullptr;
  GameObject* fail = message("VideoFailMsg", palette::kRed, &failText);
  // The failure reads the same every time: its own text, not the message of the day.
  failText->gameObject().SetActive(false);
  TextLabel(*fail, "Line", "video.load_failed", 46, TextAnchor::MiddleCenter, palette::kWhite);
  // Given no msgTxt, unlike the success message, since the line shown here is fixed.
  fail->AddComponent<MsgPanel>();
  lock->watchVideoFailMsg = fail;
  go.SetActive(false);
  return lock;
}

}  // namespace content::race
