/*
 * Binds the force objects to level documents and says which of their settings leave them idle.
 * Each Register chain ties a component's type name to its document keys, the members they fill
 * and, for plain values, a default for a key left out. The checks are keyed by the same type names
 * and read a component's settings, returning a list of problems that is empty when there is
 * nothing to report. RegisterForceObjectComponents runs both halves; the checks go through
 * level_objects::RegisterSettingCheck and do not use the registry. A new component therefore needs
 * its chain here and, if it can sit idle, a check under the same name.
 */
#include "game/level_objects/force_objects.h"

#include "engine/physics/rigidbody2d.h"
#include "engine/core/game_object.h"
#include "engine/platform/component_registry.h"
#include "engine/tween/ease.h"
#include "game/level_objects/add_force_2_body.h"
#include "game/level_objects/add_force_test.h"
#include "game/level_objects/fire_ring.h"
#include "game/level_objects/forward_bomb.h"
#include "game/level_objects/lean_zones.h"
#include "game/level_objects/level_object_checks.h"
#include "game/level_objects/lift.h"
#include "game/level_objects/object_up.h"
#include "game/level_objects/push_stone.h"
#include "game/level_objects/road_ring.h"
#include "game/level_objects/speed_up.h"
#include "game/level_objects/spring.h"
#include "game/level_objects/test_bridge.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using level_objects::SettingProblem;
using Problems = std::vector<SettingProblem>;

// The names a document may give for forceMode, shared by SpeedUp, Lift and AddForce2Body so that
// the three accept the same words.
std::vector<std::pair<std::string, engine::ForceMode2D>> ForceModes() {
  return {{"Impulse", engine::ForceMode2D::Impulse}, {"Force", engine::ForceMode2D::Force}};
}

// Built from the engine's own list, so an ease added to kAllEases becomes usable in documents
// without an edit here. Each name is copied into a std::string, so the table owns its text.
std::vector<std::pair<std::string, engine::Ease>> Eases() {
  std::vector<std::pair<std::string, engine::Ease>> names;
  for (engine::Ease e : engine::kAllEases) names.emplace_back(std::string(engine::EaseName(e)), e);
  return names;
}

// The quoted keys are what level documents contain: a member can be renamed freely, but changing a
// key cuts off the levels that use it. Case counts too, since Lift uses "yTargetPoint" and
// LiftUpOrDown "YTargetPoint".
void RegisterComponents(engine::ComponentRegistry& registry) {
  // "incremental" goes through SetIncremental instead of straight into a member. Its default holds
  // two zeros, so a document that leaves it out still passes the two-number check below.
  registry.Register<SpeedUp>("SpeedUp")
      .Field("forceMagnitude", &SpeedUp::forceMagnitude, 0.0f)
      .Field("x", &SpeedUp::x, 0.0f)
      .Field("y", &SpeedUp::y, 0.0f)
      .Property<std::vector<int>>("incremental", [](SpeedUp& s, std::vector<int> v) { s.SetIncremental(v); },
                                  std::vector<int>{0, 0})
      .Enum("forceMode", &SpeedUp::forceMode, ForceModes(), engine::ForceMode2D::Impulse)
      .Field("onlyOnce", &SpeedUp::onlyOnce, false)
      .Field("lockBike", &SpeedUp::lockBike, false)
      .Field("clipName", &SpeedUp::clipName, std::string())
      .Field("lineLength", &SpeedUp::lineLength, 5)
      .Field("TestMode", &SpeedUp::TestMode, false);

  registry.Register<SpringCar>("SpringCar").Field("impulse", &SpringCar::impulse, SpringCar::kImpulse);
  // Binds the impulse member it shares with SpringCar but gives it a default of its own,
  // SpringCar1::kImpulse, so a document that omits the key gets a different throw for each type.
  registry.Register<SpringCar1>("SpringCar1")
      .Implements<SpringCar>()
      .Field("impulse", &SpringCar::impulse, SpringCar1::kImpulse);

  // With these defaults the blast is 2000 × 1 along x. bikeBodyRd has no default; when it stays
  // empty, ForwardBomb::Start looks the body up.
  registry.Register<ForwardBomb>("ForwardBomb")
      .Field("xForwardforceMagnitude", &ForwardBomb::xForwardforceMagnitude, 2000.0f)
      .Field("xForwardforceDirection", &ForwardBomb::xForwardforceDirection, 1.0f)
      .Field("bikeBodyRd", &ForwardBomb::bikeBodyRd);

  registry.Register<Lift>("Lift")
      .Field("platform", &Lift::platform)
      .Field("volume", &Lift::volume, 0.6f)
      .Field("yTargetPoint", &Lift::yTargetPoint, 0.0f)
      .Field("x", &Lift::x, 1.0f)
      .Field("y", &Lift::y, 1.0f)
      .Field("forceMagnitude", &Lift::forceMagnitude, 3000.0f)
      .Enum("forceMode", &Lift::forceMode, ForceModes(), engine::ForceMode2D::Impulse)
      .Field("isFall", &Lift::isFall, false);

  registry.Register<Pedal>("Pedal").Field("Ydistance", &Pedal::Ydistance, 0.0f);

  // The default duration of 2 passes the check below, so a report appears only when a document
  // sets 0 or less.
  registry.Register<LiftUpOrDown>("LiftUpOrDown")
      .Field("YTargetPoint", &LiftUpOrDown::YTargetPoint, 0.0f)
      .Field("duration", &LiftUpOrDown::duration, 2.0f)
      .Enum("ease", &LiftUpOrDown::ease, Eases(), engine::Ease::OutQuad)
      .Field("gears", &LiftUpOrDown::gears)
      .Field("collisionParent", &LiftUpOrDown::collisionParent)
      .Field("TestMode", &LiftUpOrDown::TestMode, false);

  // isReset starts true, unlike TestMode, so a document has to switch it off explicitly.
  registry.Register<ObjectUP>("ObjectUP")
      .Field("targetObj", &ObjectUP::targetObj)
      .Field("height", &ObjectUP::height, 0.0f)
      .Field("duration", &ObjectUP::duration, 0.0f)
      .Field("delayTimes", &ObjectUP::delayTimes, 0.0f)
      .Enum("ease", &ObjectUP::ease, Eases(), engine::Ease::OutQuad)
      .Field("TestMode", &ObjectUP::TestMode, false)
      .Field("isReset", &ObjectUP::isReset, true);

  registry.Register<RoadRing>("RoadRing")
      .Field("targetObj", &RoadRing::targetObj)
      .Field("delayTimes", &RoadRing::delayTimes, 0.0f)
      .Field("TestMode", &RoadRing::TestMode, false);

  registry.Register<AddForce2Body>("AddForce2Body")
      .Field("forceMagnitude", &AddForce2Body::forceMagnitude, 100.0f)
      .Field("xDirection", &AddForce2Body::xDirection, 0.0f)
      .Field("yDirection", &AddForce2Body::yDirection, 0.0f)
      .Enum("forceMode", &AddForce2Body::forceMode, ForceModes(), engine::ForceMode2D::Impulse)
      .Field("BodyRd", &AddForce2Body::BodyRd)
      .Field("addForcePoint", &AddForce2Body::addForcePoint)
      .Field("TestMode", &AddForce2Body::TestMode, false);

  registry.Register<Stone>("Stone")
      .Field("forceMagnitude", &Stone::forceMagnitude, 0.0f)
      .Field("x", &Stone::x, 1.0f)
      .Field("y", &Stone::y, 1.0f)
      .Field("isTest", &Stone::isTest, false);

  registry.Register<TestBridge>("TestBridge")
      .Field("yUpforceMagnitude", &TestBridge::yUpforceMagnitude, 0.0f)
      .Field("yDownforceMagnitude", &TestBridge::yDownforceMagnitude, 0.0f);

  registry.Register<ChangeBikeRotation>("ChangeBikeRotation").Field("CW", &ChangeBikeRotation::CW, true);

  registry.Register<ChangeFrontWheelForcePoint>("ChangeFrontWheelForcePoint")
      .Field("isAdd", &ChangeFrontWheelForcePoint::isAdd, false);

  registry.Register<FireRing>("FireRing").Field("volume", &FireRing::volume, 1.0f);

  registry.Register<AddForceTest>("AddForceTest")
      .Field("xForwardforceMagnitude", &AddForceTest::xForwardforceMagnitude, 1000.0f)
      .Field("xForwardforceDirection", &AddForceTest::xForwardforceDirection, 1.0f)
      .Field("yForwardforceMagnitude", &AddForceTest::yForwardforceMagnitude, 1000.0f)
      .Field("yForwardforceDirection", &AddForceTest::yForwardforceDirection, 1.0f)
      .Field("xyForwardforceMagnitude", &AddForceTest::xyForwardforceMagnitude, 1000.0f)
      .Field("bikeBodyRd", &AddForceTest::bikeBodyRd)
      .Field("frontWheelRd", &AddForceTest::frontWheelRd)
      .Field("backWheelRd", &AddForceTest::backWheelRd)
      .Field("characterRdList", &AddForceTest::characterRdList)
      .Field("Sun", &AddForceTest::Sun)
      .Field("istest", &AddForceTest::istest, false);
}

// The settings without which an object is placed but does nothing.
void RegisterChecks() {
  using level_objects::RegisterSettingCheck;
  // The item count is tested first, so a list of three numbers yields "got 3" and no second
  // message about the push. The zero test is exact: a push of (0, 0) is reported, while a tiny one
  // such as (0.001, 0) passes.
  RegisterSettingCheck<SpeedUp>("SpeedUp", [](const SpeedUp& s) {
    Problems p;
    if (s.incrementalItems() != 2) {
      p.push_back({"incremental", "expected two whole numbers [x, y], got " + std::to_string(s.incrementalItems())});
    } else if (s.PushVector() == glm::vec2(0.0f)) {
      p.push_back({"forceMagnitude", "the push is (0, 0); the pad does nothing (set forceMagnitude with x and y, or incremental)"});
    }
    return p;
  });
  RegisterSettingCheck<Lift>("Lift", [](const Lift& l) {
    return l.platform ? Problems{} : Problems{{"platform", "not set; the lift does not rise"}};
  });
  RegisterSettingCheck<ObjectUP>("ObjectUP", [](const ObjectUP& o) {
    return o.targetObj ? Problems{} : Problems{{"targetObj", "not set; nothing rises"}};
  });
  // The target is tested before it is dereferenced, and each case gives one problem at most. The
  // second message names the target object, so the level's maker can find which one lacks the
  // body.
  RegisterSettingCheck<RoadRing>("RoadRing", [](const RoadRing& r) {
    Problems p;
    if (!r.targetObj) {
      p.push_back({"targetObj", "not set; no ring rolls"});
    } else if (!r.targetObj->GetComponent<engine::Rigidbody2D>()) {
      p.push_back({"targetObj", "\"" + r.targetObj->name + "\" has no Rigidbody2D; the ring cannot roll"});
    }
    return p;
  });
  // The two tests are independent, so both problems can be reported together. A missing
  // addForcePoint does not stop the push; it is listed because the point of application changes.
  RegisterSettingCheck<AddForce2Body>("AddForce2Body", [](const AddForce2Body& a) {
    Problems p;
    if (!a.BodyRd) p.push_back({"BodyRd", "not set; nothing is pushed"});
    if (!a.addForcePoint) p.push_back({"addForcePoint", "not set; the push goes to the body's centre of mass"});
    return p;
  });
  // Written against SpringCar so that one function serves SpringCar1 as well, both reading the
  // same impulse member. Zero and negative values are reported, and so is NaN, because the
  // comparison with 0 is then false.
  const auto springThrows = [](const SpringCar& s) {
    return s.impulse > 0.0f ? Problems{} : Problems{{"impulse", "not above 0; the spring does not throw the bike up"}};
  };
  RegisterSettingCheck<SpringCar>("SpringCar", springThrows);
  RegisterSettingCheck<SpringCar1>("SpringCar1", springThrows);
  // Duration has to be strictly above 0; 0 itself is reported.
  RegisterSettingCheck<LiftUpOrDown>("LiftUpOrDown", [](const LiftUpOrDown& l) {
    return l.duration > 0.0f ? Problems{} : Problems{{"duration", "not above 0; the platform jumps to its target"}};
  });
}

}  // namespace

void RegisterForceObjectComponents(engine::ComponentRegistry& registry) {
  RegisterComponents(registry);
  RegisterChecks();
}
