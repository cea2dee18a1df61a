/*
 * Drives the slider, toggle, scroll rect, grid layout and content size fitter and checks the
 * geometry and notifications that result. A test builds its widgets with MakeRect, sets their
 * public fields, sends pointer events at positions converted by Screen, and calls Frame before it
 * reads the outcome. ScrollTest adds a shared view with wide content and a Drag helper on top of
 * that fixture. The layout tests use no pointer at all: they fill a grid with children, run a
 * frame and compare the corners or the size.
 */
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_screen.h"
#include "ui_fixture.h"

#include <vector>

namespace engine {
namespace {

using testing_ui::UiFixture;
using Type = PointerEvent::Type;
using WidgetsTest = UiFixture;

using SliderTest = UiFixture;

TEST_F(SliderTest, PressAndDragSetTheValueAndMoveFillAndHandle) {
  RectTransform* root = MakeRect("Slider", {0, 0}, {1000, 40});
  auto* s = root->gameObject().AddComponent<Slider>();
  root->gameObject().AddComponent<Image>();  // the track takes the hits
  RectTransform* fill = MakeRect("Fill", {0, 0}, {0, 0}, &root->gameObject());
  fill->gameObject().AddComponent<Image>()->raycastTarget = false;
  RectTransform* handle = MakeRect("Handle", {0, 0}, {40, 40}, &root->gameObject());
  handle->gameObject().AddComponent<Image>()->raycastTarget = false;
  s->fillRect = fill;
  s->handleRect = handle;
  s->minValue = 10.0f;
  s->maxValue = 20.0f;
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  // The track spans x from -500 to 500, so -250 is (500 - 250) / 1000 = 0.25 of the way and the
  // value is 10 + 0.25 × 10 = 12.5.
  Pointer(Type::Down, 1, Screen({-250, 0}));  // a quarter along
  Frame();
  EXPECT_NEAR(s->value(), 12.5f, 1e-3f);
  // The fill grows by moving its right anchor while the left one stays at 0, whereas the handle is
  // placed by its own anchors at the same fraction.
  EXPECT_NEAR(fill->anchorMax.x, 0.25f, 1e-4f);
  EXPECT_EQ(fill->anchorMin.x, 0.0f);
  EXPECT_NEAR(handle->anchorMin.x, 0.25f, 1e-4f);
  // Sliders follow the finger at once, with no drag threshold.
  Pointer(Type::Move, 1, Screen({253, 0}));
  Frame();
  // (253 + 500) / 1000 = 0.753, which maps to 10 + 7.53.
  EXPECT_NEAR(s->value(), 17.53f, 1e-3f);
  Pointer(Type::Move, 1, Screen({900, 0}));  // past the end clamps
  Pointer(Type::Up, 1, Screen({900, 0}));
  Frame();
  EXPECT_EQ(s->value(), 20.0f);
  // One notification each for the press, the first move and the clamped move. The release at the
  // same spot changes nothing and adds none.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.back(), 20.0f);

  s->wholeNumbers = true;
  // 14.4 is rounded to 14 and raises the fourth notification. The silent set to 16 below then
  // leaves the count at four.
  s->SetValue(14.4f);
  EXPECT_EQ(s->value(), 14.0f);
  s->SetValueWithoutNotify(16.0f);
  EXPECT_EQ(seen.size(), 4u);
  s->SetValue(16.0f);  // unchanged: no notification
  EXPECT_EQ(seen.size(), 4u);
  s->interactable = false;
  // A press at the left end would give the minimum of 10, so a value still at 16 shows that the
  // press was ignored.
  Pointer(Type::Down, 1, Screen({-500, 0}));
  Frame();
  EXPECT_EQ(s->value(), 16.0f);
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
  RectTransform* r = MakeRect("Toggle", {0, 0}, {80, 80});
  r->gameObject().AddComponent<Image>();
  auto* t = r->gameObject().AddComponent<Toggle>();
  RectTransform* check = MakeRect("Check", {0, 0}, {60, 60}, &r->gameObject());
  auto* mark = check->gameObject().AddComponent<Image>();
  mark->raycastTarget = false;
  t->graphic = mark;
  // Starts from a known off state before the listener exists, so the single click below must turn
  // it on. The checkmark has to follow even a silent change.
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark->enabled());
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Pointer(Type::Down, 0, Screen({0, 0}));
  Pointer(Type::Up, 0, Screen({0, 0}));
  Frame();
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(mark->enabled());
  // Comparing the whole list also proves that one click raises exactly one notification.
  EXPECT_EQ(seen, std::vector<bool>{true});
}

class ScrollTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    view = MakeRect("View", {0, 0}, {1000, 300});
    view->gameObject().AddComponent<Image>();
    scroll = view->gameObject().AddComponent<ScrollRect>();
    content = MakeRect("Content", {0, 0}, {3000, 300}, &view->gameObject());
    // With anchors and pivot on the left edge, anchoredPosition.x is the distance from the view's
    // left edge to the content's: 0 at the start, negative once scrolled.
    content->anchorMin = content->anchorMax = content->pivot = {0, 0.5f};
    scroll->content = content;
  }
  // Plays a complete drag over four frames, stopping halfway so that the view sees a movement in
  // progress and not just a jump to the end. From 300 to -100 the middle stop is at 100.
  void Drag(glm::vec2 from, glm::vec2 to) {
    Pointer(Type::Down, 1, from);
    Frame();
    Pointer(Type::Move, 1, (from + to) * 0.5f);
    Frame();
    Pointer(Type::Move, 1, to);
    Frame();
    Pointer(Type::Up, 1, to);
    Frame();
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionMapsTheHiddenLength) {
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f);
  scroll->SetHorizontalNormalizedPosition(1.0f);
  // The hidden length is 3000 - 1000 = 2000, so position 1 moves the content by -2000 and 0.25
  // moves it by -500.
  EXPECT_NEAR(content->anchoredPosition.x, -2000.0f, 1e-3f);
  scroll->SetHorizontalNormalizedPosition(0.25f);
  EXPECT_NEAR(content->anchoredPosition.x, -500.0f, 1e-3f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollTest, ClampedDragFollowsTheFingerAndStopsAtTheEnds) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  // Without inertia the content rests where the finger left it, which the exact positions below
  // depend on.
  scroll->inertia = false;
  std::vector<glm::vec2> changes;
  scroll->onValueChanged.AddListener([&](glm::vec2 p) { changes.push_back(p); });
  Drag(Screen({300, 0}), Screen({-100, 0}));
  EXPECT_NEAR(content->anchoredPosition.x, -400.0f, 1e-3f);
  EXPECT_FALSE(changes.empty());
  // 400 of the 2000 hidden units are scrolled away, which is 0.2.
  EXPECT_NEAR(changes.back().x, 0.2f, 1e-4f);
  // The finger moves 800 to the right while just 400 are left to scroll back, so an unclamped view
  // would end at +400.
  Drag(Screen({-400, 0}), Screen({400, 0}));  // far past the left end
  EXPECT_NEAR(content->anchoredPosition.x, 0.0f, 1e-3f);
  // Vertical drags move nothing on a horizontal view.
  Drag(Screen({0, -100}), Screen({0, 100}));
  EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f);
}

TEST_F(ScrollTest, ElasticOverscrollSpringsBack) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  Pointer(Type::Down, 1, Screen({-400, 0}));
  Frame();
  Pointer(Type::Move, 1, Screen({0, 0}));
  Frame();
  // Read while the finger is still down, because the release starts the way back. The finger has
  // moved 400 at this point.
  const float stretched = content->anchoredPosition.x;
  EXPECT_GT(stretched, 0.0f) << "pulled past the start";
  EXPECT_LT(stretched, 400.0f) << "but less than the finger moved";
  Pointer(Type::Up, 1, Screen({0, 0}));
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_NEAR(content->anchoredPosition.x, 0.0f, 0.5f);
}

TEST_F(WidgetsTest, GridPlacesCellsByCornerAxisAndConstraint) {
  struct Case {
    const char* what;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    int count;
    TextAnchor align;
    // Top-left corners of children 0, 1 and 4 relative to the grid's top-left, y down.
    glm::vec2 c0, c1, c4;
  };
  using C = GridLayoutGroup::Corner;
  using A = GridLayoutGroup::Axis;
  using K = GridLayoutGroup::Constraint;
  // Grid rect 500×400, padding 10 each side, cells 100×50, spacing 20×10, 5 children.
  const Case cases[] = {
      {"rows from top-left", C::UpperLeft, A::Horizontal, K::Flexible, 0, TextAnchor::UpperLeft, {10, 10}, {130, 10}, {10, 70}},
      {"rows from top-right", C::UpperRight, A::Horizontal, K::Flexible, 0, TextAnchor::UpperLeft, {370, 10}, {250, 10}, {370, 70}},
      {"columns, two rows fixed", C::UpperLeft, A::Vertical, K::FixedRowCount, 2, TextAnchor::UpperLeft, {10, 10}, {10, 70}, {250, 10}},
      {"two columns from bottom-left", C::LowerLeft, A::Horizontal, K::FixedColumnCount, 2, TextAnchor::UpperLeft, {10, 130}, {130, 130}, {10, 10}},
      {"centred block", C::UpperLeft, A::Horizontal, K::FixedColumnCount, 2, TextAnchor::MiddleCenter, {140, 115}, {260, 115}, {140, 235}},
  };
  // For example, rows hold four cells, as 4×100 + 3×20 = 460 fits the inner width of 480, so child
  // 4 opens the second row at y = 10 + 50 + 10 = 70. From the top right, child 0 starts at 10 +
  // 460 - 100 = 370 and not 390: the corner counts within the block of cells, which the alignment
  // still keeps on the left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* gridRect = MakeRect(c.what, {0, 0}, {500, 400});
    auto* grid = gridRect->gameObject().AddComponent<GridLayoutGroup>();
    grid->padding = {10, 10, 10, 10};
    grid->cellSize = {100, 50};
    grid->spacing = {20, 10};
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    // The alignment places the whole block inside the padding. Two columns and three rows measure
    // 220×170, so centring gives x = 10 + (480 - 220) / 2 = 140 and y = 10 + (380 - 170) / 2 =
    // 115.
    grid->childAlignment = c.align;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(MakeRect("Cell", {0, 0}, {1, 1}, &gridRect->gameObject()));
    MakeRect("Hidden", {0, 0}, {1, 1}, &gridRect->gameObject())->gameObject().SetActive(false);
    Frame();
    // Corner 1 is the top left. Subtracting it makes the expected numbers independent of where the
    // grid sits.
    const glm::vec2 gridTopLeft = gridRect->worldCorners()[1];
    auto topLeftOf = [&](int i) { return kids[static_cast<size_t>(i)]->worldCorners()[1] - gridTopLeft; };
    for (auto [i, want] : {std::pair{0, c.c0}, {1, c.c1}, {4, c.c4}}) {
      const glm::vec2 got = topLeftOf(i);
      EXPECT_NEAR(got.x, want.x, 0.01f) << "child " << i;
      EXPECT_NEAR(got.y, want.y, 0.01f) << "child " << i;
    }
    // The children were made 1×1, so this size must have been written by the grid.
    EXPECT_EQ(kids[0]->sizeDelta, glm::vec2(100, 50));
    // The grid stays in the scene while the next case runs, so it is switched off once checked.
    gridRect->gameObject().SetActive(false);
  }
}

TEST_F(WidgetsTest, FitterSizesScrollContentToItsGrid) {
  RectTransform* content = MakeRect("Content", {0, 0}, {10, 200});
  content->anchorMin = content->anchorMax = content->pivot = {0, 0.5f};
  auto* grid = content->gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {150, 80};
  grid->spacing = {10, 10};
  grid->padding = {20, 20, 10, 10};
  grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  grid->constraintCount = 2;
  grid->startAxis = GridLayoutGroup::Axis::Vertical;
  // The fitter takes the preferred width from the grid on the same object, replacing the initial
  // width of 10.
  content->gameObject().AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 9; ++i) MakeRect("Item", {0, 0}, {1, 1}, &content->gameObject());
  Frame();
  // 9 items in 2 rows → 5 columns: 20 + 5×150 + 4×10 + 20.
  EXPECT_NEAR(content->rect().width, 830.0f, 0.01f);
  // Columns come first, then rows. The ninth item sits alone in the fifth column.
  EXPECT_EQ(grid->GridSize(), glm::ivec2(5, 2));
}

}  // namespace
}  // namespace engine
