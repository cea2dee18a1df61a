/*
 * Drives simulated pointers over small layouts and checks which objects hear about them and in
 * what order. The tests place widgets in canvas units from the centre with y up, turn points into
 * window positions with Screen, pass them to Pointer, and run Frame before reading the outcome.
 * Results show through click counters or through a Recorder's log, which pins the order of events
 * as well as their kinds. Hover, press and drag are followed per pointer id, so a test that reuses
 * an id starts from where that pointer last was.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_screen.h"
#include "ui_fixture.h"

#include <string>
#include <vector>

namespace engine {
namespace {

using testing_ui::UiFixture;
using Type = PointerEvent::Type;

/// Records every pointer event it receives, as "kind:pointerId".
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  // Holds the kinds in one list, so a comparison also fails when events arrive in the wrong order
  // or twice.
  std::vector<std::string> log;
  glm::vec2 lastDelta{0.0f};
  // Written on a down only, so it keeps that press's position through the later moves and the
  // release.
  glm::vec2 lastPress{0.0f};
  void Note(const char* what, const PointerEventData& e) { log.push_back(std::string(what) + ":" + std::to_string(e.pointerId)); }
  void OnPointerDown(PointerEventData& e) override { Note("down", e); lastPress = e.pressPosition; }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }
  void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
  void OnDrag(PointerEventData& e) override { Note("drag", e); lastDelta = e.delta; }
  void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};

/// Lets pointers through inside a circle: the tutorial mask's hole.
class HoleFilter final : public Component, public ICanvasRaycastFilter {
 public:
  // In window coordinates, the same space as the point being tested, so tests fill it through
  // Screen.
  glm::vec2 centre{0.0f};
  float radius = 0.0f;
  // False means the object does not count as hit at p and the search goes on behind it. A point
  // exactly on the radius still belongs to the hole.
  bool IsRaycastLocationValid(glm::vec2 p) const override { return glm::distance(p, centre) > radius; }
};

using EventSystemTest = UiFixture;

// A click needs the release to land on the pressed button, not on the pressed point.
TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameButton) {
  Button* play = MakeButton("Play", {0, 0});
  int clicks = 0;
  play->onClick.AddListener([&] { ++clicks; });

  Pointer(Type::Down, 0, Screen({0, 0}));
  Frame();
  EXPECT_TRUE(play->IsPressed());
  EXPECT_EQ(clicks, 0);
  // The button is 200×100, so (10, 5) is still inside it and the small slip keeps the click.
  Pointer(Type::Up, 0, Screen({10, 5}));
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(play->IsPressed());

  // Released off the button: no click, and not left pressed.
  Pointer(Type::Down, 0, Screen({0, 0}));
  // 500 is far past the half width of 100. Down and up go in before a single Frame, so a press
  // that starts and ends within one frame must be cleaned up too.
  Pointer(Type::Up, 0, Screen({500, 0}));
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(play->IsPressed());

  // A disabled button takes no clicks.
  play->interactable = false;
  Pointer(Type::Down, 0, Screen({0, 0}));
  Pointer(Type::Up, 0, Screen({0, 0}));
  Frame();
  EXPECT_EQ(clicks, 1);
}

// Presses are kept per pointer id, so lifting one finger must release only the button that finger
// holds.
TEST_F(EventSystemTest, TwoFingersHoldTwoButtonsIndependently) {
  Button* throttle = MakeButton("Throttle", {600, -300});
  Button* lean = MakeButton("Lean", {-600, -300});
  Pointer(Type::Down, 1, Screen({600, -300}));
  Pointer(Type::Down, 2, Screen({-600, -300}));
  Frame();
  EXPECT_TRUE(throttle->IsPressed());
  EXPECT_TRUE(lean->IsPressed());

  Pointer(Type::Up, 2, Screen({-600, -300}));
  Frame();
  EXPECT_TRUE(throttle->IsPressed());
  EXPECT_FALSE(lean->IsPressed());
  // The list names the ids holding the button; finger 2 never touched this one, so only 1 is in
  // it.
  EXPECT_EQ(throttle->pressingPointers(), std::vector<int>{1});

  // The same finger pressing both in turn does not disturb the other.
  Pointer(Type::Down, 3, Screen({-600, -300}));
  Frame();
  EXPECT_TRUE(lean->IsPressed());
  Pointer(Type::Up, 1, Screen({600, -300}));
  Frame();
  EXPECT_FALSE(throttle->IsPressed());
  EXPECT_TRUE(lean->IsPressed());
}

// Back and Front are siblings with the same centre, so the order of creation alone decides which
// is on top.
TEST_F(EventSystemTest, TopmostTargetTakesThePress) {
  RectTransform* back = MakeRect("Back", {0, 0}, {400, 400});
  auto* backRec = back->gameObject().AddComponent<Recorder>();
  back->gameObject().AddComponent<Image>();
  RectTransform* front = MakeRect("Front", {0, 0}, {100, 100});
  auto* frontRec = front->gameObject().AddComponent<Recorder>();
  auto* frontImage = front->gameObject().AddComponent<Image>();

  // Hits come topmost first, and the covered object is still listed; only the delivery of events
  // stops at the first.
  auto hits = ui().RaycastAll(Screen({0, 0}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject, &front->gameObject());  // later sibling draws on top

  Pointer(Type::Down, 0, Screen({0, 0}));
  Pointer(Type::Up, 0, Screen({0, 0}));
  Frame();
  // Enter comes before down although no move was sent. There is no exit after the release: pointer
  // 0 still hovers over Front, which the second half relies on.
  EXPECT_EQ(frontRec->log, (std::vector<std::string>{"enter:0", "down:0", "up:0", "click:0"}));
  EXPECT_TRUE(backRec->log.empty()) << "a sibling underneath hears nothing";

  // Not a raycast target: pointers fall through to what is behind.
  frontImage->raycastTarget = false;
  frontRec->log.clear();
  backRec->log.clear();
  Pointer(Type::Down, 0, Screen({0, 0}));
  Frame();
  // Front hears its exit because pointer 0 was left hovering there by the first tap; Back gets its
  // enter before the down.
  EXPECT_EQ(frontRec->log, std::vector<std::string>{"exit:0"});
  EXPECT_EQ(backRec->log, (std::vector<std::string>{"enter:0", "down:0"}));
}

TEST_F(EventSystemTest, HigherSortingCanvasIsOnTop) {
  Button* under = MakeButton("Under", {0, 0});
  GameObject* topCanvasGo = GameObject::Create("Popup");
  auto* topCanvas = topCanvasGo->AddComponent<Canvas>();
  topCanvasGo->AddComponent<CanvasScaler>();
  // Same centre as Under but on the other canvas, so only the canvas order can decide between
  // them.
  Button* over = MakeButton("Over", {0, 0}, {200, 100}, topCanvasGo);
  int underClicks = 0, overClicks = 0;
  under->onClick.AddListener([&] { ++underClicks; });
  over->onClick.AddListener([&] { ++overClicks; });
  // The popup canvas was enabled later, but sorting order decides.
  topCanvas->sortingOrder = -1;
  // At -1 the popup is beneath the fixture's canvas, and at 5 it is above.
  Pointer(Type::Down, 0, Screen({0, 0}));
  Pointer(Type::Up, 0, Screen({0, 0}));
  Frame();
  EXPECT_EQ(underClicks, 1);
  topCanvas->sortingOrder = 5;
  Pointer(Type::Down, 0, Screen({0, 0}));
  Pointer(Type::Up, 0, Screen({0, 0}));
  Frame();
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(underClicks, 1);
}

TEST_F(EventSystemTest, RaycastFilterAndGroupsLetPointersThrough) {
  Button* target = MakeButton("Target", {0, 0});
  int clicks = 0;
  target->onClick.AddListener([&] { ++clicks; });
  // A full-screen dark mask over everything, with a hole over the button.
  RectTransform* mask = MakeRect("Mask", {0, 0}, {0, 0});
  // The rect is created with zero size; stretching it to its parent is what makes it cover the
  // button.
  mask->Stretch();
  mask->gameObject().AddComponent<Image>();
  auto* hole = mask->gameObject().AddComponent<HoleFilter>();
  hole->centre = Screen({0, 0});
  // The button reaches 100 from its centre, so a tap at 95 is outside the hole yet still on the
  // button: only the mask can stop it.
  hole->radius = 80.0f;
  auto tap = [&](glm::vec2 p) {
    Pointer(Type::Down, 0, p);
    Pointer(Type::Up, 0, p);
    Frame();
  };
  tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1) << "the hole passes the tap to the button";
  tap(Screen({95, 0}));
  EXPECT_EQ(clicks, 1) << "outside the hole the mask swallows it";

  auto* group = mask->gameObject().AddComponent<CanvasGroup>();
  // The mask stays visible and its filter unchanged; the group alone takes it out of raycasts, so
  // the same tap at 95 now arrives.
  group->blocksRaycasts = false;
  tap(Screen({95, 0}));
  EXPECT_EQ(clicks, 2);

  // A non-interactable group above the button greys it out and stops clicks.
  group->blocksRaycasts = true;
  // With the mask gone, only the group added next can stop the tap.
  mask->gameObject().SetActive(false);
  target->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 2);
}

// A drag begins once the pointer has moved far enough from its press; until then the moves are not
// reported.
TEST_F(EventSystemTest, DragStartsPastTheThresholdAndReportsDeltas) {
  RectTransform* pad = MakeRect("Pad", {0, 0}, {600, 600});
  pad->gameObject().AddComponent<Image>();
  auto* rec = pad->gameObject().AddComponent<Recorder>();
  Pointer(Type::Down, 4, Screen({0, 0}));
  Pointer(Type::Move, 4, Screen({5, 0}));  // under the 10 unit threshold
  Frame();
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:4", "down:4"}));
  // The move that crosses the threshold gives both begin and drag, and the next one gives only
  // drag.
  Pointer(Type::Move, 4, Screen({30, 0}));
  Pointer(Type::Move, 4, Screen({50, -20}));
  Frame();
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:4", "down:4", "begin:4", "drag:4", "drag:4"}));
  // The delta is the step from the previous move, not from the press: (30, 0) to (50, -20) is 20
  // right and 20 down.
  EXPECT_EQ(rec->lastDelta, glm::vec2(20, 20));  // window coordinates, y down
  Pointer(Type::Up, 4, Screen({50, -20}));
  Frame();
  const std::vector<std::string> tail(rec->log.end() - 4, rec->log.end());
  // The pad is both the pressed and the dragged object, so it still gets its click after the drag,
  // before the end.
  EXPECT_EQ(tail, (std::vector<std::string>{"up:4", "click:4", "end:4", "exit:4"}));
  EXPECT_EQ(rec->lastPress, Screen({0, 0}));
  EXPECT_EQ(ui().pointer(4), nullptr) << "a lifted finger is forgotten";
}

TEST_F(EventSystemTest, DraggingAScrollViewCancelsTheButtonPressedInIt) {
  RectTransform* view = MakeRect("View", {0, 0}, {800, 200});
  view->gameObject().AddComponent<Image>();
  view->gameObject().AddComponent<RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  RectTransform* content = MakeRect("Content", {0, 0}, {2000, 200}, &view->gameObject());
  // Anchors and pivot at the left middle make anchoredPosition.x the distance between the left
  // edges of content and view.
  content->anchorMin = content->anchorMax = content->pivot = {0, 0.5f};
  content->anchoredPosition = {0, 0};  // left edges aligned
  scroll->content = content;
  // Content of 2000 in a view of 800 can scroll from 0 to -1200, so the clamp does not touch the
  // -60 checked below.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  Button* item = MakeButton("Item", {0, 0}, {150, 150}, &content->gameObject());
  auto* itemRect = item->gameObject().GetComponent<RectTransform>();
  itemRect->anchorMin = itemRect->anchorMax = {0, 0.5f};
  itemRect->anchoredPosition = {300, 0};
  int clicks = 0;
  item->onClick.AddListener([&] { ++clicks; });

  const glm::vec2 itemCentre = *UiScreenCentre(item->gameObject());
  // The view's left edge is at 960 - 400 = 560 and the item's centre lies 300 further, at 860.
  EXPECT_NEAR(itemCentre.x, 960.0f - 400.0f + 300.0f, 0.01f);
  Pointer(Type::Down, 1, itemCentre);
  Frame();
  EXPECT_TRUE(item->IsPressed());
  // The item is 150 wide, so 60 to the left is still on it: the press ends because the drag was
  // taken over, not because the finger slid off.
  Pointer(Type::Move, 1, itemCentre + glm::vec2(-60, 0));
  Frame();
  EXPECT_FALSE(item->IsPressed()) << "the scroll view took over";
  EXPECT_TRUE(scroll->dragging());
  // The content follows the full 60, with the threshold distance included.
  EXPECT_NEAR(content->anchoredPosition.x, -60.0f, 0.01f);
  Pointer(Type::Up, 1, itemCentre + glm::vec2(-60, 0));
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(scroll->dragging());
}

// Moves without a press are enough for enter and exit.
TEST_F(EventSystemTest, MouseHoverEntersAndExits) {
  RectTransform* r = MakeRect("Hover", {0, 0}, {100, 100});
  r->gameObject().AddComponent<Image>();
  auto* rec = r->gameObject().AddComponent<Recorder>();
  auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Pointer(Type::Move, 0, Screen({0, 0}));
  Frame();
  EXPECT_TRUE(es->IsPointerOverGameObject(0));
  // The rect reaches only 50 from the centre, so 300 is over empty space.
  Pointer(Type::Move, 0, Screen({300, 0}));
  Frame();
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:0", "exit:0"}));
  EXPECT_FALSE(es->IsPointerOverGameObject(0));
  EXPECT_EQ(EventSystem::current(), es);
}

}  // namespace
}  // namespace engine
