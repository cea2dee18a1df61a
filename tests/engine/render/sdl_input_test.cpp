/*
 * Checks how SDL events become game input, and how a window is created or refused. Events go
 * through SdlInput::HandleEvent into an InputState, and BeginFrame then latches what has arrived,
 * so each check of the state comes after that call. Keyboard, touch and mouse tests build their
 * events by hand, while controller tests let SDL produce them from a virtual joystick. Rumble runs
 * the other way, from the state back to the open pad, so the pad's lifetime matters to both.
 */
#include "engine/core/input.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

// The event starts zeroed and only the scancode is filled in, so the tests rely on the physical
// key and not on the layout-dependent keycode.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1; HandleEvent scales them by
// the size passed with the event.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlInputTest, ScancodesMapToTheGamesKeys) {
  struct Case {
    SDL_Scancode code;
    KeyCode key;
  };
  // Checks the ends of the letter, digit and keypad runs, where a mapping by offset would slip.
  // Several scancodes may give one key: the back button acts as Escape and keypad Enter as Return.
  // Keys the game has no name for must give None.
  const Case cases[] = {
      {SDL_SCANCODE_A, KeyCode::A},       {SDL_SCANCODE_Z, KeyCode::Z},         {SDL_SCANCODE_1, KeyCode::Digit1},
      {SDL_SCANCODE_9, KeyCode::Digit9},  {SDL_SCANCODE_0, KeyCode::Digit0},    {SDL_SCANCODE_F1, KeyCode::F1},
      {SDL_SCANCODE_F11, KeyCode::F11},   {SDL_SCANCODE_SPACE, KeyCode::Space}, {SDL_SCANCODE_LEFT, KeyCode::Left},
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
      {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
      {SDL_SCANCODE_RCTRL, KeyCode::RightCtrl}, {SDL_SCANCODE_RALT, KeyCode::RightAlt},
      {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote}, {SDL_SCANCODE_GRAVE, KeyCode::Backquote},
      {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown}, {SDL_SCANCODE_KP_1, KeyCode::Keypad1},
      {SDL_SCANCODE_KP_9, KeyCode::Keypad9}, {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
      {SDL_SCANCODE_CAPSLOCK, KeyCode::None}, {SDL_SCANCODE_KP_PLUS, KeyCode::None},
  };
  for (const Case& c : cases) EXPECT_EQ(SdlInput::KeyFromScancode(c.code), c.key) << SDL_GetScancodeName(c.code);
}

TEST(SdlInputTest, KeysReachInputButRepeatsDoNot) {
  SdlInput in;
  InputState state;
  in.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D), state, {800, 600});
  state.BeginFrame();
  EXPECT_TRUE(state.GetKeyDown(KeyCode::D));
  // The system repeats a held key as further key-down events. Passing this one on would make
  // GetKeyDown true again in a frame where nothing was newly pressed.
  in.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D, true), state, {800, 600});
  state.BeginFrame();
  EXPECT_FALSE(state.GetKeyDown(KeyCode::D));
  EXPECT_TRUE(state.GetKey(KeyCode::D));
  in.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_D), state, {800, 600});
  state.BeginFrame();
  EXPECT_TRUE(state.GetKeyUp(KeyCode::D));
}

TEST(SdlInputTest, FingersBecomeSmallStablePointerIdsInWindowCoordinates) {
  SdlInput in;
  InputState state;
  const glm::vec2 size{1000, 500};
  in.HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f), state, size);
  // Finger 9001 already holds pointer id 1, so this one gets 2 and keeps it while it is down. Ids
  // start at 1 because 0 is the mouse.
  in.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.9f), state, size);
  in.HandleEvent(Finger(SDL_FINGERMOTION, 42, 0.2f, 0.9f), state, size);
  in.HandleEvent(Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f), state, size);
  in.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.9f, 0.1f), state, size);  // reuses the freed id
  state.BeginFrame();
  const auto& ev = state.PointerEvents();
  // All five events came before a single BeginFrame, and the list keeps each of them in order of
  // arrival, so a quick tap is not lost within a frame.
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].pointerId, 1);
  EXPECT_EQ(ev[0].position, glm::vec2(500, 250));
  EXPECT_EQ(ev[1].pointerId, 2);
  EXPECT_EQ(ev[2].type, PointerEvent::Type::Move);
  // 0.2 of 1000 and 0.9 of 500 give (200, 450).
  EXPECT_EQ(ev[2].position, glm::vec2(200, 450));
  EXPECT_EQ(ev[3].type, PointerEvent::Type::Up);
  EXPECT_EQ(ev[3].pointerId, 1);
  EXPECT_EQ(ev[4].pointerId, 1);
  // Fingers 42 and 7 are still down; 9001 was lifted and gave its id to 7.
  EXPECT_EQ(in.activeFingerCount(), 2);
  EXPECT_EQ(in.PointerIdOfFinger(42), 2);
  // Motion of a finger that never went down is ignored.
  in.HandleEvent(Finger(SDL_FINGERMOTION, 5, 0.3f, 0.3f), state, size);
  state.BeginFrame();
  // An empty list also shows that BeginFrame dropped the five events of the frame before.
  EXPECT_TRUE(state.PointerEvents().empty());
}

TEST(SdlInputTest, MouseIsPointerZeroAndTouchCopiesAreDropped) {
  SdlInput in;
  InputState state;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 30;
  down.button.y = 40;
  in.HandleEvent(down, state, {800, 600});
  SDL_Event copy = down;
  // SDL can also report a touch as a mouse click marked with this id. Without the filter one touch
  // would arrive twice, as a finger and as pointer 0.
  copy.button.which = SDL_TOUCH_MOUSEID;
  in.HandleEvent(copy, state, {800, 600});
  SDL_Event right = down;
  right.button.button = SDL_BUTTON_RIGHT;
  in.HandleEvent(right, state, {800, 600});
  state.BeginFrame();
  // Of the three presses only the first remains: the touch copy and the right button add no
  // pointer event. Mouse positions are already in window units and are not scaled.
  ASSERT_EQ(state.PointerEvents().size(), 1u);
  EXPECT_EQ(state.PointerEvents()[0].pointerId, 0);
  EXPECT_EQ(state.PointerEvents()[0].position, glm::vec2(30, 40));
}

TEST(SdlInputTest, NoGamepadMeansNoRumble) {
  SdlInput in;
  EXPECT_FALSE(in.hasGamepad());
  EXPECT_FALSE(in.Rumble(0.5f, 0.5f, 100));
  EXPECT_FALSE(in.GetButton(GamepadButton::A));
}

// A controller made by SDL itself (its virtual joystick), so plugging in, pressing and
// pulling out go through the same events a real pad sends.
class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
  // Copes with a test that never plugged in, failed halfway or already pulled out: a null stick
  // and an index of -1 mean there is nothing to undo. The stick is closed before its device is
  // detached, and both before the subsystem ends.
  void TearDown() override {
    if (stick) SDL_JoystickClose(stick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  void PlugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.userdata = this;
    // SDL takes a plain C function here, so the lambda captures nothing and gets the fixture
    // through userdata. Returning 0 tells SDL that the rumble succeeded.
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<VirtualPadTest*>(self)->rumbles.emplace_back(low, high);
      return 0;
    };
    index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test's own handle, used to press buttons and move axes; SdlInput opens the pad for
    // itself when the event for it arrives.
    stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
  }
  void PullOut() {
    SDL_JoystickClose(stick);
    // Clearing stick and index keeps TearDown from closing or detaching a second time.
    stick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
  }
  // What a frame of the window does: every pending event in, then the input latched.
  void Frame() {
    // Values set on the virtual joystick become events when SDL updates its joysticks, which
    // pumping does.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) in.HandleEvent(e, state, {800, 600});
    state.BeginFrame();
  }

  SdlInput in;
  InputState state;
  int index = -1;
  SDL_Joystick* stick = nullptr;
  std::vector<std::pair<Uint16, Uint16>> rumbles;
};

TEST_F(VirtualPadTest, APadPluggedInIsOpenedAndItsButtonsAndAxesLatchLikeKeys) {
  PlugIn();
  // The pad is not known to the input until this frame delivers the event that announces it.
  Frame();
  ASSERT_TRUE(in.hasGamepad());
  EXPECT_TRUE(state.padConnected());
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  // The negative end of the axis range is one step longer than the positive. Dividing by 32767
  // alone would give about -1.00003, while the test expects exactly -1.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Frame();
  EXPECT_TRUE(state.GetPadButtonDown(GamepadButton::Start));
  EXPECT_FLOAT_EQ(state.GetPadAxis(GamepadAxis::RightTrigger), 1.0f);
  EXPECT_FLOAT_EQ(state.GetPadAxis(GamepadAxis::LeftX), -1.0f);
  // A frame with no new events: the button stays held, but its down edge lasts for one frame only.
  Frame();
  EXPECT_TRUE(state.GetPadButton(GamepadButton::Start));
  EXPECT_FALSE(state.GetPadButtonDown(GamepadButton::Start));
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 0);
  Frame();
  EXPECT_TRUE(state.GetPadButtonUp(GamepadButton::Start));
}

TEST_F(VirtualPadTest, TheInputsRumbleReachesThePadUntilItIsPulledOut) {
  PlugIn();
  Frame();
  EXPECT_TRUE(state.RumblePad(1.0f, 0.5f, 250));
  ASSERT_EQ(rumbles.size(), 1u);
  EXPECT_EQ(rumbles[0].first, 65535);
  // Strengths from 0 to 1 are spread over 16 bits. Half of 65535 is 32767.5, so either rounding is
  // accepted.
  EXPECT_NEAR(rumbles[0].second, 32767, 1);

  // Held when the pad is pulled out and never released by the test, so the button-up seen later
  // has to come from handling the removal.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  Frame();
  PullOut();
  Frame();
  EXPECT_FALSE(in.hasGamepad());
  EXPECT_FALSE(state.padConnected());
  EXPECT_TRUE(state.GetPadButtonUp(GamepadButton::A)) << "a held button is let go";
  EXPECT_FALSE(state.RumblePad(1.0f, 1.0f, 250));
  // Still the one rumble from before: the refused call reached nobody.
  EXPECT_EQ(rumbles.size(), 1u);
}

TEST_F(VirtualPadTest, AStateThatOutlivesTheInputNeverReachesAClosedPad) {
  PlugIn();
  {
    // This input opens the pad, connects it to the fixture's state, and is destroyed at the end of
    // the block. The events are drained here because Frame() would hand them to the fixture's own
    // input instead.
    SdlInput shortLived;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) shortLived.HandleEvent(e, state, {800, 600});
    state.BeginFrame();
    ASSERT_TRUE(state.padConnected());
  }
  // The state outlived the input that served its rumble, so the call must report failure and leave
  // the callback untouched.
  EXPECT_FALSE(state.RumblePad(1.0f, 1.0f, 100));
  EXPECT_TRUE(rumbles.empty());
}

TEST(WindowTest, BadSizeIsRefusedWithAReason) {
  WindowOptions o;
  // Zero width must give a null window plus a message that mentions the size, not a crash or a
  // silent default.
  o.width = 0;
  std::string error;
  EXPECT_EQ(Window::Create(o, &error), nullptr);
  EXPECT_NE(error.find("size"), std::string::npos);
}

TEST(WindowTest, HeadlessWindowHasAContextAndSizes) {
  WindowOptions o;
  o.width = 200;
  o.height = 100;
  o.headless = true;
  std::string error;
  auto w = Window::Create(o, &error);
  ASSERT_NE(w, nullptr) << error;
  EXPECT_TRUE(w->headless());
  EXPECT_FALSE(w->vsync());
  EXPECT_EQ(w->size(), glm::ivec2(200, 100));
  EXPECT_EQ(w->drawableSize(), glm::ivec2(200, 100));
  EXPECT_FLOAT_EQ(w->pixelRatio(), 1.0f);
  // Expects a Mesa driver, so this check depends on the machine that runs the tests.
  EXPECT_NE(w->glDescription().find("Mesa"), std::string::npos);
  EXPECT_EQ(w->FrameSeconds(), 0.0);
}

TEST(WindowTest, GlesFallbackGivesAContextToo) {
  WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.headless = true;
  // Asks for OpenGL ES first; the description must name it too, so the flag alone does not satisfy
  // the test.
  o.preferGles = true;
  std::string error;
  auto w = Window::Create(o, &error);
  ASSERT_NE(w, nullptr) << error;
  EXPECT_TRUE(w->isGles());
  EXPECT_NE(w->glDescription().find("OpenGL ES"), std::string::npos);
}

}  // namespace
}  // namespace engine
