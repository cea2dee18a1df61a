#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "game/ghosts/ghost_hud.h"
#include "game/hud/flip_toast.h"
#include "game/hud/input_panel.h"
#include "game/hud/speed_up_btn.h"
#include "game/hud/wind_streaks.h"
#include "game/menus/ui_spin_rotate.h"
#include "game/settings/player_settings.h"
#include "game/results/finish_panel.h"
#include "game/texts/text_keys.h"
#include "engine/ui/text.h"

#include <array>
#include <string>

namespace content::ui {

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// Thumb-sized: the smallest control is over 200 reference units (about 1.2 cm on a
// 6-inch phone), and the pairs sit apart enough for a thumb on each.
// Centres, from the screen corner the control is anchored to. Centred pivots: a pressed
// button shrinks about its middle.
constexpr glm::vec2 kLeanSize{250.0f, 250.0f};
constexpr glm::vec2 kLeanBackAt{310.0f, 320.0f};
constexpr glm::vec2 kLeanForwardAt{590.0f, 320.0f};
constexpr glm::vec2 kBrakeSize{200.0f, 280.0f};
constexpr glm::vec2 kBrakeAt{-570.0f, 320.0f};
constexpr glm::vec2 kThrottleSize{220.0f, 310.0f};
constexpr glm::vec2 kThrottleAt{-310.0f, 350.0f};
constexpr float kBoostSide = 210.0f;
constexpr glm::vec2 kBoostAt{-305.0f, 630.0f};

// The high-contrast HUD trades the see-through glass for a dark plate that stays readable
// over snow and sky, with solid rims and hard text shadows.
bool HighContrast() { return settings::Current().highContrastHud; }
engine::Color Glass() { return HighContrast() ? engine::ColorFromHex(0x05070D, 0.94f) : palette::kHudGlass; }
engine::Color Rim() { return engine::Color(1.0f, 1.0f, 1.0f, HighContrast() ? 1.0f : 0.8f); }

void HardenShadows(GameObject& go) {
  for (engine::Shadow* s : go.GetComponentsInChildren<engine::Shadow>(true)) {
    s->effectColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    s->effectDistance = {4.0f, -5.0f};
  }
}

SpeedUpBtn* Control(GameObject& parent, const char* name, Move move, glm::vec2 anchor, glm::vec2 centre,
                    glm::vec2 size) {
  engine::RectTransform* r = Rect(name, parent, anchor, anchor, kCentre, centre, size);
  auto* button = r->gameObject().AddComponent<SpeedUpBtn>();
  button->moveEnum = move;
  return button;
}

// A see-through disc with a white rim and a white icon: the lean buttons.
void GlassDisc(GameObject& go, const std::shared_ptr<engine::Sprite>& icon) {
  engine::RectTransform* glow = Fill("Shadow", go, -18.0f);
  Img(glow->gameObject(), art::SoftGlow(), engine::Color(0.0f, 0.0f, 0.05f, 0.35f));
  Img(Fill("Body", go)->gameObject(), art::Disc(), Glass(), true);
  Img(Fill("Rim", go)->gameObject(), art::Ring(), Rim());
  Img(Fill("Icon", go, 38.0f)->gameObject(), icon, palette::kWhite);
}

// A pedal on a glass plate with its name underneath: brake and throttle.
void Pedal(GameObject& go, engine::Color color, const char* captionKey) {
  DropShadow(go, 0.35f, 8.0f, 50.0f);
  RoundedImg(Fill("Body", go)->gameObject(), Glass(), 1.2f, true);
  engine::RectTransform* icon = Rect("Icon", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 24}, {-36, -84});
  Img(icon->gameObject(), art::PedalIcon(), color)->preserveAspect = true;
  engine::RectTransform* label = Rect("Caption", go, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-16, 54});
  TextLabel(label->gameObject(), "Text", captionKey, 34, TextAnchor::MiddleCenter, palette::kWhite);
}

engine::GameObject* Badge(GameObject& parent, const char* name, engine::Color color) {
  engine::RectTransform* r = At(name, parent, kCentre, {92.0f, 88.0f}, {118.0f, 70.0f});
  DropShadow(r->gameObject(), 0.35f, 6.0f, 30.0f);
  RoundedImg(Fill("Body", r->gameObject())->gameObject(), color, 0.8f);
  return &r->gameObject();
}

void BuildWind(GameObject& hud, SpeedUpBtn& boost) {
  engine::RectTransform* wind = Fill("Wind", hud);
  engine::RectTransform* streaks = Fill("Streaks", wind->gameObject());
  streaks->gameObject().AddComponent<WindStreaks>();
  // A fixed pattern: the same streaks every run, spread over the height of the screen.
  constexpr std::array<glm::vec3, 12> kStreaks = {{{-700, 360, 420},
                                                   {-120, 300, 300},
                                                   {520, 420, 520},
                                                   {-420, 140, 360},
                                                   {300, 90, 460},
                                                   {820, 210, 340},
                                                   {-860, -60, 500},
                                                   {40, -120, 380},
                                                   {640, -40, 300},
                                                   {-300, -260, 440},
                                                   {420, -300, 360},
                                                   {-640, -400, 320}}};
  int i = 0;
  for (const glm::vec3& s : kStreaks) {
    engine::RectTransform* streak = At("Streak", streaks->gameObject(), kCentre, {s.x, s.y}, {s.z, 12.0f + 4.0f * (i % 3)});
    Img(streak->gameObject(), art::Streak(), engine::Color(1.0f, 1.0f, 1.0f, 0.45f + 0.08f * (i % 4)));
    ++i;
  }
  // Air swirling round the boost button.
  engine::RectTransform* swirl =
      Rect("Swirl", wind->gameObject(), kBottomRight, kBottomRight, kCentre, kBoostAt, glm::vec2(kBoostSide + 190.0f));
  Img(swirl->gameObject(), art::Swirl(), engine::ColorFromHex(0xFFD45C, 0.95f));
  swirl->gameObject().AddComponent<UISpinRotate>();
  // Under everything else on the HUD.
  wind->transform().SetAsFirstSibling();
  wind->gameObject().SetActive(false);
  boost.wind = &wind->gameObject();
}

void BuildBoost(GameObject& hud, SpeedUpBtn& boost) {
  GameObject& go = boost.gameObject();
  engine::RectTransform* glow = Fill("Glow", go, -40.0f);
  Img(glow->gameObject(), art::SoftGlow(), engine::ColorFromHex(0xFF7A1A, 0.45f));
  // The gauge: a dark track and the fill that drains as the boost is used.
  Img(Fill("GaugeTrack", go, -22.0f)->gameObject(), art::Ring(), engine::Color(0.0f, 0.0f, 0.05f, 0.45f));
  engine::RectTransform* gauge = Fill("GasSlider", go, -22.0f);
  engine::Image* fill = Img(gauge->gameObject(), art::Ring(), engine::ColorFromHex(0x5EF0FF));
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Radial360;
  fill->fillOrigin = engine::Image::Origin360Top;
  fill->fillClockwise = true;
  fill->fillAmount = 0.0f;
  boost.GasSlider = &gauge->gameObject();

  Img(Fill("Body", go)->gameObject(), art::Disc(), engine::ColorFromHex(0xFF6A1F), true);
  engine::RectTransform* inner = Fill("Inner", go, 14.0f);
  Img(inner->gameObject(), art::Disc(), engine::ColorFromHex(0xFF9A2E));
  engine::RectTransform* shine = Rect("Shine", go, {0.2f, 0.52f}, {0.8f, 0.92f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Img(shine->gameObject(), art::SoftGlow(), engine::Color(1.0f, 1.0f, 1.0f, 0.4f));
  Img(Fill("Icon", go, 44.0f)->gameObject(), art::BoltIcon(), palette::kWhite);

  GameObject* xOne = Badge(go, "XOne", palette::kGold);
  // One free boost: a count, the same in every language.
  Label(*xOne, "Text", "\u00D71", 42, TextAnchor::MiddleCenter, palette::kInk, true, false);
  boost.XOne = xOne;
  GameObject* ad = Badge(go, "AD", palette::kPurple);
  Img(Fill("Icon", *ad, 10.0f)->gameObject(), art::VideoIcon(), palette::kWhite)->preserveAspect = true;
  ad->SetActive(false);
  boost.AD = ad;
  BuildWind(hud, boost);
}

}  // namespace

InputPanel* BuildHud(GameObject& canvas) {
  engine::RectTransform* root = Fill("InputPanel", canvas);
  GameObject& hud = root->gameObject();
  auto* panel = hud.AddComponent<InputPanel>();
  const engine::Ref<InputPanel> panelRef(panel);

  // --- Top: pause, level, timer ---------------------------------------------------------
  engine::Button* pause = MakeButton(hud, "StopBtn", kTopLeft, {100.0f, -100.0f}, {136.0f, 136.0f},
                                     IconStyle(Glass(), art::PauseIcon(), 84.0f), [panelRef] {
                                       if (InputPanel* p = panelRef.Get()) p->StopBtnClick();
                                     });
  // Keys and pads pause through their own action; a focusable HUD would take the focus
  // from the ride and stand the riding actions down.
  pause->navigation.mode = engine::Navigation::Mode::None;

  engine::RectTransform* level = At("Level", hud, kTop, {0.0f, -66.0f}, {400.0f, 100.0f});
  DropShadow(level->gameObject(), 0.3f, 6.0f, 40.0f);
  RoundedImg(Fill("Body", level->gameObject())->gameObject(), Glass(), 1.6f);
  panel->levelTxt = TextLabel(level->gameObject(), "LevelTxt", text_keys::kLevel, 56,
                              TextAnchor::MiddleCenter, palette::kWhite, true, true, {"1"});

  engine::RectTransform* timer = At("Timer", hud, kTop, {0.0f, -172.0f}, {380.0f, 86.0f});
  RoundedImg(Fill("Body", timer->gameObject())->gameObject(), HighContrast() ? Glass() : engine::ColorFromHex(0x10182A, 0.45f), 1.4f);
  engine::RectTransform* clock = At("Clock", timer->gameObject(), {0.0f, 0.5f}, {52.0f, 0.0f}, {56.0f, 56.0f});
  Img(clock->gameObject(), art::ClockIcon(), palette::kGold);
  engine::Text* time = Label(timer->gameObject(), "TimeTxt", "00:00:00", 48, TextAnchor::MiddleCenter, palette::kGold);
  // Centred in what the clock leaves free.
  time->GetComponent<engine::RectTransform>()->SetOffsetMin({86.0f, 0.0f});
  time->GetComponent<engine::RectTransform>()->SetOffsetMax({-14.0f, 0.0f});
  panel->minuteTxt = time;
  // Under the timer: the live delta against the best run and the time left for the next star.
  {
    auto* ghost = hud.AddComponent<GhostHud>();
    ghost->deltaTxt = Label(At("GhostDelta", hud, kTop, {0.0f, -246.0f}, {300.0f, 56.0f})->gameObject(), "DeltaTxt", "",
                            44, TextAnchor::MiddleCenter, palette::kWhite, true, true);
    ghost->starTxt = Label(At("NextStar", hud, kTop, {0.0f, -298.0f}, {420.0f, 44.0f})->gameObject(), "StarTxt", "", 32,
                           TextAnchor::MiddleCenter, palette::kGold, true, true);
    ghost->deltaTxt.Get()->gameObject().SetActive(false);
    ghost->starTxt.Get()->gameObject().SetActive(false);
  }

  // --- Controls ----------------------------------------------------------------------------
  SpeedUpBtn* back = Control(hud, "RotateCCW", Move::EnumisRotatingCCW, kBottomLeft, kLeanBackAt, kLeanSize);
  GlassDisc(back->gameObject(), art::LeanBackIcon());
  SpeedUpBtn* forward = Control(hud, "RotateCW", Move::EnumisRotatingCW, kBottomLeft, kLeanForwardAt, kLeanSize);
  GlassDisc(forward->gameObject(), art::LeanForwardIcon());

  SpeedUpBtn* brake = Control(hud, "Brake", Move::EnumisBraking, kBottomRight, kBrakeAt, kBrakeSize);
  Pedal(brake->gameObject(), palette::kRed, "hud.brake");
  SpeedUpBtn* throttle = Control(hud, "SpeedUp", Move::EnumisSpeedUp, kBottomRight, kThrottleAt, kThrottleSize);
  Pedal(throttle->gameObject(), palette::kGreen, "hud.gas");

  SpeedUpBtn* boost = Control(hud, "Gas", Move::EnumisGas, kBottomRight, kBoostAt, {kBoostSide, kBoostSide});
  BuildBoost(hud, *boost);

  // --- The flip popup, under the timer ------------------------------------------------------
  engine::RectTransform* flip = At("FlipToast", hud, kTop, {0.0f, -300.0f}, {700.0f, 120.0f});
  auto* toast = flip->gameObject().AddComponent<FlipToast>();
  engine::RectTransform* flipText = At("Text", flip->gameObject(), kCentre, {0.0f, 0.0f}, {700.0f, 120.0f});
  toast->text = TextLabel(flipText->gameObject(), "Label", "hud.flip", 84, TextAnchor::MiddleCenter, palette::kGold,
                          true, true, {std::to_string(FinishPanel::kCoinsPerFlip)});
  toast->text->gameObject().SetActive(false);

  if (HighContrast()) HardenShadows(hud);
  hud.SetActive(false);
  return panel;
}

}  // namespace content::ui
