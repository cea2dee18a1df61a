#pragma once

#include <string>
#include <string_view>

// Stores one "KEY=VALUE" preference from the command line (--set-pref). The value is
// stored as an int when it is an integer literal ("12", "-3", "+7"), as a float when it is
// a decimal ("1.5", "-0.25", "2e3"), and as text otherwise (also when empty). An empty key,
// a missing '=' and an integer outside the int range are refused with a reason in `error`.
bool ApplyPrefAssignment(std::string_view keyEqualsValue, std::string* error);
