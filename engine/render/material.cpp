/*
 * Reads named shader values: a missing key gives zero, and a float is the stored vector's x.
 */
#include "engine/render/material.h"

namespace engine {

float Material::GetFloat(const std::string& key) const {
  auto it = params_.find(key);
  return it == params_.end() ? 0.0f : it->second.x;
}

glm::vec4 Material::GetVector(const std::string& key) const {
  auto it = params_.find(key);
  return it == params_.end() ? glm::vec4(0.0f) : it->second;
}

}  // namespace engine
