/*
 * Submits a mesh in world space and keeps the transformed vertices between frames. They are
 * rebuilt when the mesh, its version or the object's matrix changes, while validation reruns only
 * for the first two. A mesh that fails leaves the cache empty, so nothing is drawn until it
 * changes.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <glm/common.hpp>

namespace engine {

void MeshRenderer::CollectGeometry(RenderCollector& out) {
  if (!mesh || !material || mesh->vertices.empty()) return;
  const glm::mat4 m = transform().localToWorldMatrix();
  const bool meshChanged = mesh.get() != cachedMesh_ || mesh->version() != cachedVersion_;
  if (meshChanged || m != cachedMatrix_) {
    // A moving object keeps its mesh: only a new or edited mesh needs checking again.
    if (meshChanged) {
      std::string why;
      valid_ = mesh->Validate(&why);
      if (!valid_ && !warned_) {
        Log::Errorf("render: mesh \"{}\" on {} not drawn: {}", mesh->name, gameObject().Path(), why);
      }
      // Cleared once a mesh passes, so a run of bad versions is logged once and a later failure is
      // logged again.
      warned_ = !valid_;
      cachedMesh_ = mesh.get();
      cachedVersion_ = mesh->version();
    }
    if (!valid_) {
      world_.clear();
      return;
    }
    world_.resize(mesh->vertices.size());
    const bool hasColor = !mesh->colors.empty(), hasUv = !mesh->uv.empty();
    for (size_t i = 0; i < world_.size(); ++i) {
      world_[i].position = glm::vec3(m * glm::vec4(mesh->vertices[i], 1.0f));
      world_[i].color = hasColor ? mesh->colors[i] : glm::vec4(1.0f);
      world_[i].uv = hasUv ? mesh->uv[i] : glm::vec2(0.0f);
    }
    // Starts from a real vertex; world_ cannot be empty here, as empty meshes returned at the top.
    bounds_.min = bounds_.max = world_.front().position;
    for (const RenderVertex& v : world_) {
      bounds_.min = glm::min(bounds_.min, v.position);
      bounds_.max = glm::max(bounds_.max, v.position);
    }
    cachedMatrix_ = m;
  }
  // Reached with an invalid mesh when neither it nor the matrix has changed.
  if (world_.empty()) return;
  DrawItem item;
  item.material = material.get();
  item.vertices = world_;
  item.indices = mesh->triangles;
  item.sortPoint = bounds_.center();
  item.sortingOrder = sortingOrder;
  item.layer = out.currentLayer;
  out.Add(item);
}

}  // namespace engine
