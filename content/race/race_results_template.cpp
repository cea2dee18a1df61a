// The two race result screens: the win screen beside the podium, and the lower-place
// screen. Both line the five riders up by place and count the coins up.
#include "content/race/cheer_bob.h"
#include "content/race/race_art.h"
#include "content/race/race_templates.h"
#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "game/menus/msg_panel.h"
#include "game/race/fail_panel.h"
#include "game/race/prize_platform_msg.h"
#include "game/race/rank_mgr.h"
#include "game/race/win_panel.h"

#include <fmt/format.h>

#include <array>
#include <string>

namespace content::race {

namespace {

using engine::GameObject;
using engine::TextAnchor;
using namespace content::ui;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// Counts places, riders and cheer states alike. Raising it takes more than this line: PlaceBadge
// clamps at 5, and LineUp centres its slots on index 2.
constexpr int kPlaces = 5;
// Distance between slot centres. Slots are 130 wide, which leaves 20 between neighbours, and five
// take 750 of the card's width.
constexpr float kLineUpGap = 150.0f;

// Index is place - 1, so entry 0 is the gold medal. Each call paints a new set, one for each
// result panel.
std::vector<std::shared_ptr<engine::Sprite>> Badges() {
  std::vector<std::shared_ptr<engine::Sprite>> badges;
  for (int place = 1; place <= kPlaces; ++place) badges.push_back(art::PlaceBadge(place));
  return badges;
}

// Five place slots side by side; slot j holds the five riders (child k = rider k), shown
// one at a time by the screen. Returns the slots; `arrows` gets the marker under each.
std::vector<engine::Ref<GameObject>> LineUp(GameObject& parent, glm::vec2 centre,
                                            std::vector<engine::Ref<GameObject>>* arrows) {
  engine::RectTransform* row = At("RankPerson", parent, kCentre, centre, {kLineUpGap * kPlaces, 220.0f});
  std::vector<engine::Ref<GameObject>> slots;
  for (int place = 0; place < kPlaces; ++place) {
    // Centres the five slots on the row: place 0 lands at -300, place 2 at 0 and place 4 at 300.
    const float x = (static_cast<float>(place) - 2.0f) * kLineUpGap;
    engine::RectTransform* slot = At(fmt::format("Place{}", place + 1).c_str(), row->gameObject(), kCentre, {x, 20.0f},
                                     {130.0f, 180.0f});
    engine::RectTransform* step = Rect("Step", slot->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, -20}, {0, 44});
    // The step fades with the place, from an opacity of 0.32 for the winner to 0.16 for the fifth.
    RoundedImg(step->gameObject(), engine::WithAlpha(palette::kInk, 0.12f + 0.04f * static_cast<float>(kPlaces - place)), 0.6f);
    Label(step->gameObject(), "Number", std::to_string(place + 1), 34, TextAnchor::MiddleCenter, palette::kInk, true, false);
    // The player's place glows behind the portrait.
    if (arrows) {
      // Centred on the portrait: this rect runs from 6 to 184 and the portrait from 36 to 154,
      // both with their middle at 95. It is added before the riders so that it draws behind them.
      engine::RectTransform* arrow = At("Arror", slot->gameObject(), {0.5f, 0.0f}, {0.0f, 6.0f}, {178.0f, 178.0f});
      Img(Fill("Glow", arrow->gameObject())->gameObject(), ui::art::SoftGlow(), engine::WithAlpha(palette::kGold, 0.9f));
      // An inset of 22 on each side shrinks 178 to 134, so the ring shows 8 units around the 118
      // wide portrait.
      Img(Fill("Ring", arrow->gameObject(), 22.0f)->gameObject(), ui::art::Ring(), palette::kRed);
      arrow->gameObject().SetActive(false);
      // Added in place order, so an arrow has the same index as its slot.
      arrows->emplace_back(&arrow->gameObject());
    }
    // Only riders under here: child k is rider k.
    engine::RectTransform* riders = Fill("Riders", slot->gameObject());
    // Every slot gets all five riders because any of them can finish there; the screen then only
    // has to switch one on, with nothing to build when the race ends.
    for (int rider = 0; rider < kPlaces; ++rider) {
      engine::RectTransform* r = At(fmt::format("R{}", rider + 1).c_str(), riders->gameObject(), {0.5f, 0.0f},
                                    {0.0f, 36.0f}, {118.0f, 118.0f});
      Img(r->gameObject(), art::Portrait(rider + 1), palette::kWhite);
      auto* cheer = r->gameObject().AddComponent<engine::Animator>();
      // All riders carry the same states, A_C_Cheer_1 to A_C_Cheer_5, so any of these names can be
      // played on whichever rider a slot shows.
      for (int p = 1; p <= kPlaces; ++p) cheer->AddState(fmt::format("A_C_Cheer_{}", p), 0.6f);
      r->gameObject().AddComponent<CheerBob>();
      // Starts hidden. A slot stays empty until the screen activates one of its children.
      r->gameObject().SetActive(false);
    }
    // Hands out the "Riders" object and not the slot itself, whose children also include the step
    // and perhaps the arrow and would shift the rider index.
    slots.emplace_back(&riders->gameObject());
  }
  return slots;
}

// A results row: caption on the left, the coin count on the right.
engine::Text* CoinRow(GameObject& card, const char* name, float y, const char* captionKey, bool total = false) {
  // Returns the number's text, which starts at "0", for the panel to fill in. Rows are 74 high and
  // callers place them 76 apart, leaving a gap of 2.
  engine::RectTransform* row = At(name, card, kCentre, {0.0f, y}, {720.0f, 74.0f});
  GameObject& go = row->gameObject();
  RoundedImg(go, total ? engine::WithAlpha(palette::kGold, 0.35f) : engine::WithAlpha(palette::kInk, 0.07f), 0.8f);
  // Stretches over the left 60 percent less an indent of 30: in the 720 wide row it runs from 30
  // to 432.
  engine::RectTransform* caption = Rect("Caption", go, {0, 0}, {0.6f, 1}, {0, 0.5f}, {30.0f, 0.0f}, {-30.0f, 0.0f});
  TextLabel(caption->gameObject(), "Text", captionKey, 40, TextAnchor::MiddleLeft, palette::kInk, true, false);
  Img(At("Coin", go, {1.0f, 0.5f}, {-44.0f, 0.0f}, {50.0f, 50.0f})->gameObject(), ui::art::Coin(), palette::kWhite);
  // Its right edge is fixed 80 in from the row's end, so a longer number grows leftwards, away
  // from the coin.
  engine::RectTransform* number = Rect("Number", go, {0.5f, 0}, {1, 1}, {1, 0.5f}, {-80.0f, 0.0f}, {0.0f, 0.0f});
  return Label(number->gameObject(), "Text", "0", 48, TextAnchor::MiddleRight, palette::kInk, true, false);
}

// The card both screens sit on; the buttons hang under it ("Bg/...").
GameObject& ResultCard(GameObject& panel, glm::vec2 centre, glm::vec2 size, const char* titleKey, engine::Color header) {
  // Parts are added from back to front: shadow, body, header, seam, title. The returned card is
  // the parent for all that the screen adds, so those parts draw over it.
  engine::RectTransform* bg = At("Bg", panel, kCentre, centre, size);
  GameObject& go = bg->gameObject();
  DropShadow(go, 0.5f, 18.0f, 80.0f);
  RoundedImg(Fill("Body", go)->gameObject(), palette::kCard, 1.6f, true);
  engine::RectTransform* top = Rect("Header", go, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 130});
  RoundedImg(top->gameObject(), header, 1.6f);
  // A square strip in the header's colour over its lowest 50 units. It hides the rounded bottom
  // corners, so the header meets the card in a straight edge.
  engine::RectTransform* seam = Rect("Seam", top->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50});
  Img(seam->gameObject(), nullptr, header);
  // Shifted right to leave the corner to the medal: on a 900 wide card the title runs from 220 to
  // 860.
  engine::RectTransform* title = Rect("Title", top->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {90.0f, 0.0f}, {-260.0f, 0.0f});
  Caption(title->gameObject(), "Text", titleKey, 66, palette::kWhite);
  return go;
}

// The place medal on the card's top-left corner, over the header.
engine::Image* Badge(GameObject& card) {
  engine::RectTransform* r = At("RankGlod", card, {0.0f, 1.0f}, {24.0f, 24.0f}, {150.0f, 150.0f});
  // The negative inset grows the glow by 50 on each side, to 250 around a medal of 150.
  Img(Fill("Glow", r->gameObject(), -50.0f)->gameObject(), ui::art::SoftGlow(), engine::WithAlpha(palette::kGold, 0.45f));
  // Starts as the first place medal. The returned image is kept in the panel's rankGlod, beside
  // the set from Badges that can replace it.
  return Img(Fill("Image", r->gameObject())->gameObject(), art::PlaceBadge(1), palette::kWhite);
}

engine::Button* CaptionButton(GameObject& card, const char* name, glm::vec2 pos, glm::vec2 size, engine::Color colour,
                              const std::shared_ptr<engine::Sprite>& icon, const char* key) {
  engine::Button* b = MakeButton(card, name, {0.5f, 0.0f}, pos, size, IconStyle(colour, icon, 62.0f), nullptr);
  // Measured from the button's middle, this is the point 62 in from its left edge: -118 for a
  // width of 360, -138 for 400.
  engine::RectTransform* caption = CaptionBesideIcon(*b, -size.x * 0.5f + 62.0f, 36.0f, 110.0f);
  Caption(caption->gameObject(), "Text", key, 44, palette::kWhite, true);
  return b;
}

}  // namespace

// Builds the whole screen hidden and fills the panel's fields on the way. The card is moved 430 to
// the right to leave the podium in view.
WinPanel* BuildWinPanel(GameObject& canvas, PrizePlatformMsg* podium) {
  engine::RectTransform* root = Fill("WinPanel", canvas);
  GameObject& go = root->gameObject();
  // Takes the touches the card leaves; the podium shows through.
  Img(go, nullptr, engine::Color(0.0f, 0.0f, 0.0f, 0.01f), true);
  auto* panel = go.AddComponent<WinPanel>();
  panel->prizePlatform = podium;
  // Short enough for the widest phones' canvas.
  GameObject& card = ResultCard(go, {430.0f, 0.0f}, {900.0f, 880.0f}, "podium.win", palette::kGold);
  panel->rankGlod = Badge(card);
  panel->rankGlodImgs = Badges();
  // Also fills Arrors, one hidden marker per place, in the same order as the returned slots.
  panel->rankPerson = LineUp(card, {0.0f, 205.0f}, &panel->Arrors);
  panel->rankCoin = CoinRow(card, "RankCoin", 62.0f, "podium.place_coins");
  panel->filpCoin = CoinRow(card, "FlipCoin", -14.0f, "podium.flip_coins");
  panel->totalCoin = CoinRow(card, "TotalCoin", -90.0f, "podium.total", true);

  engine::Button* twice = MakeButton(card, "DoubleBtn", {0.5f, 0.0f}, {0.0f, 180.0f}, {620.0f, 120.0f},
                                     IconStyle(palette::kPurple, ui::art::VideoIcon(), 64.0f), nullptr);
  if (engine::Transform* icon = twice->transform().Find("Icon")) {
    // Moves the icon to the left end, since this button carries two texts beside it.
    icon->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {-250.0f, 0.0f};
  }
  // The video's word, then what it pays: "DOUBLE +4600".
  engine::RectTransform* twiceWord = Rect("Word", twice->gameObject(), {0, 0}, {0.55f, 1}, {0.5f, 0.5f}, {50, 0}, {-110, -20});
  Caption(twiceWord->gameObject(), "Text", "podium.double", 44, palette::kWhite, true);
  // The word and the amount split the button at 55 percent. At a width of 620 the word ends at 336
  // and the amount starts at 346, so they do not touch.
  engine::RectTransform* amount = Rect("Amount", twice->gameObject(), {0.55f, 0}, {1, 1}, {0.5f, 0.5f}, {-10, 0}, {-30, -20});
  panel->twoTotalCoin = Label(amount->gameObject(), "Text", "+0", 50, TextAnchor::MiddleCenter, palette::kGold);
  twice->navigation.focusPriority = 1;
  panel->doubleBtn = twice;
  // Two buttons 360 wide at -200 and 200 leave 40 between them; widening them means moving both.
  CaptionButton(card, "RePlayBtn", {-200.0f, 30.0f}, {360.0f, 120.0f}, palette::kGreen, ui::art::RestartIcon(),
                "podium.rematch");
  CaptionButton(card, "HomeBtn", {200.0f, 30.0f}, {360.0f, 120.0f}, palette::kBlue, ui::art::HomeIcon(), "podium.home");

  // A child of the panel and not of the card, added after it, so the message draws over the card's
  // lower edge.
  engine::RectTransform* msg = At("MsgPanel", go, kCentre, {430.0f, -420.0f}, {900.0f, 110.0f});
  RoundedImg(msg->gameObject(), palette::kGreen, 1.0f);
  msg->gameObject().AddComponent<MsgPanel>()->msgTxt =
      Label(msg->gameObject(), "Text", "", 48, TextAnchor::MiddleCenter, palette::kWhite);
  // The text is wired up first; the panel keeps the object in msgPanel to show it later.
  msg->gameObject().SetActive(false);
  panel->msgPanel = &msg->gameObject();
  // Hidden last, once every field set here is in place.
  go.SetActive(false);
  return panel;
}

// Uses the same card, medal and line-up as the win screen, but dims what is behind it and has no
// podium, place coins or doubling button. It keeps the RankMgr pointer, so that object has to
// outlive the panel.
FailPanel* BuildFailPanel(GameObject& canvas, RankMgr* rankMgr) {
  engine::RectTransform* root = DimmedPanel(canvas, "FailPanel");
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<FailPanel>();
  panel->rankMgr = rankMgr;
  GameObject& card = ResultCard(go, {0.0f, 0.0f}, {1000.0f, 820.0f}, "podium.fail", palette::kBlue);
  panel->rankGlod = Badge(card);
  panel->rankGlodImgs = Badges();
  // Null leaves out the glow and ring, so no place is marked on this screen.
  panel->rankPerson = LineUp(card, {0.0f, 170.0f}, nullptr);
  engine::RectTransform* line = At("Line", card, kCentre, {0.0f, 30.0f}, {860.0f, 70.0f});
  WrapLines(Caption(line->gameObject(), "Text", "podium.fail_line", 40, palette::kInk, false));
  panel->filpCoin = CoinRow(card, "FlipCoin", -50.0f, "podium.flip_coins");
  panel->totalCoin = CoinRow(card, "TotalCoin", -126.0f, "podium.total", true);
  engine::Button* again = CaptionButton(card, "RePlayBtn", {-220.0f, 40.0f}, {400.0f, 130.0f}, palette::kGreen,
                                        ui::art::RestartIcon(), "podium.rematch");
  // With no video button here, the focus priority goes to the rematch.
  again->navigation.focusPriority = 1;
  CaptionButton(card, "HomeBtn", {220.0f, 40.0f}, {400.0f, 130.0f}, palette::kBlue, ui::art::HomeIcon(), "podium.home");
  go.SetActive(false);
  return panel;
}

}  // namespace content::race
