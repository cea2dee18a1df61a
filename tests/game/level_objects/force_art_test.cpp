// The force objects' looks: every art type builds valid geometry from a document, and the
// animated ones answer what their object does through the physics step.
#include "tests/game/level_objects/force_object_fixture.h"

#include "content/level_objects/boost_pad_art.h"
#include "content/level_objects/spring_art.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "engine/render/particle_system.h"
#include "game/level_objects/speed_up.h"
#include "game/level_objects/spring.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// Adds nothing to ForceObjectTest; the name only groups the tests. Each test places objects from
// JSON, lets the runtime tick, then reads back what a look shows: its meshes, its stretch or flash
// time, its particles, or the sound it started.
class ForceArtTest : public ForceObjectTest {};

// Runs every row through the same checks, so a new art type is covered by adding a row. No rider
// is placed, so this covers the looks at rest and not their answers to a push.
TEST_F(ForceArtTest, EveryArtTypeBuildsValidGeometryFromADocument) {
  struct Case {
    const char* name;
    json components;
  };
  // Two rows leave a partner out on purpose: the force point has no body to push, and the last row
  // holds four looks without the objects they normally dress. Both must still build meshes and log
  // nothing but Info lines.
  const Case cases[] = {
      {"boost pad", {{{"type", "SpeedUp"}, {"forceMagnitude", 1}, {"x", 1}}, {{"type", "BoostPadArt"}}}},
      {"boost pad pushing up", {{{"type", "SpeedUp"}, {"incremental", {0, 500}}}, {{"type", "BoostPadArt"}, {"length", 2}}}},
      {"spring", {{{"type", "SpringCar"}}, {{"type", "SpringArt"}}}},
      {"blast backwards", {{{"type", "ForwardBomb"}, {"xForwardforceDirection", -1}}, {{"type", "BlastArt"}}}},
      {"rails", {{{"type", "LiftRails"}, {"height", 3}}}},
      {"platform", {{{"type", "LiftPlatformArt"}}}},
      {"gear", {{{"type", "PlatformGearArt"}, {"teeth", 3}}}},
      {"block", {{{"type", "RisingBlockArt"}}}},
      {"ring", {{{"type", "RollingRingArt"}}}},
      {"force point without its point", {{{"type", "AddForce2Body"}}, {{"type", "ForcePointArt"}}}},
      {"plank", {{{"type", "PushedPlankArt"}}}},
      {"stone", {{{"type", "Stone"}}, {{"type", "StoneArt"}}}},
      {"lift zone", {{{"type", "TestBridge"}}, {{"type", "LiftZoneArt"}, {"size", {2, 3}}}}},
      {"lean forward", {{{"type", "ChangeBikeRotation"}}, {{"type", "LeanZoneArt"}}}},
      {"lean back", {{{"type", "ChangeBikeRotation"}, {"CW", false}}, {{"type", "LeanZoneArt"}}}},
      {"front wheel", {{{"type", "ChangeFrontWheelForcePoint"}}, {{"type", "LeanZoneArt"}}}},
      {"fire ring", {{{"type", "FireRing"}}, {{"type", "FireRingArt"}}}},
      {"art on its own", {{{"type", "LeanZoneArt"}}, {{"type", "FireRingArt"}}, {{"type", "BoostPadArt"}}, {{"type", "SpringArt"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row and before Place, so messages from parsing, building and the first
    // frames are all caught and a line from one row cannot fail the next.
    engine::ScopedLogCapture cap;
    engine::GameObject* placed = Place({{"children", {{{"name", "Thing"}, {"position", {90.0, 0.0}}, {"components", c.components}}}}});
    ASSERT_NE(placed, nullptr);
    // A look may build parts in its first frame and not while being placed, as the boost pad does
    // with its sparks, so the meshes are read only after a few frames.
    Frames(3);
    // Passing true takes in renderers on switched-off objects too, so a part that is hidden at
    // rest is still checked.
    const auto renderers = placed->GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    for (const engine::MeshRenderer* r : renderers) {
      ASSERT_TRUE(r->mesh);
      std::string why;
      // Validate puts its reason into why, which together with the object's path tells which part
      // of which look is broken.
      EXPECT_TRUE(r->mesh->Validate(&why)) << r->gameObject().Path() << ": " << why;
      EXPECT_GT(r->mesh->triangleCount(), 0u) << r->gameObject().Path();
    }
    // The level has to equal Info, so a single warning fails the row even when the geometry is
    // good.
    for (const auto& line : cap->Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    // Removed at once, so the next row's object does not share the spot at x = 90 with this one.
    engine::DestroyImmediate(placed);
  }
}

// The rider is settled first and the spring is then placed around its wheels, so the throw comes
// from the real contact and not from a call made by the test.
TEST_F(ForceArtTest, ASpringSquashesAtItsThrowThenFliesOutPastItsRestAndSettles) {
  BikeAndCharacter* rider = Player(0.0f);
  ASSERT_NE(rider, nullptr);
  engine::GameObject* placed = Place(
      {{"children",
        {{{"name", "Spring"},
          {"position", {0.0, 0.6}},
          {"components",
           {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2.6, 0.6}}}, {{"type", "SpringCar"}},
            {{"type", "SpringArt"}}}}}}}});
  auto* art = Of<content::level_objects::SpringArt>(placed, "Spring");
  auto* spring = Of<SpringCar>(placed, "Spring");
  ASSERT_NE(art, nullptr);
  // A stretch of 1 is the rest length; the limits below are fractions of it.
  EXPECT_FLOAT_EQ(art->stretch(), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return spring->throws() > 0; }, 1.0));
  // Both start at the rest value, so a look that never moves leaves them at 1 and fails both
  // limits.
  float least = 1.0f, most = 1.0f;
  // The squash and the overshoot are brief, so the stretch is sampled after every frame; looking
  // only at the end could miss both.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    least = std::min(least, art->stretch());
    most = std::max(most, art->stretch());
  }
  EXPECT_LT(least, 0.7f) << "squashed";
  EXPECT_GT(most, 1.1f) << "out past its rest";
  Run(1.0);
  // Compared as equal floats and not with a loose tolerance: the motion has to finish on the rest
  // value, not just fade towards it.
  EXPECT_FLOAT_EQ(art->stretch(), 1.0f) << "settled";
}

// The pad's trigger is 4 wide around x = 8, so it spans 6 to 10, and its offset of 1.5 lifts it to
// cover heights 0 to 3. The rider starts at 0, clear of it, which lets the idle state be checked
// before the first push.
TEST_F(ForceArtTest, ABoostPadFlashesAndThrowsSparksAtEachPush) {
  BikeAndCharacter* rider = Player(0.0f);
  engine::GameObject* placed = Place(
      {{"children",
        {{{"name", "Pad"},
          {"position", {8.0, 0.0}},
          {"components",
           {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {4.0, 3.0}}, {"offset", {0.0, 1.5}}},
            {{"type", "SpeedUp"}, {"forceMagnitude", 300}, {"x", 1}}, {{"type", "BoostPadArt"}}}}}}}});
  auto* art = Of<content::level_objects::BoostPadArt>(placed, "Pad");
  ASSERT_NE(art, nullptr);
  Frames(2);
  // Made once the pad's settings are in, at its first frame.
  auto* sparks = Of<engine::ParticleSystem>(placed, "Pad/PadSparks");
  ASSERT_NE(sparks, nullptr);
  // Before any push the time since the flash has to read as long ago; starting from 0 would make a
  // fresh pad light up as if it had just pushed.
  EXPECT_GT(art->sinceFlash(), 100.0f);
  EXPECT_EQ(sparks->particleCount(), 0);
  Roll(rider, 6.0f);
  // At 6 m/s two seconds cover about 12 m, enough to get from 0 into a trigger that starts at 6.
  ASSERT_TRUE(RunUntil([&] { return Of<SpeedUp>(placed, "Pad")->pushes() > 0; }, 2.0));
  // The push is counted by SpeedUp, and the art only answers it, so the look gets two frames to
  // notice and throw its sparks.
  Frames(2);
  EXPECT_LT(art->sinceFlash(), 0.1f);
  EXPECT_GT(sparks->particleCount(), 10);
}

// The rows for the blast and the force point set no volume, so their 0.5 and 0.7 pin the looks'
// own defaults; the stone sets 0.6 and has to play at that.
TEST_F(ForceArtTest, TheSilentObjectsLooksPlayTheClipTheLevelGivesThem) {
  struct Case {
    const char* name;
    json components;
    const char* clip;
    float volume;
  };
  // Spans x from -1.5 to 1.5 and heights from 0 to 4, so a rider put in the air at height 2 is
  // already inside it. The force point uses a solid box instead, with its top at 0.4, for the
  // rider to land on.
  const json trigger = {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {3.0, 4.0}}, {"offset", {0.0, 2.0}}};
  const Case cases[] = {
      {"blast", {trigger, {{"type", "ForwardBomb"}}, {{"type", "BlastArt"}, {"clip", "SFX_Explosion"}}}, "SFX_Explosion", 0.5f},
      {"stone", {trigger, {{"type", "Stone"}, {"forceMagnitude", 1}}, {{"type", "StoneArt"}, {"clip", "SFX_StoneDown"}, {"volume", 0.6}}},
       "SFX_StoneDown", 0.6f},
      {"force point",
       {{{"type", "BoxCollider2D"}, {"size", {3.0, 0.4}}, {"offset", {0.0, 0.2}}},
        {{"type", "AddForce2Body"}, {"BodyRd", "/Box"}},
        {{"type", "ForcePointArt"}, {"clip", "SFX_Impact_Wood"}}},
       "SFX_Impact_Wood", 0.7f},
  };
  auto table = std::make_shared<AudioClipData>();
  for (const char* name : {"SFX_Explosion", "SFX_StoneDown", "SFX_Impact_Wood"}) table->audioClips.push_back(SilentClip(name, 0.5));
  MusicWith(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BikeAndCharacter* rider = PlayerInAir(0.0f, 2.0f);
    // The Box is there for the force point, whose BodyRd names it. Without gravity, and far up at
    // (30, 30), it stays out of the rider's way; the other rows simply carry it along.
    engine::GameObject* placed = Place(
        {{"children",
          {{{"name", "Thing"}, {"components", c.components}},
           {{"name", "Box"}, {"position", {30.0, 30.0}},
            {"components", {{{"type", "Rigidbody2D"}, {"gravityScale", 0}}, {{"type", "BoxCollider2D"}}}}}}}});
    Run(1.0);
    const auto played = SoundsPlayed();
    // Exactly one source: a rider brings many colliders into the object, yet the sound may start
    // only once.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, c.clip);
    EXPECT_FLOAT_EQ(played[0].second, c.volume);
    engine::DestroyImmediate(placed);
    engine::DestroyImmediate(&rider->gameObject());
    // SoundsPlayed finds its sources through the object called "Sound", so a leftover one would
    // add this row's sound to the next row's count.
    if (engine::GameObject* sound = engine::GameObject::Find("Sound")) engine::DestroyImmediate(sound);
  }
}

// A headless run without a picture leaves the looks' per-frame mesh work undone; the first
// frame drawn after such a stretch must still be the frame a run drawn throughout shows.
TEST_F(ForceArtTest, LooksLeftUnseenForAWhileDrawTheFrameTheyWouldHaveDrawn) {
  const json doc = {{"children",
                     {{{"name", "Pad"}, {"position", {90.0, 0.0}},
                       {"components", {{{"type", "SpeedUp"}, {"forceMagnitude", 1}, {"x", 1}}, {{"type", "BoostPadArt"}}}}},
                      {{"name", "Ring"}, {"position", {100.0, 0.0}},
                       {"components", {{{"type", "FireRing"}}, {{"type", "FireRingArt"}}}}},
                      {{"name", "Zone"}, {"position", {110.0, 0.0}},
                       {"components", {{{"type", "TestBridge"}}, {{"type", "LiftZoneArt"}, {"size", {2, 3}}}}}},
                      {{"name", "Lean"}, {"position", {120.0, 0.0}},
                       {"components", {{{"type", "ChangeBikeRotation"}}, {{"type", "LeanZoneArt"}}}}}}}};
  struct Shape {
    std::string path;
    std::vector<glm::vec3> vertices;
    std::vector<engine::Color> colors;
    std::uint32_t version;
  };
  // Copies the vertices and colours instead of pointing at the meshes, because the first instance
  // is destroyed before its shapes are compared. Both instances come from one document, so their
  // renderers can be matched by index.
  const auto shapes = [](engine::GameObject* placed) {
    std::vector<Shape> out;
    for (const engine::MeshRenderer* r : placed->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      out.push_back({r->gameObject().Path(), r->mesh->vertices, r->mesh->colors, r->mesh->version()});
    }
    return out;
  };
  engine::RenderService& render = rt->GetService<engine::RenderService>();

  // Drawn all along.
  engine::GameObject* seen = Place(doc, "Seen");
  ASSERT_NE(seen, nullptr);
  // 41 matches the second run's total of 1 + 39 + 1 frames, so both are compared at the same age.
  Frames(41);
  const std::vector<Shape> expected = shapes(seen);
  engine::DestroyImmediate(seen);

  // Unseen for 40 frames: nothing is reshaped, then the 41st frame, drawn, catches up.
  engine::GameObject* unseen = Place(doc, "Unseen");
  ASSERT_NE(unseen, nullptr);
  // Switched off before the first frame, so the second instance is never drawn until the catch-up
  // frame.
  render.SetGatherWithoutWindow(false);
  Frames(1);
  // Taken after one frame, so meshes made in that first frame belong to the baseline and do not
  // count as reshaping.
  const std::vector<Shape> before = shapes(unseen);
  Frames(39);
  const std::vector<Shape> during = shapes(unseen);
  ASSERT_EQ(during.size(), before.size());
  for (size_t i = 0; i < during.size(); ++i) EXPECT_EQ(during[i].version, before[i].version) << during[i].path;
  render.SetGatherWithoutWindow(true);
  Frames(1);
  const std::vector<Shape> got = shapes(unseen);
  ASSERT_EQ(got.size(), expected.size());
  int animated = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(got[i].path);
    // Exact equality: a look has to keep its clock running while unseen and work out its shape
    // from that time, since one that paused or restarted would show an earlier frame.
    EXPECT_EQ(got[i].vertices, expected[i].vertices);
    EXPECT_EQ(got[i].colors, expected[i].colors);
    animated += got[i].version != during[i].version ? 1 : 0;
  }
  EXPECT_GE(animated, 4) << "each of the four looks reshapes a mesh on a drawn frame";
}

}  // namespace
