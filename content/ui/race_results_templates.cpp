// The race results as the finishing order needs them: the place, the coins, Home and the
// rematch. A plain card each; the podium, badges and cheering riders come with the
// results screens.
#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "game/race/fail_panel.h"
#include "game/race/win_panel.h"

namespace content::ui {

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr glm::vec2 kCentre{0.5f, 0.5f};

// Builds a tinted row with a caption on the left and a coin at the right edge, and returns just
// the number's text, which is the part that changes.
engine::Text* Row(GameObject& card, const char* name, float y, const char* captionKey) {
  engine::RectTransform* row = At(name, card, kCentre, {0.0f, y}, {760.0f, 84.0f});
  GameObject& go = row->gameObject();
  RoundedImg(go, engine::WithAlpha(palette::kInk, 0.07f), 0.8f);
  engine::RectTransform* caption = Rect("Caption", go, {0, 0}, {0.6f, 1}, {0, 0.5f}, {40.0f, 0.0f}, {-40.0f, 0.0f});
  TextLabel(caption->gameObject(), "Text", captionKey, 42, TextAnchor::MiddleLeft, palette::kInk, true, false);
  // In row units this box spans 346 to 726. The coin takes 674 to 726 and the number ends at 634,
  // right-aligned, so digits grow to the left and the coin stays put.
  engine::RectTransform* value = Rect("Value", go, {0.5f, 0}, {1, 1}, {1, 0.5f}, {-34.0f, 0.0f}, {0.0f, 0.0f});
  Img(At("Coin", value->gameObject(), {1.0f, 0.5f}, {-26.0f, 0.0f}, {52.0f, 52.0f})->gameObject(), art::Coin(),
      palette::kWhite);
  engine::RectTransform* number =
      Rect("Number", value->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-46.0f, 0.0f}, {-92.0f, 0.0f});
  return Label(number->gameObject(), "Text", "0", 50, TextAnchor::MiddleRight, palette::kInk, true, false);
}

// The panel root, its card "Bg" and the place line; returns the card.
GameObject& ResultCard(GameObject& panel, const char* titleKey, engine::Text** place) {
  // Writes the place label to *place, so place must not be null; the label starts empty and is
  // filled in later through the panel.
  GameObject& card = Card(panel, {1100.0f, 760.0f}, titleKey);
  // Renamed after Card has built it, so both result panels have a child called "Bg".
  card.name = "Bg";
  engine::RectTransform* line = At("Place", card, kCentre, {0.0f, 170.0f}, {700.0f, 110.0f});
  *place = Label(line->gameObject(), "Text", "", 84, TextAnchor::MiddleCenter, palette::kCardHeader);
  return card;
}

// Shared by the win and fail panels, which must both offer HomeBtnClick() and ReMatch(). The
// handlers hold a Ref and do nothing when it yields null.
template <class Panel>
void Buttons(GameObject& card, Panel* panel) {
  const engine::Ref<Panel> p(panel);
  MakeButton(card, "HomeBtn", kCentre, {-200.0f, -280.0f}, {260.0f, 140.0f},
             IconStyle(palette::kBlue, art::HomeIcon(), 90.0f), [p] {
               if (Panel* q = p.Get()) q->HomeBtnClick();
             });
  engine::Button* again = MakeButton(card, "RePlayBtn", kCentre, {200.0f, -280.0f}, {260.0f, 140.0f},
                                     IconStyle(palette::kGreen, art::PlayIcon(), 80.0f), [p] {
                                       if (Panel* q = p.Get()) q->ReMatch();
                                     });
  // Key and pad focus starts on the rematch, not on Home.
  again->navigation.focusPriority = 1;
}

}  // namespace

// Builds both result panels, hidden, on the canvas and returns neither, so callers have to find
// them there. The blocks keep the same local names apart.
void BuildRaceResults(GameObject& canvas) {
  {
    GameObject& go = DimmedPanel(canvas, "WinPanel")->gameObject();
    auto* panel = go.AddComponent<WinPanel>();
    engine::Text* place = nullptr;
    GameObject& card = ResultCard(go, "race.win_title", &place);
    // ResultCard has set place by now; the assignment must come after that call.
    panel->placeText = place;
    // Rows 84 high, 94 apart, leave gaps of 10. The lowest ends at -190, 20 above the buttons.
    panel->rankCoin = Row(card, "RankCoin", 40.0f, "race.place_coins");
    panel->filpCoin = Row(card, "FlipCoin", -54.0f, "results.flips");
    panel->totalCoin = Row(card, "TotalCoin", -148.0f, "results.total");
    Buttons(card, panel);
    go.SetActive(false);
  }
  {
    GameObject& go = DimmedPanel(canvas, "FailPanel")->gameObject();
    auto* panel = go.AddComponent<FailPanel>();
    engine::Text* place = nullptr;
    GameObject& card = ResultCard(go, "race.fail_title", &place);
    panel->placeText = place;
    // This panel has no row for place coins, so its two rows are spaced 100 apart instead of 94.
    panel->filpCoin = Row(card, "FlipCoin", 0.0f, "results.flips");
    panel->totalCoin = Row(card, "TotalCoin", -100.0f, "results.total");
    Buttons(card, panel);
    // Hidden once complete, like the win panel, so neither shows before the race is decided.
    go.SetActive(false);
  }
}

}  // namespace content::ui
