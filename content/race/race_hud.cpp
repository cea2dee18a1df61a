// The race additions to the riding HUD: the standings column down the left, the player's
// place at the top right, and the progress bar that takes the level box's place.
#include "content/race/race_art.h"
#include "content/race/race_templates.h"
#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "engine/core/transform.h"
#include "game/hud/input_panel.h"
#include "game/race/motor_schedule.h"
#include "game/race/rank_mgr.h"
#include "game/race/rank_txt.h"

#include <array>

namespace content::race {

namespace {

using engine::GameObject;
using engine::TextAnchor;
using namespace content::ui;

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
// The column sits under the pause button and clear of the lean buttons on the shortest
// phone screens. At() places a rect by its corner at the anchor.
constexpr glm::vec2 kRowSize{360.0f, 54.0f};
constexpr float kRowGap = 6.0f;
constexpr float kColumnTop = -252.0f;
constexpr float kColumnLeft = 40.0f;

const std::array<const char*, 5> kRowNames{"NumberOne", "NumberTwo", "NumberThree", "NumberFour", "NumberFive"};

// One standings row: place number, portrait, name, and the arrow that marks the player.
void Row(GameObject& parent, int place, float y, RankMgr& ranks) {
  engine::RectTransform* r = At(kRowNames[static_cast<std::size_t>(place)], parent, kTopLeft, {kColumnLeft, y}, kRowSize);
  GameObject& row = r->gameObject();
  RoundedImg(Fill("Body", row)->gameObject(), palette::kHudGlass, 1.0f);
  engine::RectTransform* number = Rect("Number", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {32.0f, 0.0f}, {44.0f, 44.0f});
  engine::Image* numberImg = RoundedImg(number->gameObject(), engine::ColorFromHex(0x3388BA), 0.7f);
  Label(number->gameObject(), "Digit", std::to_string(place + 1), 32, TextAnchor::MiddleCenter, palette::kWhite, true,
        false);
  engine::RectTransform* portrait =
      Rect("Image (1)", row, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {88.0f, 0.0f}, {50.0f, 50.0f});
  engine::Image* face = Img(portrait->gameObject(), art::Portrait(1), palette::kWhite);
  engine::RectTransform* name = Rect("Text", row, {0, 0}, {1, 1}, {0, 0.5f}, {126.0f, 0.0f}, {-176.0f, -6.0f});
  engine::Text* label = Label(name->gameObject(), "Label", "", 32, TextAnchor::MiddleLeft, palette::kWhite);
  auto* marker = label->gameObject().AddComponent<RankTxt>();
  marker->numberImg = numberImg;
  engine::RectTransform* arrow =
      Rect("LeftPointtriangle", row, {1.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {22.0f, 0.0f}, {30.0f, 36.0f});
  Img(arrow->gameObject(), art::LeftTriangle(), palette::kGold);
  arrow->gameObject().SetActive(false);
  marker->leftPointTriangle = &arrow->gameObject();
  ranks.textSum[static_cast<std::size_t>(place)] = label;
  ranks.imagesSum[static_cast<std::size_t>(place)] = face;
}

void Standings(GameObject& hud, RankMgr& ranks) {
  Row(hud, 0, kColumnTop, ranks);
  // The rows below the leader sit on one backing, so the finish line finds them together.
  engine::RectTransform* bg = Rect("RankBG", hud, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  for (int place = 1; place < 5; ++place) {
    Row(bg->gameObject(), place, kColumnTop - static_cast<float>(place) * (kRowSize.y + kRowGap), ranks);
  }
}

void Place(GameObject& hud, RankMgr& ranks) {
  // Beside the pause button, over the standings it sums up.
  engine::RectTransform* box = At("Place", hud, kTopLeft, {255.0f, -100.0f}, {180.0f, 136.0f});
  DropShadow(box->gameObject(), 0.3f, 6.0f, 40.0f);
  RoundedImg(Fill("Body", box->gameObject())->gameObject(), palette::kHudGlass, 1.4f);
  engine::RectTransform* caption = Rect("Caption", box->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-20, 44});
  TextLabel(caption->gameObject(), "Text", "race.place", 30, TextAnchor::MiddleCenter, palette::kWhite);
  engine::RectTransform* num = Rect("CurNum", box->gameObject(), {0, 0}, {0.62f, 1}, {1, 0}, {8, 6}, {0, -52});
  ranks.curNum = Label(num->gameObject(), "Text", "1", 84, TextAnchor::MiddleRight, palette::kGold);
  engine::RectTransform* of = Rect("Of", box->gameObject(), {0.62f, 0}, {1, 1}, {0, 0}, {8, 18}, {-16, -70});
  Label(of->gameObject(), "Text", "/5", 40, TextAnchor::MiddleLeft, palette::kWhite);
}

// The bar runs MotorSchedule::kBarLength units from the start (x 0) to the line; a marker's
// x is its rider's share of the way there.
void Schedule(GameObject& hud) {
  engine::RectTransform* bar = At("Schedule", hud, kTop, {0.0f, -70.0f}, {MotorSchedule::kBarLength + 120.0f, 96.0f});
  GameObject& go = bar->gameObject();
  RoundedImg(Fill("Body", go)->gameObject(), palette::kHudGlass, 1.4f);
  engine::RectTransform* track = At("Track", go, kCentre, {0.0f, -8.0f}, {MotorSchedule::kBarLength, 14.0f});
  RoundedImg(track->gameObject(), engine::Color(1.0f, 1.0f, 1.0f, 0.35f), 0.4f);
  engine::RectTransform* flag = At("Flag", go, {0.5f, 0.5f}, {MotorSchedule::kBarLength * 0.5f + 8.0f, 8.0f}, {52.0f, 52.0f});
  Img(flag->gameObject(), art::FinishFlag(), palette::kWhite);
  engine::RectTransform* markers = Rect("Markers", go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f},
                                        {-MotorSchedule::kBarLength * 0.5f, -8.0f}, {MotorSchedule::kBarLength, 0.0f});
  // Markers sit with their centre on the track; the player's is drawn last, on top.
  // Marker names differ from the riders' own: lookups by name must find the riders.
  struct Rider {
    const char* root;
    const char* marker;
    engine::Color colour;
  };
  const Rider riders[] = {{"EnemyBlue", "BlueMarker", palette::kBlue},
                          {"EnemyPurple", "PurpleMarker", palette::kPurple},
                          {"EnemyYellow", "YellowMarker", palette::kGold},
                          {"EnemyWhite", "WhiteMarker", engine::ColorFromHex(0xE8ECF2)},
                          {"BikeAndCharacter", "PlayerMarker", palette::kRed}};
  for (const Rider& r : riders) {
    const bool player = std::string_view(r.root) == "BikeAndCharacter";
    const float side = player ? 46.0f : 34.0f;
    engine::RectTransform* m = Rect(r.marker, markers->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f},
                                    {MotorSchedule::kBarOffset, 0.0f}, {side, side});
    Img(Fill("Rim", m->gameObject(), -4.0f)->gameObject(), ui::art::Disc(), player ? palette::kWhite : palette::kInk);
    Img(Fill("Dot", m->gameObject())->gameObject(), ui::art::Disc(), r.colour);
    auto* follow = m->gameObject().AddComponent<MotorSchedule>();
    follow->bikeName = r.root;
  }
}

}  // namespace

InputPanel* BuildRaceHud(GameObject& canvas, RankMgr& rankMgr) {
  InputPanel* hud = BuildHud(canvas);
  GameObject& go = hud->gameObject();
  // A race counts places, not levels: the progress bar takes the level box's place.
  if (engine::Transform* level = go.transform().Find("Level")) level->gameObject().SetActive(false);
  Standings(go, rankMgr);
  Place(go, rankMgr);
  Schedule(go);
  return hud;
}

}  // namespace content::race
