// Props that break, tumble or sound: plank bridges, wood piles, wooden and beer barrels,
// the impact sound chosen by the prop's layer, the cheering crowd, and the build-time
// refusals of props that could never act.
#include <fmt/format.h>

#include "engine/ui/image.h"
#include "game/level_objects/beer_barrels.h"
#include "game/level_objects/falsh_light.h"
#include "game/level_objects/impact_puff.h"
#include "game/level_objects/level_object_checks.h"
#include "game/level_objects/sound_triggers.h"
#include "game/level_objects/wood_bridge.h"
#include "game/level_objects/wood_pile.h"
#include "game/level_objects/wooden_barrel.h"
#include "hazard_fixture.h"

namespace {

class BreakablesTest : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    PropSounds();
  }
  // Switches sound on and hands the music manager a table of silent clips under the names the
  // props ask for. The tests then judge sounds by clip name and count, not by hearing them.
  MusicManager* PropSounds() {
    GlobalValuesManager::soundOn = true;
    auto table = std::make_shared<AudioClipData>();
    for (const char* name : {"SFX_Impact_Water", "SFX_Impact_Metal", "SFX_Impact_Wood", "SFX_StoneDown",
                             "SFX_Impact_WoodBarrel", "SFX_Cheer", "SFX_WoodPile", "SFX_Spring", "SFX_GameOver"}) {
      table->audioClips.push_back(SilentClip(name, 3.0));
    }
    table->_Dead_Male = {SilentClip("Voice_Male_Dead", 1.2)};
    table->_Dead_Female = {SilentClip("Voice_Female_Dead", 1.2)};
    return MusicWith(std::move(table));
  }
  // For tests that loop over cases: restarts the scene and gives it a new sound table, so counts
  // such as Count("SFX_Impact_WoodBarrel") begin at zero for the next case.
  void Fresh() {
    Restart();
    PropSounds();
  }
};

// A bridge of eight planks 6 above the ground, from x 10 to 18.
std::string BridgeDoc(float breakForce) {
  // The text goes through fmt, so doubled braces stand for the JSON's own braces and the single
  // empty pair takes breakForce. The end points lie 8 apart at the same height, which puts the
  // middle of the deck at x 14, where the tests drop their loads.
  return fmt::format(R"({{"name": "Bridge", "components": [
      {{"type": "WoodBridge", "partCount": 8, "breakForce": {}}}, {{"type": "BridgeArt"}}],
    "children": [{{"name": "Point1", "position": [10, 6]}}, {{"name": "Point2", "position": [18, 6]}}]}})",
                     breakForce);
}

TEST_F(BreakablesTest, ABridgeBreaksUnderTheBikeAndNotUnderALighterBody) {
  struct Case {
    const char* what;
    bool bike;           // the player's bike rides onto it, else a box is dropped on it
    float boxMass;       // kg
    float breakForce;    // newtons
    bool breaks;
  };
  // At a gravity of 9.81 the 10 kg crate weighs about 98 N, well under the limit of 250, and the
  // 60 kg one about 589 N, well over it. A breakForce of 0 means no limit, not a bridge that
  // breaks at once.
  const Case cases[] = {
      {"the bike breaks it", true, 0.0f, 250.0f, true},
      {"a light crate crosses it", false, 10.0f, 250.0f, false},
      {"a crate heavier than the limit breaks it", false, 60.0f, 250.0f, true},
      {"a bridge without a limit holds the bike", true, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    WoodBridge* bridge = Get<WoodBridge>(Place(BridgeDoc(c.breakForce)), "Bridge");
    ASSERT_TRUE(bridge);
    ASSERT_EQ(bridge->parts().size(), 8u) << "the planks are laid when it is created";
    // Gives the planks a second to settle before anything is dropped, so that a break seen later
    // comes from the load and not from the laying of the bridge.
    Run(1.0);
    EXPECT_FALSE(bridge->broken()) << "its own weight does not break it";
    EXPECT_LT(std::abs(bridge->load()), 1.0f) << "the planks' own weight is not a load";
    if (c.bike) {
      SpawnPlayer({14.0f, 7.5f});
    } else {
      engine::GameObject* crate = Probe(engine::Layers::Default, {14.0f, 7.0f});
      crate->GetComponent<engine::Rigidbody2D>()->SetMass(c.boxMass);
    }
    Run(3.0);
    EXPECT_EQ(bridge->broken(), c.breaks);
    if (c.breaks) {
      // A lower bound, because the test does not fix how many times the wood sounds during one
      // break.
      EXPECT_GE(Count("SFX_Impact_Wood"), 1);
      // Both halves hang from their posts: the middle planks have dropped well below the deck.
      const glm::vec3 middle = bridge->parts()[4]->transform().position();
      // Index 4 is the fifth of eight planks, next to the middle. The deck hangs at 6, so this
      // asks for a drop of more than 2.5.
      EXPECT_LT(middle.y, 3.5f);
    } else {
      const glm::vec3 middle = bridge->parts()[4]->transform().position();
      // A whole bridge may sag under the bike, by up to 3.5 from its posts at 6, and still pass as
      // a deck.
      EXPECT_GT(middle.y, 2.5f) << "still a deck";
    }
  }
}

TEST_F(BreakablesTest, AKnockOnTheWoodCollapsesThePileAfterItsDelayAndHidesTheLogs) {
  struct Case {
    const char* what;
    int layer;
    bool melts;
  };
  const Case cases[] = {{"the player", engine::Layers::Player, true}, {"anything else", engine::Layers::Default, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // The logs are 0.6 high with centres at 0.3, 0.9 and 1.5, so they lie on one another, frozen.
    // The guard hangs above them at 4 and points its woodPile at the parent through "..", which is
    // how a knock on it reaches the pile.
    engine::GameObject* root = Place(R"({"name": "Pile", "components": [
        {"type": "WoodPile", "rdList": ["Log1", "Log2", "Log3"], "selfSound": "Sound"}],
      "children": [
        {"name": "Log1", "position": [0, 0.3], "layer": "wood", "components": [
          {"type": "Rigidbody2D", "mass": 10, "constraints": "FreezeAll"}, {"type": "BoxCollider2D", "size": [3, 0.6]}, {"type": "LogArt"}]},
        {"name": "Log2", "position": [0, 0.9], "layer": "wood", "components": [
          {"type": "Rigidbody2D", "mass": 10, "constraints": "FreezeAll"}, {"type": "BoxCollider2D", "size": [3, 0.6]}, {"type": "LogArt"}]},
        {"name": "Log3", "position": [0, 1.5], "layer": "wood", "components": [
          {"type": "Rigidbody2D", "mass": 10, "constraints": "FreezeAll"}, {"type": "BoxCollider2D", "size": [3, 0.6]}, {"type": "LogArt"}]},
        {"name": "Sound", "components": [{"type": "PropVoice", "clipName": "SFX_WoodPile", "playOnAwake": true}]},
        {"name": "Guard", "position": [0, 4], "components": [
          {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Wood", "woodPile": "..", "meltTime": 0.5}]}]})");
    auto* pile = Get<WoodPile>(root, "Pile");
    ASSERT_TRUE(pile);
    // The document fills rdList alone; woodList, the log objects that get hidden, is derived from
    // it in the same order.
    ASSERT_EQ(pile->woodList.size(), 3u);
    EXPECT_EQ(pile->woodList[0].Get(), Child(root, "Pile/Log1"));
    Run(0.5);
    const auto* log3 = pile->rdList[2].Get();
    EXPECT_EQ(log3->constraints(), engine::RigidbodyConstraints2D::FreezeAll);

    // The same probe is dropped for both layers, so the Default case shows that the contact by
    // itself is not enough and the layer decides.
    Probe(c.layer, {0.0f, 5.0f});  // lands on the guard at once
    // The delay is 0.5 s: at 0.3 s after the drop nothing may have happened, and at 0.9 s the
    // collapse must be done, even with the short fall onto the guard added.
    Run(0.3);
    EXPECT_EQ(pile->melts(), 0) << "not before the delay";
    Run(0.6);
    EXPECT_EQ(pile->melts(), c.melts ? 1 : 0);
    EXPECT_EQ(log3->constraints() == engine::RigidbodyConstraints2D::None, c.melts) << "the logs are let go";
    // The voice is set to play on awake, so it has to stay disabled until the collapse; enabling
    // it is what starts the sound.
    EXPECT_EQ(pile->selfSound->enabled(), c.melts) << "the collapse is heard";
    // Brings the time since the drop to 3.0 s, about 2.5 s after the collapse. The logs must be
    // hidden by then, while an untouched pile keeps them active.
    Run(2.1);
    for (const auto& log : pile->woodList) EXPECT_EQ(log->activeSelf(), !c.melts);
  }
}

TEST_F(BreakablesTest, AWoodenBarrelThudsAtEveryKnockAndOnlyAHidingOneRollsFreeAndTakesItsGroup) {
  for (bool isHide : {true, false}) {
    SCOPED_TRACE(isHide ? "isHide" : "not hiding");
    Fresh();
    // The front and other barrels are frozen, the back one is free to roll. Just the front barrel
    // takes isHide from the loop, and it alone is knocked, so the two passes differ in that one
    // setting.
    engine::GameObject* root = Place(fmt::format(R"({{"name": "Group", "components": [
        {{"type": "Obstacle_1", "woodenBarrelList": ["Front", "Other", "Back"]}}],
      "children": [
        {{"name": "Front", "position": [0, 0.6], "layer": "wood", "components": [
          {{"type": "Rigidbody2D", "mass": 15, "constraints": "FreezeAll"}}, {{"type": "CircleCollider2D", "radius": 0.6}},
          {{"type": "WoodenBarrel", "selfObstacle_1": "..", "isHide": {}}}, {{"type": "WoodenBarrelArt"}}]}},
        {{"name": "Other", "position": [4, 0.6], "layer": "wood", "components": [
          {{"type": "Rigidbody2D", "mass": 15, "constraints": "FreezeAll"}}, {{"type": "CircleCollider2D", "radius": 0.6}},
          {{"type": "WoodenBarrel", "selfObstacle_1": ".."}}]}},
        {{"name": "Back", "position": [-4, 0.6], "layer": "wood", "components": [
          {{"type": "Rigidbody2D", "mass": 15}}, {{"type": "CircleCollider2D", "radius": 0.6}},
          {{"type": "WoodenBarrelBack", "woodenBarrelList": ["../Front", "../Other"]}}]}}]}})",
                                                 isHide ? "true" : "false"));
    auto* front = Get<WoodenBarrel>(root, "Group/Front");
    ASSERT_TRUE(front);
    Run(0.3);
    const float backStart = Child(root, "Group/Back")->transform().position().x;
    // The barrel's top is at 1.2, so a probe starting at 1.6 touches it almost at once and the
    // times below can be counted from here.
    engine::GameObject* knock = Probe(engine::Layers::Player, {0.0f, 1.6f});  // drops onto the front barrel at once
    Run(0.5);
    EXPECT_EQ(Count("SFX_Impact_WoodBarrel"), 1);
    EXPECT_TRUE(log->Contains("mutong"));
    // The thud comes in both passes, but the hit is recorded for a hiding barrel alone. The back
    // barrel waits for this flag, which is why it stays at rest in the other pass.
    EXPECT_EQ(front->hasHitPlayer, isHide);
    EXPECT_EQ(front->selfRD->constraints() == engine::RigidbodyConstraints2D::None, isHide);
    // Now 1.2 s after the drop, past the 1 s the group takes to hide. The earlier look at 0.5 s
    // had to come first, while the front barrel was still there.
    Run(0.7);
    EXPECT_EQ(Child(root, "Group/Front")->activeSelf(), !isHide) << "the group hides 1 s after the hit";
    EXPECT_EQ(Child(root, "Group/Back")->activeSelf(), !isHide);
    if (!isHide) {
      EXPECT_NEAR(Child(root, "Group/Back")->transform().position().x, backStart, 0.05f) << "nothing to follow";
      // Another knock thuds again.
      engine::Destroy(knock);
      // Lets the removal take effect, so the first probe is out of the way before the next one
      // falls on the barrel.
      Frames(1);
      Probe(engine::Layers::Player, {0.0f, 3.0f});
      Run(1.5);
      EXPECT_EQ(Count("SFX_Impact_WoodBarrel"), 2);
    }
  }
}

TEST_F(BreakablesTest, TheBackBarrelRollsForwardOnceItsPairHasBeenHit) {
  // B is missing from the group's own list but stands in the back barrel's list, so the test
  // depends on the latter. Both front barrels are frozen and cannot push the back one.
  engine::GameObject* root = Place(R"({"name": "Group", "components": [{"type": "Obstacle_1", "woodenBarrelList": ["A"]}],
      "children": [
        {"name": "A", "position": [0, 0.6], "components": [
          {"type": "Rigidbody2D", "constraints": "FreezeAll"}, {"type": "CircleCollider2D", "radius": 0.6},
          {"type": "WoodenBarrel", "selfObstacle_1": ".."}]},
        {"name": "B", "position": [3, 0.6], "components": [
          {"type": "Rigidbody2D", "constraints": "FreezeAll"}, {"type": "CircleCollider2D", "radius": 0.6},
          {"type": "WoodenBarrel", "selfObstacle_1": ".."}]},
        {"name": "Back", "position": [-4, 0.6], "components": [
          {"type": "Rigidbody2D", "mass": 10}, {"type": "CircleCollider2D", "radius": 0.6},
          {"type": "WoodenBarrelBack", "woodenBarrelList": ["../A", "../B"]}]}]})");
  // The back barrel is a free body, so it settles first; the resting position is measured after
  // that and not from the document.
  Run(0.5);
  const float start = Child(root, "Group/Back")->transform().position().x;
  Run(0.5);
  EXPECT_NEAR(Child(root, "Group/Back")->transform().position().x, start, 0.02f) << "at rest until a hit";
  // Sets the flag by hand in place of a knock. It is the second barrel of the list, which shows
  // that one hit is enough and that it need not be the first entry.
  Get<WoodenBarrel>(root, "Group/B")->hasHitPlayer = true;
  Run(0.6);
  EXPECT_GT(Child(root, "Group/Back")->transform().position().x, start + 0.1f);
}

TEST_F(BreakablesTest, TheImpactSoundIsChosenByThePropsLayer) {
  struct Case {
    const char* propLayer;
    const char* clip;  // "" for none
  };
  // Four layers have a material sound. Ground and UI stand for layers without one, where a box
  // must pass in silence and must not fall back on clipName.
  const Case cases[] = {{"Water", "SFX_Impact_Water"}, {"metal", "SFX_Impact_Metal"}, {"wood", "SFX_Impact_Wood"},
                        {"stone", "SFX_StoneDown"},    {"Ground", ""},                  {"UI", ""}};
  for (const Case& c : cases) {
    for (bool solo : {false, true}) {
      SCOPED_TRACE(fmt::format("{} solo {}", c.propLayer, solo));
      Fresh();
      engine::GameObject* root = Place(fmt::format(R"({{"name": "Prop", "position": [0, 3], "layer": "{}", "components": [
          {{"type": "BoxCollider2D", "size": [2, 1]}},
          {{"type": "CollisionSound", "collisonLayer": ["Default", "Player"], "clipName": "SFX_Spring", "volume": 0.8, "solo": {}}}]}})",
                                                   c.propLayer, solo ? "true" : "false"));
      auto* sound = Get<CollisionSound>(root, "Prop");
      ASSERT_TRUE(sound);
      // The document gives a plain solid collider; CollisionSound turns it into a trigger itself,
      // so boxes fall through the prop and do not rest on it.
      EXPECT_TRUE(sound->trigger->isTrigger()) << "made a trigger when created";
      // Two separate arrivals tell solo from not solo: the material sound is counted once with
      // solo and twice without. Each box is removed before the next falls, so neither is counted
      // for the other.
      for (int i = 0; i < 2; ++i) {
        engine::GameObject* box = Probe(engine::Layers::Default, {0.0f, 5.0f});
        Run(1.2);
        engine::Destroy(box);
        Frames(1);
      }
      const int expected = std::string(c.clip).empty() ? 0 : (solo ? 1 : 2);
      // A silent layer has no clip name to count, so that case rests on the SFX_Spring check
      // below.
      if (!std::string(c.clip).empty()) {
        EXPECT_EQ(Count(c.clip), expected);
        // The material sound is played at the component's own volume, 0.8, with no scaling by the
        // strength of the impact.
        if (expected > 0) EXPECT_EQ(Played(c.clip)[0], 0.8f);
      }
      EXPECT_EQ(Count("SFX_Spring"), 0) << "clipName is for the player only";
      // The player plays clipName at every arrival, the material sound as before.
      Probe(engine::Layers::Player, {0.0f, 5.0f});
      Run(1.2);
      EXPECT_EQ(Count("SFX_Spring"), 1);
    }
  }
}

TEST_F(BreakablesTest, ImpactPuffsComeFromThePoolAndGoBackWhenTheirTimeIsUp) {
  engine::GameObject* root = Place(R"({"name": "Tank", "position": [0, 3], "layer": "Water", "components": [
      {"type": "BoxCollider2D", "size": [2, 1]}, {"type": "CollisionSound", "collisonLayer": ["Default"]}]})");
  ASSERT_TRUE(root);
  // The boxes come one at a time with a wait longer than a puff's life, so the puff is back in the
  // pool before the next impact. Overlapping impacts would need more than one and change the count
  // below.
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* box = Probe(engine::Layers::Default, {0.0f, 5.0f});
    Run(1.5);  // longer than a puff lives
    engine::Destroy(box);
    Frames(1);
  }
  Run(1.5);
  auto* pool = ImpactPuff::Pool();
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->madeCount(), 1) << "one puff, handed out six times";
  // Made and idle counts are equal when no puff is still out, so the last one was returned as
  // well.
  EXPECT_EQ(pool->idleCount(), 1);
}

TEST_F(BreakablesTest, BeerKegsFallWhenThePlayerArrivesAndAreGoneAfterTheirTime) {
  // The zone spans x -1 to 1 and y 0 to 10, while the kegs stand at x 3, outside it. K1 brings its
  // own body and K2 has none, to cover both ways a keg can be set up.
  engine::GameObject* root = Place(R"({"name": "Kegs", "position": [0, 0], "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 10], "offset": [0, 5]}, {"type": "BeerBarrels", "duration": 1.0}],
    "children": [
      {"name": "K1", "position": [3, 4], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}]},
      {"name": "K2", "position": [3, 5.2], "components": [{"type": "CircleCollider2D", "radius": 0.5}]}]})");
  auto* kegs = Get<BeerBarrels>(root, "Kegs");
  ASSERT_TRUE(kegs);
  // The document names no kegs; the list is gathered from the object's children.
  ASSERT_EQ(kegs->beerBarrels.size(), 2u);
  auto* k1 = Child(root, "Kegs/K1")->GetComponent<engine::Rigidbody2D>();
  auto* k2 = Child(root, "Kegs/K2")->GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(k2) << "a keg without a body gets one";
  // A keg with its own body is held static until the player arrives. The body added to K2 is
  // dynamic from the start, so K2 can rest on the held K1 just below it.
  EXPECT_EQ(k1->bodyType(), engine::RigidbodyType2D::Static);
  EXPECT_EQ(k2->bodyType(), engine::RigidbodyType2D::Dynamic);
  Probe(engine::Layers::Player, {0.0f, 8.0f});
  Run(0.5);
  EXPECT_EQ(k1->bodyType(), engine::RigidbodyType2D::Dynamic);
  // Makes 1.2 s since the player's arrival, past the duration of 1.0. The look at 0.5 s falls
  // inside it, while the kegs still exist.
  Run(0.7);
  // Looks the kegs up again by path, because k1 and k2 point at bodies destroyed with their
  // objects and must not be read any more.
  EXPECT_FALSE(Child(root, "Kegs/K1")) << "destroyed after its duration";
  EXPECT_FALSE(Child(root, "Kegs/K2"));
}

TEST_F(BreakablesTest, TheCrowdCheersOncePerRunAndNotAfterACrash) {
  struct Case {
    const char* what;
    bool withSource;
    bool gameOver;
    int cheers;
  };
  const Case cases[] = {{"a crowd with its source", true, false, 1},
                        {"no source: only the log", false, false, 0},
                        {"after a crash", true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Set after Fresh and before the crowd is placed, so the whole case runs with the game already
    // over.
    GlobalValuesManager::isGameOver = c.gameOver;
    // Starts with a comma because it continues the crowd's object after its components; the
    // closing brace is added behind it, so the JSON is complete with or without the child.
    const std::string source = c.withSource ? R"(, "children": [{"name": "Voice", "components": [{"type": "PropVoice", "clipName": "SFX_Cheer"}]}])" : "";
    Place(R"({"name": "Crowd", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 10], "offset": [0, 5]},
        {"type": "CheerSound"}, {"type": "CrowdArt"}])" + source + "}");
    // Two arrivals, yet the first case expects one cheer: the second player must not set the crowd
    // off again.
    for (int i = 0; i < 2; ++i) {
      engine::GameObject* p = Probe(engine::Layers::Player, {0.0f, 8.0f});
      Run(1.0);
      engine::Destroy(p);
      Frames(1);
    }
    EXPECT_EQ(log->Count("播放庆祝音效"), c.cheers);
    // The missing source is logged when the crowd would have cheered. After a crash it does not
    // get that far, so the line must be absent there.
    EXPECT_EQ(log->Contains("source is null"), !c.withSource && !c.gameOver);
  }
}

TEST_F(BreakablesTest, ThePanelLightBlinksOnceEveryTwoSecondsOnGameTime) {
  engine::GameObject* go = engine::GameObject::Create("Light");
  auto* image = go->AddComponent<engine::Image>();
  auto* light = go->AddComponent<FalshLight1>();
  light->LightGO = go;
  // The readings fall at 0.25, 0.75, 1.75, 2.0 and 2.25 s. Half brightness at 0.25 and 1.75 fits
  // fades of 0.5 s at both ends of a 2 s cycle; the tolerances allow for the length of a frame.
  Run(0.25);
  EXPECT_NEAR(image->color.a, 0.5f, 0.08f) << "fading in";
  Run(0.5);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f) << "lit";
  Run(1.0);
  EXPECT_NEAR(image->color.a, 0.5f, 0.1f) << "fading out";
  Run(0.25);
  EXPECT_NEAR(image->color.a, 0.0f, 0.1f) << "out at 2 s";
  Run(0.25);
  EXPECT_NEAR(image->color.a, 0.5f, 0.1f) << "the next blink, 2 s after the first";
  // With a time scale of 0 frames still run but game time stands still, so a light counting frames
  // or real time would change here.
  engine::Time::SetTimeScale(0.0f);
  const float paused = image->color.a;
  Frames(30);
  EXPECT_FLOAT_EQ(image->color.a, paused) << "stops while paused";
  // Restored because the scale is set for the whole engine and not for this light.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(BreakablesTest, PropsThatCouldNeverActAreRefusedWithFileObjectAndField) {
  struct Case {
    const char* doc;
    const char* line;
  };
  // The first case spells out a full refusal: file, object path, component and field, then the
  // reason. The others match a part of it, enough to tell which check spoke.
  const Case cases[] = {
      {R"({"name": "W", "components": [{"type": "BoxCollider2D"}, {"type": "Wood"}]})",
       R"(Prefabs/Test/Hazards: object "Hazards/W": Wood field "woodPile": not set)"},
      {R"({"name": "B", "components": [{"type": "WoodBridge", "partCount": 4}]})",
       R"(object "Hazards/B": WoodBridge field "Point1": no child named "Point1")"},
      {R"({"name": "B", "components": [{"type": "WoodBridge"}], "children": [{"name": "Point1"}, {"name": "Point2"}]})",
       R"(WoodBridge field "partCount": 0 and no "BridgePart" child)"},
      {R"({"name": "S", "components": [{"type": "BoxCollider2D"}, {"type": "CollisionSound", "collisonLayer": ["wod"]}]})",
       R"(CollisionSound field "collisonLayer": no layer named "wod")"},
      {R"({"name": "K", "components": [{"type": "BeerBarrels"}]})", R"(BeerBarrels field "beerBarrels": no children)"},
      {R"({"name": "Back", "components": [{"type": "Rigidbody2D"}, {"type": "WoodenBarrelBack", "woodenBarrelList": []}]})",
       R"(WoodenBarrelBack field "woodenBarrelList": holds 0 barrels)"},
      {R"({"name": "P", "components": [{"type": "WoodPile"}]})", R"(WoodPile field "rdList": empty)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    engine::GameObject* root = Place(c.doc);
    ASSERT_TRUE(root);
    // The expected paths begin with "Hazards/", so the root must have this name before the check
    // builds its messages.
    root->name = "Hazards";
    const level_objects::SettingReport report = level_objects::CheckSettings(*root, "Prefabs/Test/Hazards");
    bool found = false;
    // One matching refusal is enough; a document may draw further refusals without failing its
    // case.
    for (const std::string& r : report.refusals) found = found || r.find(c.line) != std::string::npos;
    EXPECT_TRUE(found) << fmt::format("refusals: {}", fmt::join(report.refusals, " | "));
    engine::Destroy(root);
    Frames(1);
  }
}

}  // namespace
