/*
 * Translates SDL keyboard, mouse, touch and game controller events into calls on an InputState.
 * HandleEvent is the entry point: it maps SDL codes through small lookup functions, queues the
 * result on the state and, for controllers, also updates a local copy and then calls
 * onGamepadEvent. One controller is open at a time, and events from another are dropped. Opening
 * or closing a controller changes a serial number, and SyncPad compares it with the last one
 * announced to tell the state what changed. OpenFirstGamepad and ClosePad announce nothing
 * themselves, so a SyncPad call has to follow them.
 */
#include "engine/platform/sdl_input.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

// A rumble function still held by an InputState returns false after this, because ClosePad empties
// the handle it looks at. No disconnect is queued or reported here.
SdlInput::~SdlInput() { ClosePad(); }

// Ranges are mapped by offset, so the KeyCode letters, digits 1 to 9, F1 to F12 and keypad 1 to 9
// must stay consecutive and in SDL's order. For example, SDL_SCANCODE_C is two past SDL_SCANCODE_A
// and so becomes the KeyCode two past A.
KeyCode SdlInput::KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
  }
  // SDL orders the digit row 1..9 then 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    case SDL_SCANCODE_0: return KeyCode::Digit0;
    case SDL_SCANCODE_LEFT: return KeyCode::Left;
    case SDL_SCANCODE_RIGHT: return KeyCode::Right;
    case SDL_SCANCODE_UP: return KeyCode::Up;
    case SDL_SCANCODE_DOWN: return KeyCode::Down;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // Android back arrives as AC_BACK
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightCtrl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    case SDL_SCANCODE_GRAVE: return KeyCode::Backquote;
    case SDL_SCANCODE_INSERT: return KeyCode::Insert;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
    // SDL orders the keypad 1..9 then 0, like the digit row.
    case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
    default:
      // The keypad digits are tested here because a case label holds one value, not a range.
      if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (code - SDL_SCANCODE_KP_1));
      }
      return KeyCode::None;
  }
}

// A linear search, as the list holds just the fingers now touching. HandleEvent reads -1 as "not
// pressed yet" on a touch down and as "ignore" on motion or lift.
int SdlInput::PointerIdOfFinger(SDL_FingerID finger) const {
  for (const Finger& f : fingers_) {
    if (f.finger == finger) return f.pointerId;
  }
  return -1;
}

namespace {

// Buttons with no counterpart give Count. It is also the size of buttons_, so callers must test
// for it before using the result as an index.
GamepadButton ButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return GamepadButton::Count;
  }
}

// Count marks an axis with no counterpart, under the same rule as for buttons: it is one past the
// end of axes_.
GamepadAxis AxisFromSdl(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return GamepadAxis::Count;
  }
}

}  // namespace

// True means the event type belongs to input, even when nothing was queued, as with a key repeat,
// an unknown key or a controller that is not the open one.
bool SdlInput::HandleEvent(const SDL_Event& e, InputState& input, glm::vec2 windowSize) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;  // held keys stay held; repeats are not new presses
      const KeyCode k = KeyFromScancode(e.key.keysym.scancode);
      if (k != KeyCode::None) input.QueueKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches already arrive as fingers; SDL's mouse copies of them would double-press.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      PointerEvent p;
      p.type = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up;
      p.pointerId = 0;
      p.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      input.QueuePointer(p);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // Moves are queued whether or not a button is held, so hovering reaches the state too.
      input.QueuePointer({PointerEvent::Type::Move, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // A touch at (0.25, 0.5) in an 800 by 600 window lands at (200, 300), the same units the
      // mouse events use.
      const glm::vec2 pos{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
      int id = PointerIdOfFinger(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A finger already in the list keeps its id if it reports down again. A new one fills the
        // first gap: with ids 1 and 3 in use it gets 2.
        if (id < 0) {
          // Lowest free id from 1, so pointer ids stay small and stable like a phone's.
          id = 1;
          while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == id; })) ++id;
          fingers_.push_back({e.tfinger.fingerId, id});
        }
        input.QueuePointer({PointerEvent::Type::Down, id, pos});
      } else if (id >= 0) {
        // Just fingers with a recorded press get here. Motion or a lift from an unknown finger has
        // id -1 and queues nothing.
        if (e.type == SDL_FINGERMOTION) {
          input.QueuePointer({PointerEvent::Type::Move, id, pos});
        } else {
          input.QueuePointer({PointerEvent::Type::Up, id, pos});
          // Forgetting the finger frees its id for the next touch, so the Up above has to be
          // queued with the id first.
          fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                        [&](const Finger& f) { return f.finger == e.tfinger.fingerId; }),
                         fingers_.end());
        }
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      if (!pad_) {
        OpenFirstGamepad();
        if (pad_ && onGamepadEvent) onGamepadEvent({GamepadEvent::Type::Connected});
      }
      // Outside the check above on purpose: a controller opened earlier by a direct
      // OpenFirstGamepad call is announced here as well. When nothing changed, the call returns at
      // once.
      SyncPad(input);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // On removal SDL gives the instance id, which can be compared with padId_. Pulling out a
      // controller that is not open changes nothing.
      if (pad_ && e.cdevice.which == padId_) {
        // Closing comes before the callback, so a listener that asks during Disconnected finds no
        // gamepad, no buttons down and axes at zero.
        ClosePad();
        if (onGamepadEvent) onGamepadEvent({GamepadEvent::Type::Disconnected});
        SyncPad(input);  // the old pad's buttons are let go before the next one counts
        OpenFirstGamepad();
        if (pad_ && onGamepadEvent) onGamepadEvent({GamepadEvent::Type::Connected});
        SyncPad(input);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // Only the open controller plays; a second one plugged in waits its turn.
      if (!pad_ || e.cbutton.which != padId_) return true;
      const GamepadButton b = ButtonFromSdl(e.cbutton.button);
      if (b == GamepadButton::Count) return true;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      buttons_[static_cast<size_t>(b)] = down;
      input.QueuePadButton(b, down);
      if (onGamepadEvent) {
        GamepadEvent g;
        g.type = down ? GamepadEvent::Type::ButtonDown : GamepadEvent::Type::ButtonUp;
        g.button = b;
        g.value = down ? 1.0f : 0.0f;
        onGamepadEvent(g);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (!pad_ || e.caxis.which != padId_) return true;
      const GamepadAxis a = AxisFromSdl(e.caxis.axis);
      if (a == GamepadAxis::Count) return true;
      // SDL axes run from -32768 to 32767. Dividing by 32767 makes the lowest value about
      // -1.00003, which the max brings back to -1; the top value is exactly 1.
      const float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
      axes_[static_cast<size_t>(a)] = v;
      input.QueuePadAxis(a, v);
      if (onGamepadEvent) {
        GamepadEvent g;
        g.type = GamepadEvent::Type::Axis;
        g.axis = a;
        g.value = v;
        onGamepadEvent(g);
      }
      return true;
    }
    default:
      return false;
  }
}

// Does nothing when a controller is already open, and returns false when SDL's game controller
// subsystem is not running. A device that fails to open is passed over and the search goes on with
// the next.
bool SdlInput::OpenFirstGamepad() {
  if (pad_) return true;
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    pad_ = SDL_GameControllerOpen(i);
    if (pad_) {
      // The loop index is a device position that can shift as devices come and go. Button, axis
      // and removal events carry the instance id, so that is the one kept.
      padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
      padHandle_ = std::make_shared<Pad>(Pad{pad_});
      // A fresh number for each opening lets SyncPad tell a new controller from the old one, even
      // if both changes happen between two calls.
      padSerial_ = nextSerial_++;
      Log::Infof("input: game controller \"{}\" opened", SDL_GameControllerName(pad_) ? SDL_GameControllerName(pad_) : "?");
      return true;
    }
  }
  return false;
}

// With serial 2 open and 1 announced, this queues a disconnect and then a connect. With 0 open and
// 1 announced, it queues just the disconnect and removes the rumble function.
void SdlInput::SyncPad(InputState& input) {
  if (padSerial_ == announcedSerial_) return;
  if (announcedSerial_ != 0) {
    input.QueuePadConnected(false);
    input.SetRumbler(nullptr);
  }
  if (padSerial_ != 0) {
    input.QueuePadConnected(true);
    // The function stored in the state holds a weak pointer, so it does not keep the handle alive
    // after ClosePad resets it.
    std::weak_ptr<Pad> pad = padHandle_;
    input.SetRumbler([pad](float low, float high, int milliseconds) {
      const std::shared_ptr<Pad> p = pad.lock();
      if (!p || !p->controller) return false;
      // Strengths are clamped before scaling, as a value above 1 would not fit in 16 bits. 0.5
      // becomes 32767, with the fraction cut off.
      const auto scale = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
      return SDL_GameControllerRumble(p->controller, scale(low), scale(high), static_cast<Uint32>(milliseconds)) == 0;
    });
  }
  announcedSerial_ = padSerial_;
}

// May be called with no controller open. announcedSerial_ is left alone, so the next SyncPad sees
// the difference and queues the disconnect.
void SdlInput::ClosePad() {
  // Emptied before SDL closes the controller, so a rumble call that has locked the handle finds
  // null and not a closed pointer.
  if (padHandle_) padHandle_->controller = nullptr;
  padHandle_.reset();
  padSerial_ = 0;
  if (pad_) SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
  buttons_.fill(false);
  axes_.fill(0.0f);
}

bool SdlInput::Rumble(float low, float high, int milliseconds) {
  // A negative duration would become a huge unsigned one in the cast below, so it is turned away
  // together with zero.
  if (!pad_ || milliseconds <= 0) return false;
  const auto scale = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  return SDL_GameControllerRumble(pad_, scale(low), scale(high), static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace engine
