/*
 * Builds the tables that pair each ease, path type and rotate mode with the spelling a level
 * document uses for it.
 */
#include "game/level_objects/hazard_fields.h"

namespace hazard_fields {

// The rows come from engine::kAllEases, so a value added there gets its name here; the two tables
// below are written out by hand.
std::vector<std::pair<std::string, engine::Ease>> EaseNames() {
  std::vector<std::pair<std::string, engine::Ease>> names;
  names.reserve(engine::kAllEases.size());
  for (engine::Ease e : engine::kAllEases) names.emplace_back(std::string(engine::EaseName(e)), e);
  return names;
}

std::vector<std::pair<std::string, engine::PathType>> PathTypeNames() {
  return {{"Linear", engine::PathType::Linear}, {"CatmullRom", engine::PathType::CatmullRom}};
}

std::vector<std::pair<std::string, engine::RotateMode>> RotateModeNames() {
  return {{"Fast", engine::RotateMode::Fast},
          {"FastBeyond360", engine::RotateMode::FastBeyond360},
          {"WorldAxisAdd", engine::RotateMode::WorldAxisAdd},
          {"LocalAxisAdd", engine::RotateMode::LocalAxisAdd}};
}

}  // namespace hazard_fields
