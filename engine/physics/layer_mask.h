#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Layer numbers the game refers to by name; a game object's layer is one of 0–31.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Enemy = 8;   ///< AI riders
inline constexpr int Player = 9;  ///< the player's bike and rider
inline constexpr int Ground = 14;
inline constexpr int Metal = 17;
inline constexpr int Wood = 18;
inline constexpr int Stone = 19;
inline constexpr int Count = 32;
}  // namespace Layers

/// A set of layers as a bit mask (bit n = layer n), plus the project's layer names.
/// Converts to and from int so masks can be passed where the API takes an int.
struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}
  constexpr operator int() const { return value; }

  /// The mask holding just `layer`.
  static constexpr LayerMask Of(int layer) { return LayerMask(layer >= 0 && layer < 32 ? int(1u << layer) : 0); }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((unsigned(value) >> layer) & 1u); }

  /// The layer called `name`, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The name of `layer`, or "" when it has none (or is outside 0–31).
  static std::string LayerToName(int layer);
  /// The mask of the named layers; unknown names are logged and left out.
  static int GetMask(std::initializer_list<std::string_view> names);
  /// Names (or with "" unnames) a layer for the whole process: project set-up, not gameplay.
  static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
