// The level select's pages and cells: how the ladder splits into pages, what each cell
// shows for the progress stored, and paging by buttons and by swipe.
#include "ui_fixture.h"

#include "content/scenes/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/level_cell.h"
#include "game/menus/level_gird.h"
#include "game/menus/level_grid_create.h"
#include "game/menus/scroll_rect_snap_controller.h"
#include "game/state/level_config.h"
#include "game/flow/main_root.h"

#include <string>

namespace {

using engine::GameObject;

struct PageCase {
  int levels, capacity, pages;
};

TEST(LevelGridPages, PagesAndCellsSplitTheLadder) {
  const PageCase pages[] = {{120, 14, 9}, {112, 14, 8}, {113, 14, 9}, {1, 14, 1}, {0, 14, 0}, {120, 0, 0}};
  for (const PageCase& c : pages) {
    EXPECT_EQ(LevelGridCreate::PageCount(c.levels, c.capacity), c.pages) << c.levels << " levels, " << c.capacity;
  }
  struct CellCase {
    int start, cells;
  };
  // 120 levels, 14 a page: full pages, then the last one holding 113 to 120.
  const CellCase cells[] = {{1, 14}, {15, 14}, {99, 14}, {113, 8}, {120, 1}, {121, 0}};
  for (const CellCase& c : cells) EXPECT_EQ(LevelGird::CellCount(c.start, 14, 120), c.cells) << "page at " << c.start;
  // Seven columns of 200 across a 1600 page, two rows of 200 in 640.
  const engine::RectOffset pad = LevelGridCreate::PagePadding({1600, 640}, {200, 200}, 14, 2);
  EXPECT_EQ(pad.left, 14.0f);
  EXPECT_EQ(pad.top, 60.0f);
}

class LevelSelectTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    BootServices();
    // The catalogue arrives a frame or two after start-up.
    FramesUntil([] { return GlobalValuesManager::levelConfig != nullptr; });
    ASSERT_NE(GlobalValuesManager::levelConfig, nullptr);
  }
  void Open() {
    content::scenes::RegisterSceneTemplates();
    ASSERT_NE(Instantiate(MainRoot::kMenuTemplate), nullptr);
    Frames(2);
    Tap("Canvas/MainPanel/LevelsBtn");
    Frames(30);
    snap = Get<ScrollRectSnapController>("Canvas/SelectPanel/Card/Pager");
    ASSERT_NE(snap, nullptr);
  }
  static GameObject* Cell(int level) {
    const int page = (level - 1) / 14;
    return Find("Canvas/SelectPanel/Card/Pager/Pages/Gird_" + std::to_string(page) + "/levelcell_" +
                std::to_string(level));
  }
  static bool On(GameObject* cell, const std::string& child) {
    engine::Transform* t = cell ? cell->transform().Find(child) : nullptr;
    return t && t->gameObject().activeSelf();
  }
  float ContentX() const { return AnchoredPos("Canvas/SelectPanel/Card/Pager/Pages").x; }
  ScrollRectSnapController* snap = nullptr;
};

TEST_F(LevelSelectTest, EachCellShowsItsLockStarsAndFrame) {
  GlobalValuesManager::unlockLevel = 4;
  store->SetInt("CurrentLevel", 4);
  store->SetInt("StarLevel1", 3);
  store->SetInt("StarLevel2", 2);
  store->SetInt("StarLevel3", 0);
  store->SetInt("StarLevel6", 3);  // won once, then the store lost the unlock: still locked
  Open();
  struct Case {
    int level;
    bool locked;
    int stars;
    bool framed;
  };
  const Case cases[] = {{1, false, 3, false}, {2, false, 2, false}, {3, false, 0, false},
                        {4, false, 0, true},  {5, true, 0, false},  {6, true, 0, false}, {120, true, 0, false}};
  for (const Case& c : cases) {
    GameObject* cell = Cell(c.level);
    ASSERT_NE(cell, nullptr) << "level " << c.level;
    EXPECT_EQ(On(cell, "Lock"), c.locked) << "level " << c.level;
    EXPECT_EQ(On(cell, "Mask"), c.locked) << "level " << c.level;
    EXPECT_EQ(cell->GetComponent<engine::Button>()->interactable, !c.locked) << "level " << c.level;
    int stars = 0;
    for (int n = 1; n <= 3; ++n) stars += On(cell, LevelCell::StarPath(n)) ? 1 : 0;
    EXPECT_EQ(stars, c.stars) << "level " << c.level;
    EXPECT_EQ(On(cell, "LightFrame"), c.framed) << "level " << c.level;
  }
  // Nine pages, the last partly filled.
  EXPECT_EQ(snap->PageCount(), 9);
  EXPECT_EQ(Find("Canvas/SelectPanel/Card/Pager/Pages/Gird_8")->transform().childCount(), 8);
  EXPECT_EQ(Cell(121), nullptr);
}

TEST_F(LevelSelectTest, ItOpensOnThePageOfTheCurrentLevelAndPagesByButtonsAndSwipes) {
  GlobalValuesManager::currentLevel = 30;  // the third page: 29 to 42
  Open();
  EXPECT_EQ(snap->currentCharacter, 2);
  EXPECT_FLOAT_EQ(ContentX(), -2 * snap->cellSizeX);

  Tap("Canvas/SelectPanel/Card/NextBtn");
  // A second press inside the debounce does nothing.
  Tap("Canvas/SelectPanel/Card/NextBtn");
  Seconds(1.0);
  EXPECT_EQ(snap->currentCharacter, 3);
  EXPECT_FLOAT_EQ(ContentX(), -3 * snap->cellSizeX);
  Tap("Canvas/SelectPanel/Card/PrevBtn");
  Seconds(1.0);
  EXPECT_EQ(snap->currentCharacter, 2);

  // A swipe to the left a fifth of a page turns forward; a short drag springs back.
  GameObject* pager = Find("Canvas/SelectPanel/Card/Pager", false);
  auto swipe = [&](float dx) {
    const glm::vec2 at = *engine::UiScreenCentre(*pager);
    rt->input().QueuePointer({engine::PointerEvent::Type::Down, 3, at});
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      rt->input().QueuePointer({engine::PointerEvent::Type::Move, 3, at + glm::vec2(dx * i / 10.0f, 0.0f)});
      Frames(1);
    }
    rt->input().QueuePointer({engine::PointerEvent::Type::Up, 3, at + glm::vec2(dx, 0.0f)});
    Frames(1);
    Seconds(1.0);
  };
  swipe(-0.2f * snap->cellSizeX);
  EXPECT_EQ(snap->currentCharacter, 3);
  EXPECT_NEAR(ContentX(), -3 * snap->cellSizeX, 0.5f);
  swipe(0.05f * snap->cellSizeX);
  EXPECT_EQ(snap->currentCharacter, 3);
  EXPECT_NEAR(ContentX(), -3 * snap->cellSizeX, 0.5f);
  swipe(0.2f * snap->cellSizeX);
  EXPECT_EQ(snap->currentCharacter, 2);

  // The last page and no further.
  snap->GoToPage(8);
  Seconds(1.0);
  Tap("Canvas/SelectPanel/Card/NextBtn");
  Seconds(1.0);
  EXPECT_EQ(snap->currentCharacter, 8);
  EXPECT_FALSE(Get<engine::Button>("Canvas/SelectPanel/Card/NextBtn")->interactable);
}

}  // namespace
