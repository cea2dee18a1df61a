/*
 * Translates between layer numbers and names through one table shared by the whole process, and
 * builds bit masks from names. The table is filled on first use, and a rename shows in every later
 * lookup.
 */
#include "engine/physics/layer_mask.h"

#include <array>

#include "engine/core/log.h"

namespace engine {
namespace {

// Slots not assigned here stay empty, which means the layer has no name.
std::array<std::string, Layers::Count>& Names() {
  static std::array<std::string, Layers::Count> names = [] {
    std::array<std::string, Layers::Count> n;
    n[Layers::Default] = "Default";
    n[Layers::TransparentFX] = "TransparentFX";
    n[Layers::IgnoreRaycast] = "Ignore Raycast";
    n[Layers::Water] = "Water";
    n[Layers::UI] = "UI";
    n[Layers::Enemy] = "Enemy";
    n[Layers::Player] = "Player";
    n[Layers::Ground] = "Ground";
    n[Layers::Metal] = "metal";
    n[Layers::Wood] = "wood";
    n[Layers::Stone] = "stone";
    return n;
  }();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold "", so an empty name would otherwise match the first of them. Where two
  // layers share a name, the lower number wins.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < Layers::Count; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= Layers::Count) return {};
  return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    if (layer < 0) {
      Log::Warningf("LayerMask.GetMask: no layer is called '{}'", n);
      continue;
    }
    // Unsigned, so layer 31 can use the top bit. "Water" and "Enemy" give 16 | 256 = 272.
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= Layers::Count) {
    Log::Errorf("LayerMask.SetLayerName: layer {} is outside 0-31", layer);
    return;
  }
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
