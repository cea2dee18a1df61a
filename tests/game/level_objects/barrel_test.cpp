// Explosive barrels: one barrel with a fuse, groups that all go up, barrels holding a wall.
#include <fmt/format.h>

#include "content/levels/explosion.h"
#include "engine/render/particle_system.h"
#include "hazard_fixture.h"

namespace {

// A barrel whose trigger zone sits between 2 and 4 above the ground: a box dropped from
// above falls through it, so it arrives and leaves.
std::string BarrelDoc(float fuse, const std::string& extra = "") {
  // Doubled braces are format escapes for single ones, and `extra` is pasted into the Barrel
  // component after selfGear, so it has to begin with a comma. The Blast circle has radius 3
  // around y 1 and its Gear starts disabled, so standing there does no harm before the explosion.
  return fmt::format(R"({{"name": "Barrel", "layer": "Ignore Raycast", "components": [
      {{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2], "offset": [0, 3]}},
      {{"type": "Barrel", "duration": {}, "selfGear": "Blast"{}}}, {{"type": "BarrelArt"}}],
    "children": [{{"name": "Blast", "position": [0, 1], "components": [
      {{"type": "CircleCollider2D", "isTrigger": true, "radius": 3}}, {{"type": "Gear", "enabled": false}}]}}]}})",
                     fuse, extra);
}

bool Vanished(const Barrel& b) {
  // Without this check a barrel whose pieces were never collected would pass as blown, since the
  // loop would find nothing still visible.
  if (b.BarrelMeshList.empty()) return false;
  for (const auto& r : b.BarrelMeshList) {
    // Looks at the whole parent chain, so pieces hidden through a parent count as gone, as do
    // pieces already destroyed.
    if (r && r->gameObject().activeInHierarchy()) return false;
  }
  return true;
}

class BarrelTest : public HazardTest {};

TEST_F(BarrelTest, ThePlayerLightsTheFuseOnceAndTheBarrelBlowsWhenItBurnsDown) {
  struct Case {
    const char* what;
    float fuse;
  };
  // With no fuse the drum is gone in the step that sets hasBlow. With 0.5 s it must still stand
  // after 0.45 s and be gone after 0.55 s.
  const Case cases[] = {{"no fuse: it blows in the same contact", 0.0f}, {"a fuse of half a second", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Sounds();
    Barrel* barrel = Get<Barrel>(Place(BarrelDoc(c.fuse)), "Barrel");
    ASSERT_TRUE(barrel);
    // The barrel gathers its pieces and makes its explosion when it starts, so it needs a frame
    // before either can be checked.
    Frames(1);
    ASSERT_FALSE(barrel->BarrelMeshList.empty()) << "the drum's pieces are collected";
    engine::GameObject* blast = barrel->explosion.Get();
    ASSERT_TRUE(blast) << "made from Prefabs/Explosion";
    EXPECT_FALSE(blast->activeSelf());
    EXPECT_FALSE(barrel->selfGear->enabled());

    Probe(engine::Layers::Player, {0.0f, 5.0f});
    // hasBlow turns true when the fuse is lit, not when the barrel explodes, so with a fuse it is
    // already set while the drum is still whole.
    ASSERT_TRUE(RunUntil([&] { return barrel->hasBlow; }, 2.0));
    EXPECT_EQ(Vanished(*barrel), c.fuse == 0.0f);
    if (c.fuse > 0.0f) {
      EXPECT_GT(barrel->FuseLeft(), 0.0f);
      Run(c.fuse - 0.05);
      EXPECT_FALSE(Vanished(*barrel)) << "still burning";
      Run(0.1);
    }
    EXPECT_TRUE(Vanished(*barrel));
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_TRUE(barrel->selfGear->enabled()) << "the blast area is deadly now";
    // The whole list is compared, so a second explosion sound would fail this as surely as a
    // different value.
    EXPECT_EQ(Played("SFX_Explosion"), std::vector<float>{0.5f});

    // The blast shows: fire and smoke.
    Frames(2);
    auto* effect = blast->GetComponent<content::levels::ExplosionEffect>();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->blasts(), 1);
    EXPECT_GT(effect->fire()->particleCount(), 0);
    EXPECT_GT(effect->smoke()->particleCount(), 0);

    // Another arrival changes nothing.
    Run(1.0);
    Probe(engine::Layers::Player, {0.0f, 5.0f});
    Run(1.5);
    EXPECT_EQ(Count("SFX_Explosion"), 1);
  }
}

// The barrels have no fuse, so a contact wrongly accepted from one of these layers would show
// immediately and not be hidden by a delay.
TEST_F(BarrelTest, AnythingButThePlayerLeavesItAlone) {
  for (const int layer : {engine::Layers::Default, engine::Layers::Enemy, engine::Layers::Ground}) {
    SCOPED_TRACE(layer);
    Restart();
    Barrel* barrel = Get<Barrel>(Place(BarrelDoc(0.0f)), "Barrel");
    Probe(layer, {0.0f, 5.0f});
    Run(1.5);
    EXPECT_FALSE(barrel->hasBlow);
    EXPECT_FALSE(Vanished(*barrel));
  }
}

// The rider at (1, 1.5) is about 1.1 from the blast's centre at (0, 1), well within its radius of
// 3. He is inside before the Gear is enabled, so switching it on must kill a body that is already
// overlapping and brings no new arrival.
TEST_F(BarrelTest, ItsBlastKillsARiderStillBesideItWithTheWholeDeathSequence) {
  LevelUi();
  Sounds();
  Place(BarrelDoc(0.4f));
  // The rider stands at the barrel, never moving away.
  BikeAndCharacter* root = RootOf(SpawnPlayer({1.0f, 1.5f}));
  ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::isGameOver; }, 3.0));
  EXPECT_EQ(Count("SFX_Explosion"), 1);
  EXPECT_FALSE(RiderOn(root));
  EXPECT_EQ(Count("Voice_Male_Dead"), 1);
  EXPECT_FALSE(hud->activeSelf());
  // The revive panel opens some time after the death, unlike the HUD, which is hidden at once.
  Run(2.1);
  EXPECT_TRUE(revive->activeSelf()) << "the revive offer opens";
}

// The rider stands inside the trigger, which spans x -1.5 to 1.5 and y 0 to 3, so the barrel does
// go off beside him. With no selfGear there is nothing to turn deadly, and the explosion must cope
// with the empty reference.
TEST_F(BarrelTest, ABarrelWithoutAGearBlowsHarmlessly) {
  LevelUi();
  Sounds();
  Place(R"({"name": "Barrel", "layer": "Ignore Raycast", "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [3, 3], "offset": [0, 1.5]}, {"type": "Barrel"},
      {"type": "BarrelArt"}]})");
  RootOf(SpawnPlayer({1.0f, 1.5f}));
  Run(2.0);
  EXPECT_EQ(Count("SFX_Explosion"), 1);
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

// A group of three drums, the trigger between 2 and 4 high as for the single barrel.
std::string GroupDoc(bool eachSounds) {
  // The drums have no triggers of their own, so the group's zone is what sets them off. Fence and
  // Sign are siblings of the group, hence the "../" paths. Fence starts visible and Sign hidden,
  // so each has to change for the test to notice.
  return fmt::format(R"({{"name": "Group", "layer": "Ignore Raycast", "components": [
      {{"type": "BoxCollider2D", "isTrigger": true, "size": [3, 2], "offset": [0, 3]}},
      {{"type": "OilBarrels", "isBlow": {}, "hideObj": "../Fence", "blowEvent": ["../Sign"]}}],
    "children": [
      {{"name": "A", "position": [-1, 0], "components": [{{"type": "Barrel"}}, {{"type": "BarrelArt"}}]}},
      {{"name": "B", "position": [0, 0], "components": [{{"type": "Barrel"}}, {{"type": "BarrelArt"}}]}},
      {{"name": "C", "position": [1, 0], "components": [{{"type": "Barrel"}}, {{"type": "BarrelArt"}}]}}]}},
    {{"name": "Fence"}}, {{"name": "Sign", "active": false}})",
                     eachSounds ? "true" : "false");
}

TEST_F(BarrelTest, AGroupBlowsItsBarrelsFiveMillisecondsApartWithOneSoundOrOneEach) {
  struct Case {
    const char* what;
    bool isBlow;
    std::vector<float> sounds;
  };
  // isBlow chooses who makes the noise: false gives a single 1.0 from the group, true gives 0.5
  // from each of the three drums and nothing from the group itself.
  const Case cases[] = {{"one sound for the group, silent barrels", false, {1.0f}},
                        {"every barrel with its own sound", true, {0.5f, 0.5f, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Sounds();
    engine::GameObject* root = Place(GroupDoc(c.isBlow));
    auto* group = Get<OilBarrels>(root, "Group");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->barrels.size(), 3u);
    Probe(engine::Layers::Player, {0.0f, 5.0f});
    // Millisecond frames from here on, to see the stagger.
    int frame = 0;
    // -1 means the drum is still standing; otherwise it holds the frame in which it was first seen
    // gone.
    std::vector<int> blewAt(3, -1);
    for (; frame < 2000; ++frame) {
      // The whole chain takes about 10 ms, so a single longer frame would make all three drums
      // vanish together. With 1 ms ticks the frame numbers read as milliseconds.
      rt->Tick(0.001);
      for (size_t i = 0; i < 3; ++i) {
        if (blewAt[i] < 0 && Vanished(*group->barrels[i])) blewAt[i] = frame;
      }
      if (blewAt[2] >= 0) break;
    }
    ASSERT_GE(blewAt[0], 0) << "the group never blew";
    // One frame of slack allows for the delay ending between two ticks.
    EXPECT_NEAR(blewAt[1] - blewAt[0], 5, 1);
    EXPECT_NEAR(blewAt[2] - blewAt[0], 10, 1);
    EXPECT_EQ(Played("SFX_Explosion"), c.sounds);
    EXPECT_FALSE(Child(root, "Fence")->activeSelf()) << "hideObj goes";
    EXPECT_TRUE(Child(root, "Sign")->activeSelf()) << "blowEvent's listeners run";
  }
}

// A single barrel is spent after one blast, but a group fires again at each new arrival. It
// therefore has to tell a new body from another shape of one that is already inside.
TEST_F(BarrelTest, AGroupGoesUpAtEveryArrivalOfThePlayerNotForEveryShape) {
  Sounds();
  auto* group = Get<OilBarrels>(Place(GroupDoc(false)), "Group");
  ASSERT_TRUE(group);
  // A player body of three shapes falls through the zone: one arrival.
  engine::GameObject* body = Probe(engine::Layers::Player, {0.0f, 5.0f}, {0.0f, 0.0f}, "Rider");
  // The two circles hang 0.6 to either side and 0.3 above the body's centre, so the shapes can
  // enter and leave the zone at different moments; none of that may set the group off again.
  for (float dx : {-0.6f, 0.6f}) {
    engine::GameObject* part = engine::GameObject::Create("Part", &body->transform());
    part->SetLayer(engine::Layers::Player);
    part->transform().SetLocalPosition({dx, 0.3f, 0.0f});
    part->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{0.25f});
  }
  Run(1.5);
  EXPECT_EQ(Count("SFX_Explosion"), 1);
  // It lies on the ground below the zone now; the next one to come sets it off again.
  Probe(engine::Layers::Player, {0.0f, 5.0f});
  Run(1.5);
  EXPECT_EQ(Count("SFX_Explosion"), 2);
}

TEST_F(BarrelTest, BarrelsAtTheFootOfAWallBlowTogetherAndTheWallGoesATenthOfASecondLater) {
  Sounds();
  engine::GameObject* root = Place(R"({"name": "Obstacle", "layer": "Ignore Raycast", "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2], "offset": [0, 3]}, {"type": "Obstacle_3"}],
    "children": [
      {"name": "Left", "position": [1, 0], "components": [{"type": "Barrel"}, {"type": "BarrelArt"}]},
      {"name": "Right", "position": [2, 0], "components": [{"type": "Barrel"}, {"type": "BarrelArt"}]},
      {"name": "Brickthorns", "position": [3, 0], "components": [
        {"type": "BoxCollider2D", "size": [1, 4], "offset": [0, 2]}, {"type": "BrickthornArt"}]}]})");
  auto* obstacle = Get<Obstacle_3>(root, "Obstacle");
  ASSERT_TRUE(obstacle);
  // The document names neither the barrels nor the wall, so the obstacle has to gather them from
  // its own children.
  ASSERT_EQ(obstacle->Barrels.size(), 2u);
  ASSERT_EQ(obstacle->Brickthorns_.Get(), Child(root, "Obstacle/Brickthorns"));
  Probe(engine::Layers::Player, {0.0f, 5.0f});
  ASSERT_TRUE(RunUntil([&] { return obstacle->hasBlow; }, 2.0));
  // Unlike a group's drums, these go without a stagger: all are gone in the very step that sets
  // hasBlow.
  for (const auto& b : obstacle->Barrels) EXPECT_TRUE(Vanished(*b));
  EXPECT_EQ(Played("SFX_Explosion"), std::vector<float>{1.0f}) << "one sound; the barrels are silent";
  EXPECT_TRUE(obstacle->Brickthorns_->activeSelf());
  // The two checks fall 0.05 s and 0.15 s after the blast, on either side of the tenth of a second
  // the wall waits.
  Run(0.05);
  EXPECT_TRUE(obstacle->Brickthorns_->activeSelf());
  Run(0.1);
  EXPECT_FALSE(obstacle->Brickthorns_->activeSelf()) << "the wall is gone";
  // The second arrival must do nothing, in contrast to a group, which would explode again.
  Probe(engine::Layers::Player, {0.0f, 5.0f});
  Run(1.5);
  EXPECT_EQ(Count("SFX_Explosion"), 1) << "once only";
}

}  // namespace
