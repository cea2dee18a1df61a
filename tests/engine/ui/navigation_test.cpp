// Keys and pads over the UI: where the focus may go, how it moves, what submit and cancel
// reach, and when the ring shows.
#include <map>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/ui_navigation.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing_ui::UiFixture;

// Remembers its cancels, like a panel that closes itself.
class CancelCounter final : public Component, public ICancelHandler {
 public:
  // Counted rather than flagged, so a cancel delivered twice would show.
  int cancels = 0;
  void OnCancel() override { ++cancels; }
};

// Builds the same menu for each test and records button presses by name in clicks, in the order
// they happen.
class NavigationTest : public UiFixture {
 protected:
  // A menu of three rows:    Top
  //                       Left  Right
  //                        BottomWide
  void SetUp() override {
    UiFixture::SetUp();
    buttons["Top"] = MakeButton("Top", {0, 300});
    buttons["Left"] = MakeButton("Left", {-400, 0});
    buttons["Right"] = MakeButton("Right", {400, 0});
    // Spans -600 to 600, so it lies below Left and Right as well as Top and can be reached by
    // moving down from the sides.
    buttons["BottomWide"] = MakeButton("BottomWide", {0, -300}, {1200, 100});
    for (auto& [name, b] : buttons) {
      // The name is copied into the listener, which runs long after the loop variable is gone.
      b->onClick.AddListener([this, n = name] { clicks.push_back(n); });
    }
    // Lets the navigation see the new buttons and choose a first focus, which the tests expect to
    // find already set.
    Frame();
  }
  UiNavigation& nav() { return ui().navigation(); }
  std::string Focused() {
    Selectable* s = nav().focused();
    return s ? s->gameObject().name : "none";
  }
  // A full-screen dimmed overlay with its own button, drawn over the menu.
  Button* OpenOverlay() {
    // The image covers the whole 1920×1080 screen, so no menu button can be hit through it.
    RectTransform* dim = MakeRect("Dim", {0, 0}, {1920, 1080});
    dim->gameObject().AddComponent<Image>();
    // The handler sits on the panel and not on its button, so a cancel has to climb from Ok to be
    // counted.
    overlayCancels = dim->gameObject().AddComponent<CancelCounter>();
    Button* ok = MakeButton("Ok", {0, -100}, {300, 120}, &dim->gameObject());
    ok->onClick.AddListener([this] { clicks.push_back("Ok"); });
    return ok;
  }

  std::map<std::string, Button*> buttons;
  std::vector<std::string> clicks;
  // Null until OpenOverlay has run.
  CancelCounter* overlayCancels = nullptr;
};

TEST_F(NavigationTest, FocusStartsInReadingOrderAndMovesToTheNeighbourOnScreen) {
  EXPECT_EQ(Focused(), "Top") << "top row first";
  struct Case {
    const char* from;
    MoveDirection dir;
    const char* to;
  };
  // From Top, BottomWide is 600 straight down, while Left is only 300 down but 400 to the side;
  // the one in line wins.
  const Case cases[] = {
      {"Top", MoveDirection::Down, "BottomWide"},  // straight ahead beats nearer ones off to the side
      {"Top", MoveDirection::Left, "Left"},       {"Left", MoveDirection::Right, "Right"},
      {"Right", MoveDirection::Up, "Top"},        {"Right", MoveDirection::Down, "BottomWide"},
      {"BottomWide", MoveDirection::Up, "Top"},   {"Left", MoveDirection::Left, "Left"},  // nothing further: it stays
      {"Top", MoveDirection::Up, "Top"},
  };
  // Without this the first Move would only show the ring and leave the focus where it was.
  nav().SetRingVisible(true);
  for (const Case& c : cases) {
    // Each case selects its own start, so no row depends on the one before.
    ASSERT_TRUE(nav().Select(buttons[c.from])) << c.from;
    nav().Move(c.dir);
    EXPECT_EQ(Focused(), c.to) << c.from << " moving " << static_cast<int>(c.dir);
  }
}

TEST_F(NavigationTest, TheFirstMoveOnlyShowsTheRingAndAPointerPressHidesItAgain) {
  EXPECT_FALSE(nav().ringVisible()) << "nobody has used keys yet";
  // z is the width, and a hidden ring has none.
  EXPECT_EQ(nav().RingRect().z, 0.0f);
  // Counts as handled although the focus does not move.
  EXPECT_TRUE(nav().Move(MoveDirection::Down));
  EXPECT_EQ(Focused(), "Top") << "the first press shows where the focus is";
  EXPECT_TRUE(nav().ringVisible());
  const glm::vec4 ring = nav().RingRect();
  // Top is 200×100 at (960, 240) on screen; the ring sits its padding outside.
  const float pad = nav().ringStyle.padding;
  // Top's left edge is 960 - 100 = 860 and its upper edge 240 - 50 = 190.
  EXPECT_NEAR(ring.x, 860.0f - pad, 0.5f);
  EXPECT_NEAR(ring.y, 190.0f - pad, 0.5f);
  // The padding counts on both sides, so the size grows by twice its value.
  EXPECT_NEAR(ring.z, 200.0f + 2 * pad, 0.5f);
  EXPECT_NEAR(ring.w, 100.0f + 2 * pad, 0.5f);
  nav().Move(MoveDirection::Left);
  EXPECT_EQ(Focused(), "Left");

  // This point is on none of the buttons, so hiding the ring does not depend on what was pressed.
  Pointer(PointerEvent::Type::Down, 0, Screen({900, 500}));
  Frame();
  EXPECT_FALSE(nav().ringVisible()) << "a touch player never sees it";
  EXPECT_EQ(Focused(), "Left") << "the focus itself stays";
}

TEST_F(NavigationTest, TheRingIsDrawnOverTheCanvasesOnlyWhileShown) {
  // Builds a fresh list on each call and counts the commands that use the ring's texture; commands
  // without a texture are skipped.
  const auto ringDraws = [this] {
    UiDrawList list;
    ui().BuildDrawList(list);
    // Comes after the canvases are added, which puts the ring on top of them.
    nav().DrawRing(list);
    int n = 0;
    for (const UiDrawCommand& c : list.commands()) n += (c.texture && c.texture->name == "FocusRing") ? 1 : 0;
    return n;
  };
  EXPECT_EQ(ringDraws(), 0);
  nav().Move(MoveDirection::Down);
  // The dark edge and the ring, each its own texture size.
  EXPECT_EQ(ringDraws(), 2);
  buttons["Top"]->gameObject().SetActive(false);
  Frame();
  // Left and Right share the next row, and reading order takes the left one.
  EXPECT_EQ(Focused(), "Left") << "focus chosen afresh when the focused button goes";
  EXPECT_EQ(ringDraws(), 2);
}

TEST_F(NavigationTest, OnlyWhatAPointerCouldPressTakesTheFocus) {
  buttons["Top"]->interactable = false;
  buttons["Left"]->navigation.mode = Navigation::Mode::None;
  // Off the right edge of the screen.
  buttons["Right"]->GetComponent<RectTransform>()->anchoredPosition = {1200, 0};
  // Right's centre is now at 960 + 1200 = 2160, so even its left edge at 2060 is beyond the 1920
  // wide screen.
  Frame();
  std::vector<std::string> names;
  for (Selectable* s : nav().Reachable()) names.push_back(s->gameObject().name);
  EXPECT_EQ(names, std::vector<std::string>{"BottomWide"});

  Button* ok = OpenOverlay();
  Frame();
  names.clear();
  for (Selectable* s : nav().Reachable()) names.push_back(s->gameObject().name);
  EXPECT_EQ(names, std::vector<std::string>{"Ok"}) << "the menu under the overlay is out of reach";
  EXPECT_EQ(nav().focused(), ok) << "the overlay takes the focus by itself";
  // A refused Select reports false instead of moving the focus to something covered.
  EXPECT_FALSE(nav().Select(buttons["BottomWide"]));

  ok->gameObject().parentObject()->SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "BottomWide") << "and gives it back when it goes";
}

TEST_F(NavigationTest, PriorityChoosesTheFirstFocusAndExplicitNeighboursWin) {
  // With equal priorities Left would be chosen once Top is gone, so landing on Right shows the
  // priority at work.
  buttons["Right"]->navigation.focusPriority = 1;
  buttons["Top"]->gameObject().SetActive(false);  // the focus must be chosen again
  Frame();
  EXPECT_EQ(Focused(), "Right");

  buttons["Top"]->gameObject().SetActive(true);
  Frame();
  nav().SetRingVisible(true);
  Button* right = buttons["Right"];
  right->navigation.mode = Navigation::Mode::Explicit;
  // By position, down from Right leads to BottomWide, so reaching Top can only come from this
  // link.
  right->navigation.selectOnDown = buttons["Top"];
  nav().Move(MoveDirection::Down);
  EXPECT_EQ(Focused(), "Top") << "explicit";
  nav().Select(right);
  nav().Move(MoveDirection::Left);
  EXPECT_EQ(Focused(), "Left") << "a direction left empty is found by position";
  nav().Select(right);
  // No frame runs before the move, so reachability has to be judged at the moment of moving.
  buttons["Top"]->interactable = false;
  nav().Move(MoveDirection::Down);
  EXPECT_EQ(Focused(), "BottomWide") << "an explicit neighbour out of reach is passed over";
}

TEST_F(NavigationTest, SubmitPressesTheFocusedButtonAndCancelClimbsToThePanel) {
  // Unlike the first Move, Submit acts at once while the ring is still hidden.
  EXPECT_TRUE(nav().Submit());
  EXPECT_EQ(clicks, std::vector<std::string>{"Top"}) << "submit works before the ring shows";
  EXPECT_FALSE(nav().Cancel()) << "nothing on the menu handles back";

  OpenOverlay();
  Frame();
  EXPECT_TRUE(nav().Cancel());
  EXPECT_EQ(overlayCancels->cancels, 1) << "from the focused button up to its panel";
  EXPECT_TRUE(nav().Submit());
  EXPECT_EQ(clicks.back(), "Ok");

  // Again without a frame: the focus has not been chosen anew, so Submit itself has to check the
  // button.
  nav().focused()->interactable = false;
  EXPECT_FALSE(nav().Submit()) << "a button turned off since is not pressed";
  EXPECT_EQ(clicks.size(), 2u);
}

// Submit is not tied to Button: a Toggle answers it by changing its state, once per call.
TEST_F(NavigationTest, TogglesFlipOnSubmit) {
  RectTransform* r = MakeRect("Switch", {0, 150}, {100, 60});
  r->gameObject().AddComponent<Image>();
  auto* toggle = r->gameObject().AddComponent<Toggle>();
  Frame();
  ASSERT_TRUE(nav().Select(toggle));
  nav().Submit();
  EXPECT_TRUE(toggle->isOn());
  nav().Submit();
  EXPECT_FALSE(toggle->isOn());
}

// With no focus, each action reports false so the caller can tell that nothing was handled.
TEST_F(NavigationTest, WithoutAnythingReachableNothingHasTheFocus) {
  for (auto& [name, b] : buttons) b->navigation.mode = Navigation::Mode::None;
  Frame();
  EXPECT_EQ(nav().focused(), nullptr);
  EXPECT_FALSE(nav().Move(MoveDirection::Up));
  EXPECT_FALSE(nav().Submit());
  EXPECT_FALSE(nav().Cancel());
  EXPECT_TRUE(clicks.empty());
  // The navigation stays the current one even with nothing to focus.
  EXPECT_EQ(UiNavigation::current(), &nav());
}

}  // namespace
}  // namespace engine
