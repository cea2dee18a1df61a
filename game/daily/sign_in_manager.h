#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
}

// A stand-alone sign-in button: a click on a new day signs the player in. It counts days
// through the calendar's own rule (sign_in.h), so it never takes a day from the calendar
// nor counts one twice.
class SignInManager : public engine::Component {
 public:
  static constexpr const char* SIGN_IN_DATE_KEY = "SignInDate";
  engine::Ref<engine::Button> button;

  void OnClick();

 protected:
  void Start() override;
};
