#pragma once

#include "engine/core/gamepad.h"
#include "engine/core/input.h"
#include "engine/core/key_code.h"

#include <SDL2/SDL.h>
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// One controller change, passed through to whoever listens (the game maps pads itself).
struct GamepadEvent {
  enum class Type { Connected, Disconnected, ButtonDown, ButtonUp, Axis };
  Type type = Type::Connected;
  GamepadButton button = GamepadButton::A;
  GamepadAxis axis = GamepadAxis::LeftX;
  float value = 0.0f;
};

/// Turns SDL events into the runtime's input: keys into KeyCodes, the mouse into pointer 0
/// and each touch finger into its own pointer (ids from 1, reused once lifted). The first
/// game controller is opened (and the next one when it is pulled out); its buttons and
/// axes go into the InputState like keys, and the state's rumble reaches it.
class SdlInput final {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Feeds one event to `input`. `windowSize` (window coordinates) scales touch positions,
  /// which SDL reports normalised. Returns true when the event was an input event.
  bool HandleEvent(const SDL_Event& e, InputState& input, glm::vec2 windowSize);

  /// The KeyCode for an SDL scancode; KeyCode::None for keys the game does not know.
  static KeyCode KeyFromScancode(SDL_Scancode code);

  /// Pointer id a touch finger currently maps to; -1 when that finger is not down.
  int PointerIdOfFinger(SDL_FingerID finger) const;
  int activeFingerCount() const { return static_cast<int>(fingers_.size()); }

  /// Opens the first attached controller if none is open; true when one is open after.
  bool OpenFirstGamepad();
  /// Tells `input` whether a controller is open (queued like any change) and points its
  /// rumble at it. HandleEvent does this on hot-plug; call it once for a controller opened
  /// before the first event.
  void SyncPad(InputState& input);
  bool hasGamepad() const { return pad_ != nullptr; }
  bool GetButton(GamepadButton b) const { return buttons_[static_cast<size_t>(b)]; }
  float GetAxis(GamepadAxis a) const { return axes_[static_cast<size_t>(a)]; }
  /// Rumbles the open controller: motor strengths in [0, 1] for `milliseconds`. False when
  /// there is no controller or it cannot rumble.
  bool Rumble(float low, float high, int milliseconds);
  /// Receives every controller change after the state above is updated.
  std::function<void(const GamepadEvent&)> onGamepadEvent;

 private:
  void ClosePad();

  // What the InputState's rumble holds on to: it reads as gone once the pad closes, so a
  // state that outlives this object (or the pad) never reaches a closed controller.
  struct Pad {
    SDL_GameController* controller = nullptr;
  };

  struct Finger {
    SDL_FingerID finger;
    int pointerId;
  };
  std::vector<Finger> fingers_;
  SDL_GameController* pad_ = nullptr;
  SDL_JoystickID padId_ = -1;
  std::shared_ptr<Pad> padHandle_;
  // Each opened controller gets the next number; 0 is none. The InputState was last told
  // about announcedSerial_.
  int padSerial_ = 0;
  int nextSerial_ = 1;
  int announcedSerial_ = 0;
  std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons_{};
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
};

}  // namespace engine
