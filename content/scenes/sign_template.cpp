/*
 * Builds the daily sign-in card, hidden, and wires it to its SignPanel. BuildSignPanel makes the
 * dimmed root and the panel component first, because the day cells and buttons need the panel for
 * their click handlers; it then runs BuildDay once per day and lays out the right column.
 * References to the marks, frames, texts and buttons are left in each cell's DayGrid and in the
 * SignPanel. Clicks travel the other way, through a Ref to the panel that is tested for null
 * before use.
 */
#include "content/scenes/daily_templates.h"

#include "content/ui/menu_art.h"
#include "content/ui/ui_art.h"
#include "game/daily/day_grid.h"
#include "game/daily/sign_in.h"
#include "game/daily/sign_panel.h"

#include <string>

namespace content::scenes::menu {

namespace {

using content::ui::At;
using content::ui::IconStyle;
using content::ui::Img;
using content::ui::RoundedImg;
using engine::ColorFromHex;
namespace palette = content::ui::palette;
namespace art = content::ui::art;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kCell{250.0f, 270.0f};

// Where day n's cell sits on the card: days 1 to 4 on the top row, 5 and 6 below, and the
// rider of day 7 on a double cell at the end of the lower row.
glm::vec2 CellAt(int n) {
  // Columns are 270 apart for cells 250 wide, which leaves gaps of 20: days 1 to 4 fall at x =
  // -405, -135, 135 and 405, and day 5 starts again at -405. Day 7 is 520 wide around x = 270, so
  // it spans 10 to 530, exactly the columns of days 3 and 4. Any n above 6 lands there, so an
  // eighth day would cover the seventh.
  if (n <= 4) return {-405.0f + 270.0f * static_cast<float>(n - 1), 150.0f};
  if (n <= 6) return {-405.0f + 270.0f * static_cast<float>(n - 5), -140.0f};
  return {270.0f, -140.0f};
}

const std::shared_ptr<engine::Sprite>& FrameSprite() {
  // Painted on the first call and shared by every frame after that; the static also keeps the
  // returned reference valid.
  static const auto sprite = [] {
    art::Painter p(256);
    p.RoundRectFrame({0.02f, 0.02f}, {0.98f, 0.98f}, 0.14f, 0.05f);
    return p.Sprite();
  }();
  return sprite;
}

// Call this in day order, starting from 1: the frame is appended to ChoseFrameList, so day n's
// frame sits at index n - 1.
void BuildDay(engine::GameObject& days, SignPanel& panel, int n) {
  const bool big = n == 7;
  const glm::vec2 size = big ? glm::vec2(520.0f, kCell.y) : kCell;
  const engine::Ref<SignPanel> p(&panel);
  const sign_in::Reward reward = sign_in::RewardOf(n);
  // The reward amount comes from RewardOf, but which days give items is also fixed in this
  // function. Moving an item to another day means changing the colour, picture and caption tests
  // along with the reward.
  const engine::Color body = n == 7 ? ColorFromHex(0x8A4DEB) : n == 6 ? ColorFromHex(0x2E8FEA) : ColorFromHex(0xFFB648);
  // The handler outlives this call, so it copies p and n instead of referring to locals. When
  // Get() returns null, the click does nothing.
  engine::Button* cell = content::ui::MakeButton(days, ("Day" + std::to_string(n)).c_str(), kCentre, CellAt(n), size,
                                                 content::ui::PlainStyle(body), [p, n] {
                                                   if (SignPanel* q = p.Get()) q->SignInToGetReward(n);
                                                 });
  engine::GameObject& go = cell->gameObject();
  engine::RectTransform* title = At("Title", go, {0.5f, 1.0f}, {0.0f, -14.0f}, {size.x - 20.0f, 54.0f});
  content::ui::TextLabel(title->gameObject(), "Text", "sign.day", 40, engine::TextAnchor::MiddleCenter,
                         palette::kWhite, true, true, {std::to_string(n)});
  // The reward's picture: a coin, bike 2 or rider 5.
  engine::RectTransform* icon = At("Icon", go, kCentre, {0.0f, 4.0f}, big ? glm::vec2(150.0f) : glm::vec2(120.0f));
  engine::RectTransform* glow = content::ui::Fill("Glow", icon->gameObject(), -40.0f);
  Img(glow->gameObject(), art::SoftGlow(), ColorFromHex(0xFFFFFF, 0.45f));
  if (n <= 5) {
    Img(icon->gameObject(), art::Coin(), engine::Color(1.0f));
  } else {
    Img(icon->gameObject(), n == 6 ? art::BikeIcon() : art::HelmetIcon(), palette::kWhite);
  }
  engine::RectTransform* amount = At("Amount", go, {0.5f, 0.0f}, {0.0f, 18.0f}, {size.x - 20.0f, 56.0f});
  if (n <= 5) {
    content::ui::Label(amount->gameObject(), "Text", std::to_string(reward.coins), 46,
                       engine::TextAnchor::MiddleCenter, palette::kWhite);
  } else {
    content::ui::TextLabel(amount->gameObject(), "Text", n == 6 ? "sign.bike" : "sign.rider", 40,
                           engine::TextAnchor::MiddleCenter, palette::kWhite);
  }

  auto* grid = go.AddComponent<DayGrid>();
  grid->dayNum = n;
  // The mask is created after the picture and the texts so that it dims them, and the tick and
  // lock come later still so that they stay bright above it.
  engine::RectTransform* mask = content::ui::Fill("Mask", go);
  RoundedImg(mask->gameObject(), ColorFromHex(0x0B1020, 0.55f), 1.0f);
  engine::RectTransform* tick = At("GouHao", go, kCentre, {0.0f, 0.0f}, {120.0f, 120.0f});
  Img(tick->gameObject(), art::Disc(), palette::kGreen);
  engine::RectTransform* tickIcon = content::ui::Fill("Icon", tick->gameObject(), 22.0f);
  Img(tickIcon->gameObject(), art::TickIcon(), palette::kWhite);
  engine::RectTransform* lock = At("Lock", go, {1.0f, 0.0f}, {-12.0f, 70.0f}, {62.0f, 62.0f});
  Img(lock->gameObject(), art::Disc(), ColorFromHex(0x1B2233, 0.75f));
  engine::RectTransform* lockIcon = content::ui::Fill("Icon", lock->gameObject(), 12.0f);
  Img(lockIcon->gameObject(), art::LockIcon(), palette::kWhite);
  grid->mask = &mask->gameObject();
  grid->GouHao = &tick->gameObject();
  grid->Lock = &lock->gameObject();
  // A new cell therefore starts with its lock showing and without mask or tick.
  mask->gameObject().SetActive(false);
  tick->gameObject().SetActive(false);

  // The frame is 28 larger than the cell in each direction, 14 per side, so it stays inside the
  // gap of 20 between neighbours: day 1 gets 278 by 298. It is a sibling of the cell, not a child,
  // so hiding one leaves the other as it was.
  engine::RectTransform* frame = At(("Frame" + std::to_string(n)).c_str(), days, kCentre, CellAt(n), size + 28.0f);
  Img(frame->gameObject(), FrameSprite(), palette::kGold);
  frame->gameObject().SetActive(false);
  panel.ChoseFrameList.push_back(&frame->gameObject());
}

}  // namespace

SignPanel* BuildSignPanel(engine::GameObject& canvas) {
  engine::RectTransform* root = content::ui::DimmedPanel(canvas, "SignPanel");
  engine::GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<SignPanel>();
  const engine::Ref<SignPanel> p(panel);
  engine::GameObject& card = content::ui::Card(go, {1560.0f, 960.0f}, "sign.title");

  // The area holds the whole grid with its frames: across, 405 + 125 + 14 = 544 of the 550
  // available on each side, and upwards 150 + 135 + 14 = 299 of 300. Larger cells or gaps need a
  // larger area.
  engine::RectTransform* days = At("Days", card, kCentre, {-170.0f, -70.0f}, {1100.0f, 600.0f});
  for (int n = 1; n <= sign_in::kWeekDays; ++n) BuildDay(days->gameObject(), *panel, n);

  // The right column: the day reached, the claim, the video's coins.
  engine::RectTransform* dayText = At("DayText", card, kCentre, {560.0f, 190.0f}, {340.0f, 80.0f});
  // The "1" only fills the number in the text until another day is set through DAT_TEXT.
  panel->DAT_TEXT = content::ui::TextLabel(dayText->gameObject(), "Text", "sign.day", 60,
                                           engine::TextAnchor::MiddleCenter, palette::kInk, true, false, {"1"});
  engine::RectTransform* hint = At("Hint", card, kCentre, {560.0f, 100.0f}, {340.0f, 90.0f});
  content::ui::WrapLines(content::ui::TextLabel(hint->gameObject(), "Text", "sign.hint", 32,
                                                engine::TextAnchor::MiddleCenter, ColorFromHex(0x1B2233, 0.7f), false,
                                                false));
  engine::Button* claim = content::ui::MakeButton(card, "SignInBtn", kCentre, {560.0f, -20.0f}, {330.0f, 120.0f},
                                                  content::ui::CaptionStyle(palette::kGreen, "sign.claim", 56), [p] {
                                                    if (SignPanel* q = p.Get()) q->SignInToday();
                                                  });
  panel->signInBtn = &claim->gameObject();
  engine::Button* twice = content::ui::MakeButton(card, "SignInDoubleBtn", kCentre, {560.0f, -160.0f},
                                                  {330.0f, 120.0f}, IconStyle(palette::kOrange, art::VideoIcon(), 70.0f),
                                                  [p] {
                                                    if (SignPanel* q = p.Get()) q->SignInTodayDoubled();
                                                  });
  engine::RectTransform* twiceCap = content::ui::CaptionBesideIcon(*twice, -100.0f, 50.0f, 130.0f);
  content::ui::TextLabel(twiceCap->gameObject(), "Text", "sign.claim_double", 46, engine::TextAnchor::MiddleCenter,
                         palette::kWhite);
  panel->doubleBtn = &twice->gameObject();
  engine::Button* video = content::ui::MakeButton(card, "GetCoinBtn", kCentre, {560.0f, -320.0f}, {330.0f, 110.0f},
                                                  IconStyle(palette::kBlue, art::VideoIcon(), 70.0f), [p] {
                                                    if (SignPanel* q = p.Get()) q->GetCoinBtnClick();
                                                  });
  engine::RectTransform* plus = content::ui::CaptionBesideIcon(*video, -100.0f, 50.0f, 130.0f);
  // The amount is plain text, not read from a reward constant, so it has to be kept in step by
  // hand with what the video pays.
  content::ui::Label(plus->gameObject(), "Text", "+3000", 48, engine::TextAnchor::MiddleCenter, palette::kWhite);

  // Inside this namespace, a bare ui finds content::scenes::ui before content::ui, which is why
  // the shared builders are spelled out in full.
  panel->cointxt = ui::CardCoinBar(card);

  content::ui::CardCloseButton(card, [p] { if (SignPanel* q = p.Get()) q->Close(); });
  // Hidden last, once everything is attached, so building the panel shows nothing until it is
  // activated.
  go.SetActive(false);
  return panel;
}

}  // namespace content::scenes::menu
