#pragma once

#include "engine/core/asset.h"
#include "engine/render/sprite.h"

#include <memory>
#include <string>
#include <vector>

// The pictures of the level cells, one per map of the ladder (grass, snow, …), with the
// names the colour table of the level numbers knows them by. Registered by the content
// under LevelConfig::levelCellImagesPath.
class LevelCellImages final : public engine::Asset {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  std::vector<std::string> names;  // entry k names sprites[k]
};
