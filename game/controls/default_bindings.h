#pragma once

#include <vector>

#include "game/controls/action.h"
#include "game/controls/binding.h"

// The inputs an action has until the player changes them.
std::vector<Binding> DefaultBindingsOf(Action action);
