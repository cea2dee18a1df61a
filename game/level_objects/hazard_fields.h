#pragma once

// Settings of the hazards that a level document may get wrong in meaning, not only in
// kind: a negative fuse, a travel time of nothing, a volume of 3. Each is read through a
// checked value type, so the document loader refuses the file with the object and the
// field named ("field \"duratime\": expected a number above 0, got -1") instead of a trap
// that silently never fires. The members of the components keep their plain types; only
// the registration goes through these.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/component_registry.h"
#include "engine/tween/ease.h"
#include "engine/tween/path.h"
#include "engine/tween/transform_tweens.h"

namespace hazard_fields {

/// Seconds or speeds that may be 0 but never negative.
struct AtLeastZero {
  float value = 0.0f;
  static bool Accepts(float v) { return v >= 0.0f; }
  static constexpr const char* kWanted = "a number of at least 0";
};
/// A travel time: something has to move, so 0 is refused too.
struct AboveZero {
  float value = 0.0f;
  static bool Accepts(float v) { return v > 0.0f; }
  static constexpr const char* kWanted = "a number above 0";
};
/// A sound volume, 0 (silent) to 1 (full).
struct Volume {
  float value = 0.0f;
  static bool Accepts(float v) { return v >= 0.0f && v <= 1.0f; }
  static constexpr const char* kWanted = "a volume from 0 to 1";
};
/// A count of things (an unsigned 32-bit number in the game's data).
struct Count {
  std::uint32_t value = 0;
};

/// The ease names documents use, as written in code ("Linear", "OutQuad").
std::vector<std::pair<std::string, engine::Ease>> EaseNames();
/// "Linear", "CatmullRom".
std::vector<std::pair<std::string, engine::PathType>> PathTypeNames();
/// "Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd".
std::vector<std::pair<std::string, engine::RotateMode>> RotateModeNames();

}  // namespace hazard_fields

namespace engine::fields {

template <class Tag>
struct CheckedFloatTraits {
  using Stored = Tag;
  static constexpr FieldKind kind = FieldKind::Float;
  static constexpr bool reference = false;
  static constexpr bool hasJson = true;
  static void Describe(FieldInfo&) {}
  static bool Parse(const nlohmann::json& j, const FieldReadContext&, Stored& out, std::string& error) {
    float v = 0.0f;
    if (!ReadFloat(j, v, error)) return false;
    if (!Tag::Accepts(v)) {
      error = std::string("expected ") + Tag::kWanted + ", got " + fields::Describe(j);
      return false;
    }
    out.value = v;
    return true;
  }
  static Tag Make(const Stored& s, const FieldBuildContext&) { return s; }
  static nlohmann::json ToJson(const Tag& v) { return v.value; }
};

template <>
struct Traits<hazard_fields::AtLeastZero> : CheckedFloatTraits<hazard_fields::AtLeastZero> {};
template <>
struct Traits<hazard_fields::AboveZero> : CheckedFloatTraits<hazard_fields::AboveZero> {};
template <>
struct Traits<hazard_fields::Volume> : CheckedFloatTraits<hazard_fields::Volume> {};

template <>
struct Traits<hazard_fields::Count> {
  using Stored = hazard_fields::Count;
  static constexpr FieldKind kind = FieldKind::Int;
  static constexpr bool reference = false;
  static constexpr bool hasJson = true;
  static void Describe(FieldInfo&) {}
  static bool Parse(const nlohmann::json& j, const FieldReadContext&, Stored& out, std::string& error) {
    int v = 0;
    if (!ReadInt(j, v, error)) return false;
    if (v < 0) {
      error = "expected a count of at least 0, got " + fields::Describe(j);
      return false;
    }
    out.value = static_cast<std::uint32_t>(v);
    return true;
  }
  static hazard_fields::Count Make(const Stored& s, const FieldBuildContext&) { return s; }
  static nlohmann::json ToJson(const hazard_fields::Count& v) { return v.value; }
};

}  // namespace engine::fields
