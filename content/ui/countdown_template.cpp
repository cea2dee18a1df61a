// The solo countdown over the level: a mask until it starts, 3-2-1-GO badges, and the
// race invitation some levels open with.
#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "game/hud/input_panel.h"
#include "game/hud/speed_up_btn.h"
#include "game/menus/ui_animate.h"
#include "game/menus/ui_spin_rotate.h"
#include "game/race/battle_jump_panel.h"
#include "game/race/start_panel.h"
#include "game/race/start_panel_person.h"

namespace content::ui {

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr float kBadgeSide = 400.0f;

// A big round badge with the count on it (a number, or a text of the tables by its key);
// rays turn slowly behind it.
GameObject* CountBadge(GameObject& parent, const char* name, const char* number, const char* key, engine::Color color,
                       int fontSize) {
  // Siblings draw in the order they are created, so the layers go back to front: rays, glow, white
  // rim, coloured body, shine, count. A positive inset shrinks a layer inside the badge, and a
  // negative one lets it spill past the edge, as the rays and the glow do.
  engine::RectTransform* r = At(name, parent, kCentre, {0.0f, 10.0f}, {kBadgeSide, kBadgeSide});
  GameObject& go = r->gameObject();
  engine::RectTransform* burst = Fill("Burst", go, -150.0f);
  Img(burst->gameObject(), art::Starburst(), engine::Color(1.0f, 0.95f, 0.7f, 0.28f));
  burst->gameObject().AddComponent<UISpinRotate>();
  Img(Fill("Glow", go, -70.0f)->gameObject(), art::SoftGlow(), engine::WithAlpha(color, 0.55f));
  Img(Fill("Rim", go)->gameObject(), art::Disc(), palette::kWhite);
  // The rim is a full white disc, not an outline: it shows as a band only because this disc is
  // inset by 16 and covers its middle.
  Img(Fill("Body", go, 16.0f)->gameObject(), art::Disc(), color);
  // The size is zero because the anchors stretch the rect: 0.2 to 0.8 across and 0.55 to 0.95 up
  // give 240 by 160 on a 400 badge, in its upper half.
  engine::RectTransform* shine = Rect("Shine", go, {0.2f, 0.55f}, {0.8f, 0.95f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Img(shine->gameObject(), art::SoftGlow(), engine::Color(1.0f, 1.0f, 1.0f, 0.35f));
  // Kept inside the white rim.
  GameObject& face = Fill("Face", go, 50.0f)->gameObject();
  // A key takes precedence when both are given. With a null key the number is shown as it stands,
  // so a caller must pass at least one of the two.
  if (key) {
    TextLabel(face, "Text", key, fontSize, TextAnchor::MiddleCenter, palette::kWhite);
  } else {
    Label(face, "Text", number, fontSize, TextAnchor::MiddleCenter, palette::kWhite);
  }
  go.SetActive(false);
  return &go;
}


GameObject* InvitationPage(GameObject& parent, StartPanelPerson& countdown) {
  engine::RectTransform* page = Fill("BattlePage", parent);
  GameObject& go = page->gameObject();
  // The last argument makes the tint catch touches, so those beside the card stop here instead of
  // reaching what lies under the page.
  Img(go, nullptr, engine::Color(0.02f, 0.03f, 0.08f, 0.55f), true);
  auto* invitation = go.AddComponent<BattleJumpPanel>();
  invitation->startPanelPerson = &countdown;

  engine::RectTransform* card = At("Card", go, kCentre, {0.0f, 0.0f}, {1100.0f, 760.0f});
  DropShadow(card->gameObject(), 0.5f, 18.0f, 80.0f);
  RoundedImg(Fill("Body", card->gameObject())->gameObject(), palette::kCard, 1.6f, true);
  engine::RectTransform* header = Rect("Header", card->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150});
  RoundedImg(header->gameObject(), palette::kPurple, 1.6f);
  // A strip over the header's lower 50 units squares off its rounded bottom corners, so it meets
  // the card in a straight line. It must keep the header's own colour, or it shows as a stripe.
  engine::RectTransform* seam = Rect("Seam", header->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50});
  Img(seam->gameObject(), nullptr, palette::kPurple);
  Caption(header->gameObject(), "Title", "invitation.title", 72, palette::kWhite, true);

  engine::RectTransform* trophy = At("Trophy", card->gameObject(), kCentre, {0.0f, 110.0f}, {260.0f, 260.0f});
  Img(Fill("Glow", trophy->gameObject(), -60.0f)->gameObject(), art::SoftGlow(), engine::WithAlpha(palette::kGold, 0.5f));
  Img(Fill("Cup", trophy->gameObject())->gameObject(), art::Trophy(), palette::kWhite);
  trophy->gameObject().AddComponent<UiAnimate>()->shakeAngle = 6.0f;

  engine::RectTransform* text = At("Text", card->gameObject(), kCentre, {0.0f, -80.0f}, {960.0f, 110.0f});
  WrapLines(Caption(text->gameObject(), "Line", "invitation.line", 46, palette::kInk, false));

  // The buttons capture a Ref rather than the raw pointer: Get is tested on each press, so a click
  // after the panel is gone does nothing.
  const engine::Ref<BattleJumpPanel> p(invitation);
  engine::Button* race = MakeButton(card->gameObject(), "RaceBtn", kCentre, {-230.0f, -250.0f}, {400.0f, 150.0f},
                                    PlainStyle(palette::kPurple), [p] {
                                      if (BattleJumpPanel* q = p.Get()) q->BattleJump();
                                    });
  Caption(Fill("Caption", race->gameObject(), 20.0f)->gameObject(), "Text", "invitation.race", 56, palette::kWhite, true);
  // Both buttons are 400 wide and sit 230 either side of the centre, so this one spans 30 to 430
  // and a gap of 60 separates the two.
  engine::Button* play = MakeButton(card->gameObject(), "PlayBtn", kCentre, {230.0f, -250.0f}, {400.0f, 150.0f},
                                    PlainStyle(palette::kGreen), [p] {
                                      if (BattleJumpPanel* q = p.Get()) q->StartGame();
                                    });
  Caption(Fill("Caption", play->gameObject(), 20.0f)->gameObject(), "Text", "invitation.play", 50, palette::kWhite, true);
  play->navigation.focusPriority = 1;
  go.SetActive(false);
  return &go;
}

}  // namespace

namespace {

// The mask and the four badges every countdown shows.
void CountdownPieces(GameObject& go, StartPanelPerson& countdown) {
  // Hides the level until the count begins.
  engine::RectTransform* mask = Fill("Mask", go);
  // Created before the badges, so they draw over it. Unlike the invitation's backdrop, it is not
  // asked to catch touches.
  Img(mask->gameObject(), nullptr, engine::ColorFromHex(0x0B1020, 0.8f));
  countdown.imageMask = &mask->gameObject();

  countdown.image3 = CountBadge(go, "Count3", "3", nullptr, palette::kRed, 270);
  countdown.image2 = CountBadge(go, "Count2", "2", nullptr, palette::kOrange, 270);
  countdown.image1 = CountBadge(go, "Count1", "1", nullptr, engine::ColorFromHex(0xF2B705), 270);
  countdown.imageGo = CountBadge(go, "CountGo", nullptr, "countdown.go", palette::kGreen, 180);
}

}  // namespace

// StartPanel passes as a StartPanelPerson here, so both countdowns share the same pieces and
// fields. No invitation is built, and battlePage keeps whatever the class gives it.
StartPanel* BuildRaceCountdown(GameObject& canvas, SpeedUpBtn* throttle, InputPanel* hud) {
  engine::RectTransform* root = Fill("StartPanel", canvas);
  GameObject& go = root->gameObject();
  auto* countdown = go.AddComponent<StartPanel>();
  countdown->speedUpBtn = throttle;
  countdown->inputPanel = hud;
  CountdownPieces(go, *countdown);
  return countdown;
}

StartPanelPerson* BuildSoloCountdown(GameObject& canvas, SpeedUpBtn* throttle, InputPanel* hud) {
  engine::RectTransform* root = Fill("StartPanelPerson", canvas);
  GameObject& go = root->gameObject();
  auto* countdown = go.AddComponent<StartPanelPerson>();
  countdown->speedUpBtn = throttle;
  countdown->inputPanel = hud;
  CountdownPieces(go, *countdown);
  // Built last so that the page draws over the mask and the badges. It hangs under the countdown's
  // own object, so hiding or destroying that object takes the page with it.
  countdown->battlePage = InvitationPage(go, *countdown);
  return countdown;
}

}  // namespace content::ui
