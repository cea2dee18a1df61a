/*
 * Turns a refusal reason into its text table key, or an empty view when there is nothing to
 * report.
 */
#include "game/controls/bind_result.h"

std::string_view BindResult::messageKey() const {
  switch (refusal) {
    case BindRefusal::None:
      return {};
    case BindRefusal::Clash:
      return "controls.refused.clash";
    case BindRefusal::Reserved:
      return "controls.refused.reserved";
    case BindRefusal::Invalid:
      return "controls.refused.invalid";
  }
  return {};
}
