/*
 * Binds the names used in template documents to the members of three riding components, so that a
 * document can fill them in. Most entries pair a name straight with a member. The ground layers go
 * through a setter instead, because a document lists layer names while the component holds a bit
 * mask.
 */
#include "game/riding/bike_components.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "game/riding/bike.h"
#include "game/riding/bike_config.h"
#include "game/riding/bike_wheel_particles.h"
#include "game/riding/ground_touch_trigger.h"

#include <string>
#include <vector>

namespace {

// Joins the layers bit by bit, so order and repeats make no difference: ["Ground", "Ground"] gives
// the same mask as ["Ground"]. An empty list returns the mask as it was constructed.
engine::LayerMask MaskOf(const std::vector<std::string>& names) {
  engine::LayerMask mask;
  for (const std::string& n : names) {
    const int layer = engine::LayerMask::NameToLayer(n);
    // A negative index means no layer has that name. It must be skipped before Of() sees it; one
    // misspelt name then costs only its own layer and the rest of the list still counts.
    if (layer < 0) {
      engine::Log::Warningf("layer mask: no layer named \"{}\"", n);
      continue;
    }
    mask.value |= engine::LayerMask::Of(layer).value;
  }
  return mask;
}

}  // namespace

void RegisterBikeComponents(engine::ComponentRegistry& registry) {
  // The strings are the keys documents use. Renaming a member needs no change to them, but
  // changing a string means changing the documents that set it. Setting GroundLayers replaces the
  // whole mask rather than adding to it.
  registry.Register<Bike>("Bike")
      .Field("Config", &Bike::Config)
      .Field("ModelConfigs", &Bike::ModelConfigs)
      .Field("BikeBody", &Bike::BikeBody)
      .Field("FrontWheelBody", &Bike::FrontWheelBody)
      .Field("BackWheelBody", &Bike::BackWheelBody)
      .Field("FrontWheelJoint", &Bike::FrontWheelJoint)
      .Field("BackWheelJoint", &Bike::BackWheelJoint)
      .Field("FrontWheel", &Bike::FrontWheel)
      .Field("BackWheel", &Bike::BackWheel)
      .Field("BikeBack", &Bike::BikeBack)
      .Field("CenterOfMass", &Bike::CenterOfMass)
      .Field("CenterOfMassInAir", &Bike::CenterOfMassInAir)
      .Field("FrontWheelGroundTouchTrigger", &Bike::FrontWheelGroundTouchTrigger)
      .Field("BackWheelGroundTouchTrigger", &Bike::BackWheelGroundTouchTrigger)
      .Field("BackWheelOuterGroundTouchTrigger", &Bike::BackWheelOuterGroundTouchTrigger)
      .Property<std::vector<std::string>>("GroundLayers",
                                          [](Bike& b, std::vector<std::string> names) { b.GroundLayers = MaskOf(names); })
      .Field("BikeBodyDefaultColliders", &Bike::BikeBodyDefaultColliders)
      .Field("BikeBodySuspensionMaxedColliders", &Bike::BikeBodySuspensionMaxedColliders)
      .Field("FrontWheelParticles", &Bike::FrontWheelParticles)
      .Field("BackWheelParticles", &Bike::BackWheelParticles)
      .Field("ExhaustParticleSystem", &Bike::ExhaustParticleSystem)
      .Field("GasParticleSystem", &Bike::GasParticleSystem)
      .Field("SpeedUpParticles", &Bike::SpeedUpParticles)
      .Field("RollOverProtection", &Bike::RollOverProtection)
      .Field("AutoBrakeAtLowSpeed", &Bike::AutoBrakeAtLowSpeed)
      .Field("SuspensionImpactHelp", &Bike::SuspensionImpactHelp);

  // The trigger has its own ground mask, separate from the bike's, so a template has to set both
  // if they are to agree.
  registry.Register<GroundTouchTrigger>("GroundTouchTrigger")
      .Property<std::vector<std::string>>(
          "GroundLayers", [](GroundTouchTrigger& g, std::vector<std::string> names) { g.GroundLayers = MaskOf(names); })
      .Field("sensor", &GroundTouchTrigger::sensor);

  // The speed ceilings are left out because Awake reads them from the sprays themselves.
  registry.Register<BikeWheelParticles>("BikeWheelParticles")
      .Field("ForwardParticleSystem", &BikeWheelParticles::ForwardParticleSystem)
      .Field("BackwardParticleSystem", &BikeWheelParticles::BackwardParticleSystem);
}
