/*
 * Builds the level select: the template of one level cell with its theme pictures, the paged panel
 * around the cells, and the toast used for notices. RegisterLevelCellTemplates puts the cell
 * builder and the pictures into Resources under the default paths of LevelConfig. BuildSelectPanel
 * nests a scroll view in a card and wires the grid, the snap controller, the arrows and the page
 * dots to one another. It leaves Pages empty, since LevelGridCreate adds the pages. Optional
 * parts, the panel and the toast start switched off.
 */
#include "content/scenes/menu_templates.h"

#include "content/ui/menu_art.h"
#include "content/ui/ui_art.h"
#include "engine/platform/resources.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "game/menus/level_cell.h"
#include "game/menus/level_cell_images.h"
#include "game/menus/level_grid_create.h"
#include "game/menus/msg_panel.h"
#include "game/menus/scroll_rect_snap_controller.h"
#include "game/menus/select_panel.h"
#include "game/state/level_config.h"

#include <string>

namespace content::scenes::menu {

namespace {

using content::ui::At;
using content::ui::ButtonStyle;
using content::ui::IconStyle;
using content::ui::Img;
using content::ui::RoundedImg;
using engine::ColorFromHex;
namespace palette = content::ui::palette;
namespace art = content::ui::art;

// Anchor for parts whose position is measured from the middle of their parent.
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// The cell pictures, one per map of the ladder in catalogue order, with the names the
// colour table of the level numbers uses.
struct CellTheme {
  const char* name;
  // Painted back to front: sky over the whole picture, then the far ridge, then the near ground.
  engine::Color sky, ground, crest;
};
// The order matters: RegisterLevelCellTemplates copies it into the sprite list, so moving a row
// changes which index a picture has.
constexpr CellTheme kThemes[] = {
    {"LevelCell_Snow", ColorFromHex(0xBFE3F7), ColorFromHex(0xF4FAFF), ColorFromHex(0xD5E8F5)},
    {"LevelCell_Sand", ColorFromHex(0xFFD89A), ColorFromHex(0xE0A458), ColorFromHex(0xF2C27A)},
    {"LevelCell_Grass", ColorFromHex(0x6CC3F2), ColorFromHex(0x3F8A3A), ColorFromHex(0x69B552)},
    {"LevelCell_Volcanic", ColorFromHex(0x5A2330), ColorFromHex(0x2A1418), ColorFromHex(0xC2452D)},
    {"LevelCell_Beach", ColorFromHex(0x8EE3F0), ColorFromHex(0x2BB3C0), ColorFromHex(0xF6DFA4)},
};

// Coordinates run from 0 to 1 with y upwards, and later shapes cover earlier ones, so the drawing
// order must stay as it is.
std::shared_ptr<engine::Sprite> CellPicture(const CellTheme& t) {
  art::Painter p(256);
  p.Colour(t.sky).RoundRect({0.0f, 0.0f}, {1.0f, 1.0f}, 0.16f);
  p.Colour(t.crest).Polygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.5f}, {0.72f, 0.62f}, {0.45f, 0.44f}, {0.18f, 0.56f},
                            {0.0f, 0.48f}});
  // The ground peaks at 0.4 while the ridge behind it never drops below 0.44, so a band of the
  // crest colour shows across the full width.
  p.Colour(t.ground).Polygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.36f}, {0.6f, 0.3f}, {0.3f, 0.4f}, {0.0f, 0.32f}});
  // Rounded corners cut from the hills as well.
  p.Erase().RoundRectFrame({-0.1f, -0.1f}, {1.1f, 1.1f}, 0.26f, 0.1f);
  return p.Sprite();
}

// Fills an empty object handed in by the template system. Children are drawn in the order they are
// made, so the steps below also set what covers what.
void BuildLevelCell(engine::GameObject& root) {
  root.SetLayer(5);
  auto* r = root.AddComponent<engine::RectTransform>();
  r->sizeDelta = {200.0f, 200.0f};
  content::ui::DropShadow(root, 0.35f, 8.0f, 30.0f);
  // The cell has no picture of its own yet; the theme pictures are registered separately. It takes
  // the pointer for the whole cell and is the graphic the button tints.
  engine::Image* img = Img(root, nullptr, engine::Color(1.0f), true);
  auto* button = root.AddComponent<engine::Button>();
  button->targetGraphic = img;
  // White leaves the picture's colours as they are, so a disabled cell is not greyed by the
  // button; the Mask child does the darkening.
  button->colors.disabledColor = engine::Color(1.0f);

  engine::RectTransform* num = At("LevelNum", root, kCentre, {0.0f, 18.0f}, {170.0f, 110.0f});
  content::ui::Label(num->gameObject(), "Text", "1", 78, engine::TextAnchor::MiddleCenter, palette::kWhite);

  // Three star slots along the bottom, the lit star over each.
  engine::RectTransform* stars = At("StarList", root, {0.5f, 0.0f}, {0.0f, 36.0f}, {170.0f, 52.0f});
  // The slots stand at x = -54, 0 and 54, with the middle one raised by 6. The outer edges reach
  // 79, inside the list's half width of 85.
  for (int n = 1; n <= 3; ++n) {
    const std::string slot = "Star" + std::to_string(n) + "Gray";
    engine::RectTransform* s = At(slot.c_str(), stars->gameObject(), kCentre,
                                  {static_cast<float>(n - 2) * 54.0f, n == 2 ? 6.0f : 0.0f}, {50.0f, 50.0f});
    Img(s->gameObject(), art::StarSlot(), ColorFromHex(0x000000, 0.35f));
    // Only the number in brackets counts up: the names are "Star1Light (1)", "Star1Light (2)" and
    // "Star1Light (3)", while the slots are Star1Gray to Star3Gray. Code that looks stars up by
    // name has to follow both patterns.
    const std::string lit = "Star1Light (" + std::to_string(n) + ")";
    engine::RectTransform* l = content::ui::Fill(lit.c_str(), s->gameObject());
    Img(l->gameObject(), art::StarIcon(), engine::Color(1.0f));
    // A fresh cell therefore shows three empty slots.
    l->gameObject().SetActive(false);
  }

  // Made after the number and stars so that it dims them, and before the lock so that the lock
  // stays bright.
  engine::RectTransform* mask = content::ui::Fill("Mask", root);
  RoundedImg(mask->gameObject(), ColorFromHex(0x0B1020, 0.5f), 1.0f);
  mask->gameObject().SetActive(false);
  engine::RectTransform* lock = At("Lock", root, kCentre, {0.0f, -50.0f}, {64.0f, 64.0f});
  Img(lock->gameObject(), art::LockIcon(), ColorFromHex(0xF3F5FA));
  lock->gameObject().SetActive(false);

  // The negative inset lets the frame stand out 10 units past each side of the 200-unit cell.
  engine::RectTransform* frame = content::ui::Fill("LightFrame", root, -10.0f);
  // Painted when the first cell is built and shared by all later ones, so a full grid does not
  // paint it again for each cell.
  static const auto frameSprite = [] {
    art::Painter painter(256);
    painter.RoundRectFrame({0.02f, 0.02f}, {0.98f, 0.98f}, 0.16f, 0.05f);
    return painter.Sprite();
  }();
  Img(frame->gameObject(), frameSprite, palette::kGold);
  frame->gameObject().SetActive(false);

  root.AddComponent<LevelCell>();
}

}  // namespace

// The paths are read from a default LevelConfig, so a config with other paths would not find these
// entries. A repeated call paints the pictures anew.
void RegisterLevelCellTemplates() {
  LevelConfig defaults;
  engine::Resources::RegisterTemplate(defaults.levelCellPrefabPath, BuildLevelCell);
  auto images = std::make_shared<LevelCellImages>();
  for (const CellTheme& t : kThemes) {
    // Sprites and names grow together: entry i of one list belongs to entry i of the other.
    images->sprites.push_back(CellPicture(t));
    images->names.emplace_back(t.name);
  }
  engine::Resources::RegisterAsset(defaults.levelCellImagesPath, images);
}

MsgPanel* BuildToast(engine::GameObject& parent, const char* name) {
  engine::RectTransform* notice = At(name, parent, kCentre, {0.0f, 60.0f}, {1200.0f, 150.0f});
  ui::Panel(notice->gameObject(), ColorFromHex(0x17243F, 0.92f), 0.3f);
  auto* msg = notice->gameObject().AddComponent<MsgPanel>();
  // The label starts empty; whoever shows the toast supplies the text through this reference.
  msg->msgTxt = content::ui::WrapLines(content::ui::Label(notice->gameObject(), "Text", "", 56,
                                                          engine::TextAnchor::MiddleCenter, palette::kWhite, true,
                                                          false));
  notice->gameObject().SetActive(false);
  return msg;
}

SelectPanel* BuildSelectPanel(engine::GameObject& canvas) {
  engine::RectTransform* root = content::ui::DimmedPanel(canvas, "SelectPanel");
  engine::GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<SelectPanel>();
  panel->enter = AniDir::Up;
  panel->exit = AniDir::Up;
  engine::GameObject& card = content::ui::Card(go, {1780.0f, 930.0f}, "select.title");

  // One size serves the visible window and the snap step. They must agree, or a snapped page would
  // rest off centre: with pages 1600 wide, page 3 sits at content x = -3200.
  const glm::vec2 page(1600.0f, 640.0f);
  engine::RectTransform* pager = At("Pager", card, kCentre, {0.0f, -45.0f}, page);
  // The drag surface between the cells, and the clip of the pages beside this one.
  Img(pager->gameObject(), nullptr, ColorFromHex(0xF1E6D2), true);
  // Clips only what is under Pager. The arrows and dots are children of the card for that reason.
  pager->gameObject().AddComponent<engine::RectMask2D>();
  engine::RectTransform* pages = content::ui::Fill("Pages", pager->gameObject());
  // Its left edge is the first page's: content x = 0 shows page 1, and the pages the grid
  // adds widen it to the right.
  pages->pivot = {0.0f, 0.5f};
  auto* scroll = pager->gameObject().AddComponent<engine::ScrollRect>();
  scroll->content = pages;
  scroll->viewport = pager;
  scroll->movementType = engine::ScrollRect::MovementType::Elastic;
  auto* snap = pager->gameObject().AddComponent<ScrollRectSnapController>();
  snap->cellSizeX = page.x;
  snap->cellSizeY = page.y;
  snap->scrollRect = scroll;
  // Off for now, as Pages has nothing in it to snap to at this point. LevelGridCreate gets the
  // controller just below.
  snap->SetEnabled(false);
  auto* create = pages->gameObject().AddComponent<LevelGridCreate>();
  create->scrollRect = scroll;
  create->snapController = snap;
  create->rectTransform = pages;

  // The handlers keep a Ref and test it on each click, so a press after the controller is gone
  // does nothing instead of using a dead pointer.
  const engine::Ref<ScrollRectSnapController> s(snap);
  // The button spans x = -885 to -775: inside the card's edge at -890 and 25 units over the page's
  // edge at -800. Being made after the pager, it is drawn on top there.
  snap->backwardButton = content::ui::MakeButton(card, "PrevBtn", kCentre, {-830.0f, -45.0f}, {110.0f, 150.0f},
                                                 IconStyle(palette::kBlue, art::ArrowLeftIcon(), 70.0f), [s] {
                                                   if (ScrollRectSnapController* c = s.Get()) c->BackwardButtonPressed();
                                                 });
  snap->forwardButton = content::ui::MakeButton(card, "NextBtn", kCentre, {830.0f, -45.0f}, {110.0f, 150.0f},
                                                IconStyle(palette::kBlue, art::ArrowRightIcon(), 70.0f), [s] {
                                                  if (ScrollRectSnapController* c = s.Get()) c->ForwardButtonPressed();
                                                });
  engine::RectTransform* dots = At("Dots", card, {0.5f, 0.0f}, {-120.0f, 42.0f}, {520.0f, 40.0f});
  // Uses the same count and default capacity constants as the config, so the number of dots
  // follows when either changes.
  const int pagesNeeded = LevelGridCreate::PageCount(LevelConfig::LEVEL_COUNT, LevelConfig().GRID_CAPACITY);
  for (int a = 0; a < pagesNeeded; ++a) {
    // Centres the row about 0 with 50 units between dots: three pages give -50, 0 and 50, four
    // give -75, -25, 25 and 75.
    const float x = (static_cast<float>(a) - (pagesNeeded - 1) * 0.5f) * 50.0f;
    engine::RectTransform* dot = At(("Dot" + std::to_string(a)).c_str(), dots->gameObject(), kCentre, {x, 0.0f},
                                    {26.0f, 26.0f});
    Img(dot->gameObject(), art::Disc(), ColorFromHex(0x1B2233, 0.25f));
    engine::RectTransform* on = content::ui::Fill("On", dot->gameObject(), -4.0f);
    Img(on->gameObject(), art::Disc(), palette::kOrange);
    on->gameObject().SetActive(false);
  }
  // Handed over once the dots exist, in page order, with every "On" mark still off.
  snap->indicatorRoot = &dots->gameObject();
  engine::RectTransform* pageText = At("PageText", card, {0.5f, 0.0f}, {300.0f, 42.0f}, {200.0f, 56.0f});
  snap->pageText = content::ui::Label(pageText->gameObject(), "Text", "1 / 9", 40, engine::TextAnchor::MiddleCenter,
                                      palette::kInk, true, false);

  const engine::Ref<SelectPanel> p(panel);
  content::ui::MakeButton(card, "CloseBtn", {1.0f, 1.0f}, {-10.0f, -10.0f}, {110.0f, 110.0f},
                          IconStyle(palette::kRed, art::CloseIcon(), 56.0f, true), [p] {
                            if (SelectPanel* q = p.Get()) q->Close();
                          });
  // A child of the panel rather than the card, and made after it, so the notice covers the card.
  panel->noticePanel = BuildToast(go, "NoticeMsg");
  // Switched off last, when the whole tree is built and wired.
  go.SetActive(false);
  return panel;
}

}  // namespace content::scenes::menu
