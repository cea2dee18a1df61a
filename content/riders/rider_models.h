#pragma once

// The five garage riders, drawn in code. A rider model is one object (under "Character")
// that owns six bones, one per body part, each a mesh hung under its part, so the model
// moves with the ragdoll whether it is on the bike or tumbling. Models are built hidden;
// the assembly's SkinManager shows the one chosen.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace content::riders {

inline constexpr int kRiderModelCount = 5;

// One rider model. Its six bones hang under the body parts themselves, so they move with
// the ragdoll at no cost of their own; this object only switches them on and off with
// itself, so showing it (SkinManager) shows the rider and deactivating the assembly hides
// it again.
class RiderModel : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> bones;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The look of one rider.
struct RiderLook {
  std::string name;
  engine::Color suit;
  engine::Color trim;
  engine::Color helmet;
  engine::Color helmetTrim;
  engine::Color visor;
  engine::Color gloves;
  engine::Color boots;
  enum class Helmet { Striped, Peaked, Ponytail, Mohawk, Horned } style;
};

const RiderLook& RiderLookOf(int model);

// One mesh per body part, in the part's own frame (limbs along +x from their joint).
enum class BodyPart { Head, Torso, UpperArm, LowerArm, UpperLeg, LowerLeg };
inline constexpr int kBodyPartCount = 6;
// Shared between every instance of a model.
std::shared_ptr<engine::Mesh> RiderPartMesh(int model, BodyPart part);

// Builds the five models under `character` (hidden), their bones under `parts` (Head,
// Torso, UpperArm, LowerArm, UpperLeg, LowerLeg). Returns the model objects by index.
std::vector<engine::GameObject*> BuildRiderModels(engine::Transform& character,
                                                  const std::array<engine::GameObject*, kBodyPartCount>& parts,
                                                  int layer);

}  // namespace content::riders
