#include "engine/platform/sdl_input.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

SdlInput::~SdlInput() { ClosePad(); }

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
    default: return KeyCode::None;
  }
}

int SdlInput::PointerIdOfFinger(SDL_FingerID finger) const {
  for (const Finger& f : fingers_) {
    if (f.finger == finger) return f.pointerId;
  }
  return -1;
}

namespace {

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

GamepadAxis AxisFromSdl(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::TriggerRight;
    default: return GamepadAxis::Count;
  }
}

}  // namespace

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
      input.QueuePointer({PointerEvent::Type::Move, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::vec2 pos{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
      int id = PointerIdOfFinger(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (id < 0) {
          // Lowest free id from 1, so pointer ids stay small and stable like a phone's.
          id = 1;
          while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == id; })) ++id;
          fingers_.push_back({e.tfinger.fingerId, id});
        }
        input.QueuePointer({PointerEvent::Type::Down, id, pos});
      } else if (id >= 0) {
        if (e.type == SDL_FINGERMOTION) {
          input.QueuePointer({PointerEvent::Type::Move, id, pos});
        } else {
          input.QueuePointer({PointerEvent::Type::Up, id, pos});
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
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      if (pad_ && e.cdevice.which == padId_) {
        ClosePad();
        if (onGamepadEvent) onGamepadEvent({GamepadEvent::Type::Disconnected});
        OpenFirstGamepad();
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const GamepadButton b = ButtonFromSdl(e.cbutton.button);
      if (b == GamepadButton::Count) return true;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      buttons_[static_cast<size_t>(b)] = down;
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
      const GamepadAxis a = AxisFromSdl(e.caxis.axis);
      if (a == GamepadAxis::Count) return true;
      const float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
      axes_[static_cast<size_t>(a)] = v;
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

bool SdlInput::OpenFirstGamepad() {
  if (pad_) return true;
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    pad_ = SDL_GameControllerOpen(i);
    if (pad_) {
      padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
      Log::Infof("input: game controller \"{}\" opened", SDL_GameControllerName(pad_) ? SDL_GameControllerName(pad_) : "?");
      return true;
    }
  }
  return false;
}

void SdlInput::ClosePad() {
  if (pad_) SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
  buttons_.fill(false);
  axes_.fill(0.0f);
}

bool SdlInput::Rumble(float low, float high, int milliseconds) {
  if (!pad_ || milliseconds <= 0) return false;
  const auto scale = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  return SDL_GameControllerRumble(pad_, scale(low), scale(high), static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace engine
