/*
 * Gives the component registry a text name and a list of adjustable settings for fourteen art
 * components. Nothing is drawn or created here: one function runs a chain of calls for each type,
 * and each Field call ties a text key to a public member through a member pointer. The looks
 * themselves are built later, when the components wake and read these members.
 */
#include "content/level_objects/force_object_art.h"

#include "content/level_objects/boost_pad_art.h"
#include "content/level_objects/fire_ring_art.h"
#include "content/level_objects/force_point_art.h"
#include "content/level_objects/lift_art.h"
#include "content/level_objects/ring_art.h"
#include "content/level_objects/spring_art.h"
#include "content/level_objects/zone_art.h"
#include "engine/platform/component_registry.h"

namespace content::level_objects {

// The strings are the keys that level documents use, separate from the C++ names, so renaming a
// member is harmless to documents while changing a string is not. A public member added to an art
// class needs its own Field line here before a document can set it. Runtime state such as clocks
// and child references is left out because the components build it themselves.
void RegisterForceObjectArt(engine::ComponentRegistry& registry) {
  registry.Register<BoostPadArt>("BoostPadArt")
      .Field("length", &BoostPadArt::length)
      .Field("color", &BoostPadArt::color)
      .Field("depth", &BoostPadArt::depth);
  registry.Register<SpringArt>("SpringArt")
      .Field("width", &SpringArt::width)
      .Field("height", &SpringArt::height)
      .Field("color", &SpringArt::color)
      .Field("depth", &SpringArt::depth);
  registry.Register<BlastArt>("BlastArt")
      .Field("size", &BlastArt::size)
      .Field("color", &BlastArt::color)
      .Field("depth", &BlastArt::depth)
      .Field("clip", &BlastArt::clip)
      .Field("volume", &BlastArt::volume);
  // `bottom` may be negative: with the default -0.6 and a height of 8, the rails are 8.6 long and
  // start below the object's origin.
  registry.Register<LiftRails>("LiftRails")
      .Field("width", &LiftRails::width)
      .Field("height", &LiftRails::height)
      .Field("bottom", &LiftRails::bottom)
      .Field("color", &LiftRails::color)
      .Field("depth", &LiftRails::depth);
  registry.Register<LiftPlatformArt>("LiftPlatformArt")
      .Field("width", &LiftPlatformArt::width)
      .Field("thickness", &LiftPlatformArt::thickness)
      .Field("stripeColor", &LiftPlatformArt::stripeColor)
      .Field("depth", &LiftPlatformArt::depth);
  // `teeth` is a whole number, and PlatformGearArt raises anything under 4 to 4 when it draws.
  registry.Register<PlatformGearArt>("PlatformGearArt")
      .Field("radius", &PlatformGearArt::radius)
      .Field("teeth", &PlatformGearArt::teeth)
      .Field("color", &PlatformGearArt::color)
      .Field("depth", &PlatformGearArt::depth);
  registry.Register<RisingBlockArt>("RisingBlockArt")
      .Field("size", &RisingBlockArt::size)
      .Field("color", &RisingBlockArt::color)
      .Field("depth", &RisingBlockArt::depth);
  registry.Register<RollingRingArt>("RollingRingArt")
      .Field("radius", &RollingRingArt::radius)
      .Field("thickness", &RollingRingArt::thickness)
      .Field("color", &RollingRingArt::color)
      .Field("depth", &RollingRingArt::depth);
  registry.Register<ForcePointArt>("ForcePointArt")
      .Field("width", &ForcePointArt::width)
      .Field("color", &ForcePointArt::color)
      .Field("depth", &ForcePointArt::depth)
      .Field("clip", &ForcePointArt::clip)
      .Field("volume", &ForcePointArt::volume);
  registry.Register<PushedPlankArt>("PushedPlankArt")
      .Field("width", &PushedPlankArt::width)
      .Field("height", &PushedPlankArt::height)
      .Field("color", &PushedPlankArt::color)
      .Field("depth", &PushedPlankArt::depth);
  registry.Register<StoneArt>("StoneArt")
      .Field("radius", &StoneArt::radius)
      .Field("color", &StoneArt::color)
      .Field("depth", &StoneArt::depth)
      .Field("clip", &StoneArt::clip)
      .Field("volume", &StoneArt::volume);
  registry.Register<LiftZoneArt>("LiftZoneArt")
      .Field("size", &LiftZoneArt::size)
      .Field("color", &LiftZoneArt::color)
      .Field("depth", &LiftZoneArt::depth);
  registry.Register<LeanZoneArt>("LeanZoneArt")
      .Field("size", &LeanZoneArt::size)
      .Field("color", &LeanZoneArt::color)
      .Field("depth", &LeanZoneArt::depth);
  // Unlike the other types here, this one registers no depth.
  registry.Register<FireRingArt>("FireRingArt")
      .Field("radius", &FireRingArt::radius)
      .Field("centreHeight", &FireRingArt::centreHeight)
      .Field("color", &FireRingArt::color)
      .Field("squash", &FireRingArt::squash);
}

}  // namespace content::level_objects
