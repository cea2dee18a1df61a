/*
 * Registers the breakable props' components for level documents, then the checks on their
 * settings. Each check reads a component and returns a list of problems, empty when the settings
 * will do. Problems built by Refusal carry a true flag; those written as plain braces leave it at
 * its default and cover props that merely stay silent.
 */
#include "game/level_objects/breakables.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "game/level_objects/beer_barrels.h"
#include "game/level_objects/hazard_fields.h"
#include "game/level_objects/prop_voice.h"
#include "game/level_objects/falsh_light.h"
#include "game/level_objects/level_object_checks.h"
#include "game/level_objects/sound_triggers.h"
#include "game/level_objects/wood_bridge.h"
#include "game/level_objects/wood_pile.h"
#include "game/level_objects/wooden_barrel.h"
#include "game/pool/pool_demo.h"

namespace {

using level_objects::SettingProblem;
using Problems = std::vector<SettingProblem>;

SettingProblem Refusal(std::string field, std::string what) { return {std::move(field), std::move(what), true}; }

// Tells whether a list holds an unset reference. An empty list gives false, so callers that need
// entries test for that separately.
template <class T>
bool HasEmpty(const std::vector<engine::Ref<T>>& list) {
  return std::any_of(list.begin(), list.end(), [](const engine::Ref<T>& r) { return !r; });
}

void RegisterChecks() {
  using level_objects::RegisterSettingCheck;
  RegisterSettingCheck<Wood>("Wood", [](const Wood& w) {
    return w.woodPile ? Problems{} : Problems{Refusal("woodPile", "not set; the knock brings nothing down")};
  });
  RegisterSettingCheck<WoodPile>("WoodPile", [](const WoodPile& p) {
    Problems out;
    // The two are exclusive: an empty list is reported as empty, and a list of three logs with one
    // unset gets the other message.
    if (p.rdList.empty()) out.push_back(Refusal("rdList", "empty; the pile has no logs to let go"));
    else if (HasEmpty(p.rdList)) out.push_back(Refusal("rdList", "holds an empty entry; that log never falls"));
    if (!p.selfSoundObject) out.push_back({"selfSound", "not set; the pile collapses without a sound"});
    return out;
  });
  RegisterSettingCheck<WoodenBarrel>("WoodenBarrel", [](const WoodenBarrel& b) {
    Problems out;
    if (!b.GetComponent<engine::Rigidbody2D>()) out.push_back(Refusal("selfRD", "no Rigidbody2D on the barrel; it cannot roll"));
    // A missing obstacle matters only with isHide, so a barrel without that option passes.
    if (b.isHide && !b.selfObstacle_1) out.push_back(Refusal("selfObstacle_1", "not set; the hit barrels are never hidden"));
    return out;
  });
  RegisterSettingCheck<WoodenBarrelBack>("WoodenBarrelBack", [](const WoodenBarrelBack& b) {
    Problems out;
    // Both the count and the entries matter: one barrel, three barrels, or two with one unset are
    // refused.
    if (b.woodenBarrelList.size() != 2 || HasEmpty(b.woodenBarrelList)) {
      out.push_back(Refusal("woodenBarrelList",
                            fmt::format("holds {} barrels; it follows exactly two", b.woodenBarrelList.size())));
    }
    if (!b.GetComponent<engine::Rigidbody2D>()) out.push_back(Refusal("selfRD", "no Rigidbody2D; nothing to push"));
    return out;
  });
  RegisterSettingCheck<Obstacle_1>("Obstacle_1", [](const Obstacle_1& o) {
    return o.woodenBarrelList.empty() || HasEmpty(o.woodenBarrelList)
               ? Problems{Refusal("woodenBarrelList", "empty or with an empty entry; a barrel would stay behind")}
               : Problems{};
  });
  RegisterSettingCheck<BeerBarrels>("BeerBarrels", [](const BeerBarrels& b) {
    Problems out;
    if (b.gameObject().children().empty()) out.push_back(Refusal("beerBarrels", "no children; nothing falls"));
    const auto* c = b.GetComponent<engine::Collider2D>();
    // A solid collider is refused like a missing one, since the drop starts from a trigger
    // callback.
    if (!c || !c->isTrigger()) out.push_back(Refusal("trigger", "no trigger collider; the player never sets it off"));
    return out;
  });
  RegisterSettingCheck<WoodBridge>("WoodBridge", [](const WoodBridge& b) {
    Problems out;
    // Each anchor is tested by itself, so a bridge lacking both gets two problems, each under the
    // missing child's name.
    for (const char* point : {"Point1", "Point2"}) {
      if (!b.transform().Find(point)) out.push_back(Refusal(point, fmt::format("no child named \"{}\"; the bridge has no anchor", point)));
    }
    if (b.partCount < 0) out.push_back(Refusal("partCount", "below 0"));
    const auto& children = b.gameObject().children();
    // Any child whose name contains BridgePart counts, so one called BridgePart_3 is enough to
    // show that the level supplies deck pieces.
    const bool authored = std::any_of(children.begin(), children.end(),
                                      [](const auto& c) { return c->name.find("BridgePart") != std::string::npos; });
    // A deck comes from children or from partCount. A count of -1 is caught above and not reported
    // twice, because this test asks for exactly 0.
    if (!authored && b.partCount == 0) out.push_back(Refusal("partCount", "0 and no \"BridgePart\" child; there is no deck"));
    return out;
  });
  RegisterSettingCheck<CollisionSound>("CollisionSound", [](const CollisionSound& s) {
    Problems out;
    for (const std::string& name : s.collisonLayerNames) {
      // NameToLayer gives a negative number for an unknown name, so each misspelt layer gets its
      // own problem.
      if (engine::LayerMask::NameToLayer(name) < 0) out.push_back(Refusal("collisonLayer", fmt::format("no layer named \"{}\"", name)));
    }
    if (!s.GetComponent<engine::Collider2D>()) out.push_back(Refusal("trigger", "no collider; nothing is ever heard"));
    // Either setting is enough to avoid this note: a layer list with no clipName passes, as does a
    // clipName alone.
    if (s.collisonLayerNames.empty() && s.clipName.empty()) {
      out.push_back({"collisonLayer", "empty and no clipName; the trigger is silent"});
    }
    return out;
  });
  RegisterSettingCheck<CheerSound>("CheerSound", [](const CheerSound& c) {
    // A PropVoice is accepted by itself, so a crowd that has one passes even when no AudioSource
    // is found at the time of the check.
    return c.GetComponentInChildren<PropVoice>(true) || c.GetComponentInChildren<engine::AudioSource>(true)
               ? Problems{}
               : Problems{{"source", "no AudioSource on the object or below it; the crowd stays quiet"}};
  });
  RegisterSettingCheck<FalshLight1>("FalshLight1", [](const FalshLight1& f) {
    return f.LightGO ? Problems{} : Problems{Refusal("LightGO", "not set; nothing blinks")};
  });
}

}  // namespace

void RegisterBreakableComponents(engine::ComponentRegistry& registry) {
  // A prop's own voice (a pile's collapse, a keg's clink, a crowd): the clip is named from
  // the sound manager's table and looked up when the prop wakes.
  registry.Register<PropVoice>("PropVoice")
      .Field("clipName", &PropVoice::clipName, std::string())
      .Property<hazard_fields::Volume>(
          "volume", [](PropVoice& v, hazard_fields::Volume x) { v.volume = x.value; }, hazard_fields::Volume{1.0f})
      .Field("playOnAwake", &PropVoice::playOnAwake, false);
  RegisterWoodPileComponents(registry);
  RegisterWoodenBarrelComponents(registry);
  RegisterBeerBarrelsComponents(registry);
  RegisterWoodBridgeComponents(registry);
  RegisterSoundTriggerComponents(registry);
  RegisterFalshLightComponents(registry);
  Tarn::ObjectPool::RegisterPoolDemoComponents(registry);
  RegisterChecks();
}
