/*
 * Loads sprites as separately named copies and reads the rider number back out of such a name. The
 * two functions share the "(Clone)" ending, so a change to it in one must be made in the other.
 */
#include "game/race/race_sprites.h"

#include "engine/platform/resources.h"

#include <charconv>

std::shared_ptr<engine::Sprite> LoadSpriteCopy(std::string_view path) {
  const std::shared_ptr<SpriteAsset> asset = engine::Resources::Load<SpriteAsset>(path);
  if (!asset || !asset->sprite) return nullptr;
  const engine::Sprite& s = *asset->sprite;
  std::shared_ptr<engine::Sprite> copy =
      engine::Sprite::Create(s.texture(), s.rect(), s.pivot(), s.pixelsPerUnit(), s.border());
  const std::size_t slash = path.rfind('/');
  // The name goes on the copy, leaving the loaded asset's own sprite untouched.
  copy->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)) + "(Clone)";
  return copy;
}

int PortraitNumber(const engine::Sprite& sprite) {
  const std::string& n = sprite.name;
  if (n.size() < 2 || n[0] != 'R') return 0;
  int value = 0;
  const auto [end, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), value);
  // Parsing stops at the first character that isn't a digit, and the rest must be exactly
  // "(Clone)": "R12(Clone)" gives 12, while a plain "R12" gives 0.
  if (ec != std::errc() || std::string_view(end, static_cast<std::size_t>(n.data() + n.size() - end)) != "(Clone)") return 0;
  return value;
}
