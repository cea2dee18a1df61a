#pragma once

#include <string>
#include <vector>

#include "game/controls/binding.h"

// How the controls page names an input: a key of the text table and the values for its
// placeholders. Words ("Left Shift", "D-pad Up", "Space") are texts of the table in both
// languages; letters, digits, signs and the pad's printed labels (A, LB, RT) are shown as
// printed on the key or the pad, through the table's "{}" texts.
struct BindingText {
  std::string key;
  std::vector<std::string> args;
};

BindingText TextOf(const Binding& b);
// The same, in the game's current language.
std::string ShownName(const Binding& b);

// Every text key TextOf can give (tests check each one against both tables).
std::vector<std::string> AllBindingTextKeys();
