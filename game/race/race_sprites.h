#pragma once

#include "engine/core/asset.h"
#include "engine/render/sprite.h"

#include <memory>
#include <string>
#include <string_view>

// A picture loaded by resource path: the race screens' rider portraits and bike pictures
// ("NewImage/InGame/R3", "NewImage/Match/M2"). The content registers how they are drawn.
class SpriteAsset final : public engine::Asset {
 public:
  std::shared_ptr<engine::Sprite> sprite;
};

// A fresh copy of the picture at `path`, named after its last element plus "(Clone)" (the
// finish line reads a standings row's rider back from that name). Null with the loader's
// error when there is no such picture.
std::shared_ptr<engine::Sprite> LoadSpriteCopy(std::string_view path);

// The rider number a copied portrait's name carries ("R3(Clone)" gives 3), or 0.
int PortraitNumber(const engine::Sprite& sprite);
