// The hazards that move when the player comes: saws sent along paths, rising stone
// columns, turning parts and gates; and the rolling boulder.
#include <fmt/format.h>

#include "content/levels/rotating_art.h"
#include "engine/render/animator.h"
#include "hazard_fixture.h"

namespace {

// The turn about z in degrees. One pose can be written a full turn apart, as -80 or 280, so checks
// on turned parts mostly go through AngleGap instead of comparing the number directly.
float ZAngle(const engine::GameObject& go) { return go.transform().eulerAngles().z; }

// The shortest way between two angles, for comparing turns that wrap.
float AngleGap(float a, float b) {
  // fmod drops whole turns and the fold keeps the result within 0 to 180: 350 against 10 differ by
  // 340, which gives 20. 750 against 30 gives 0, so this cannot tell a part that spun twice from
  // one that did not; that has to be measured on the way.
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// A trigger zone between 2 and 4 above the ground at x, as the zones of levels are: a box
// dropped from above falls through it.
std::string Zone(float x) { return fmt::format(R"("position": [{}, 0], "layer": "Ignore Raycast")", x); }
// Goes into the documents as a format argument, not as part of a format string, so its braces
// stand single where those around it are doubled.
constexpr const char* kZoneShape = R"({"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2], "offset": [0, 3]})";

// Adds nothing to HazardTest but a name to group the tests. The usual course is to place a
// document, let time pass to show that the part waits, drop a probe from y 5 into the zone, and
// stop with RunUntil on the frame the part is seen to start. Times after that are counted from the
// start, so how long the probe falls does not matter.
class MovingPartsTest : public HazardTest {};

// --- Saws on paths --------------------------------------------------------------------

std::string SawPathDoc() {
  // The trigger, the path and the saw are siblings, which the "../" references rely on. The path
  // is placed disabled, and its enabled flag is what the trigger turns on. SawPath has no position
  // of its own, so P1 and P2 read the same locally and in the world. The two legs are equally long
  // on purpose: half the time then ends exactly at the corner.
  return fmt::format(
      R"({{"name": "SawTrigger", {}, "components": [{}, {{"type": "MoveSawBlade", "sawBladePath": "../SawPath"}}]}},
    {{"name": "SawPath", "components": [{{"type": "SawBladePath", "enabled": false, "target": "../Saw",
        "wayPointsTR": ["P1", "P2"], "duratime": 1.0, "pathType": "Linear"}}],
      "children": [{{"name": "P1", "position": [10, 5]}}, {{"name": "P2", "position": [10, 1]}}]}},
    {{"name": "Saw", "position": [14, 5], "layer": "metal", "components": [
      {{"type": "CircleCollider2D", "radius": 0.8}}, {{"type": "SawBlade"}}, {{"type": "SawBladeArt"}}]}})",
      Zone(0.0f), kZoneShape);
}

TEST_F(MovingPartsTest, ASawWaitsForThePlayerThenTravelsItsPathOnce) {
  engine::GameObject* root = Place(SawPathDoc());
  auto* path = Get<SawBladePath>(root, "SawPath");
  engine::GameObject* saw = Child(root, "Saw");
  ASSERT_TRUE(path && saw);
  ASSERT_EQ(path->waypoints.size(), 2u) << "the way points' world positions, taken at creation";
  EXPECT_EQ(path->waypoints[1], glm::vec3(10.0f, 1.0f, 0.0f));
  // Moving a way point later does not bend the path.
  Child(root, "SawPath/P2")->transform().SetPosition({10.0f, 2.0f, 0.0f});
  // Nobody is in the zone yet. A second is the whole duration of the path, so a saw that had
  // started by itself would be well away from 14, 5 by now.
  Run(1.0);
  EXPECT_EQ(saw->transform().position(), glm::vec3(14.0f, 5.0f, 0.0f)) << "placed switched off, it waits";
  EXPECT_FALSE(path->firstRun);

  Probe(engine::Layers::Player, {0.0f, 5.0f});
  ASSERT_TRUE(RunUntil([&] { return path->enabled(); }, 1.0));
  ASSERT_TRUE(path->firstRun);
  // Half of the duration of 1.0.
  Run(0.5);
  // Linear and at constant speed: 4 along the first leg, 4 down the second, half way is P1.
  EXPECT_NEAR(saw->transform().position().x, 10.0f, 0.35f);
  // The saw covers 8 units in its second, about 0.13 a frame at 60 frames a second, so 0.35 leaves
  // room for two frames of offset around the corner.
  EXPECT_NEAR(saw->transform().position().y, 5.0f, 0.35f);
  // 0.5 and 0.6 make 1.1 s, past the end of the path, so the saw rests and the tolerance can be
  // tight.
  Run(0.6);
  EXPECT_NEAR(saw->transform().position().x, 10.0f, 1e-3f);
  // 1 and not 2: the saw ends where P2 stood at creation, although P2 was moved before the run.
  EXPECT_NEAR(saw->transform().position().y, 1.0f, 1e-3f);
  // Another rider coming by does not send it again.
  Probe(engine::Layers::Player, {0.0f, 5.0f});
  Run(1.0);
  EXPECT_NEAR(saw->transform().position().y, 1.0f, 1e-3f);
}

TEST_F(MovingPartsTest, OnlyThePlayerSendsTheSaw) {
  // The probe falls from the same place as the one that sends the saw in the test above; the layer
  // is the one thing that differs.
  for (const int layer : {engine::Layers::Default, engine::Layers::Enemy}) {
    SCOPED_TRACE(layer);
    // Each layer gets a fresh scene, so nothing left from the case before can touch the trigger.
    Restart();
    auto* path = Get<SawBladePath>(Place(SawPathDoc()), "SawPath");
    Probe(layer, {0.0f, 5.0f});
    Run(1.0);
    EXPECT_FALSE(path->enabled());
  }
}

// --- Stone columns --------------------------------------------------------------------

// Three columns under a trigger, one of them left switched on by its author: the row
// holds it anyway.
std::string ColumnsDoc() {
  // The row's duration is the pause between the starts of two columns, while the duration of a
  // column is the time it takes to rise. This piece leaves the children array and the row object
  // open for the loop to fill.
  std::string doc =
      fmt::format(R"({{"name": "Row", {}, "components": [{}, {{"type": "StoneColumnController", "duration": 0.4}}],
    "children": [)",
                  Zone(0.0f), kZoneShape);
  // Puts the columns at x 3, 5 and 7, all at y -3 with 4.5 to rise. The first placeholder takes
  // the comma that separates a column from the one before, so the first column gets none.
  for (int i = 0; i < 3; ++i) {
    doc += fmt::format(R"({}{{"name": "Column{}", "position": [{}, -3], "components": [
        {{"type": "StoneColumn", "enabled": {}, "targetY": 1.5, "duration": 0.5, "ease": "Linear"}},
        {{"type": "StoneColumnArt"}}]}})",
                       i ? "," : "", i, 3 + 2 * i, i == 1 ? "true" : "false");
  }
  // Closes the array and the object opened above. This is a plain literal that no format call
  // reads, hence the single brace.
  return doc + "]}";
}

// With a pause of 0.4 and a rise of 0.5 the columns start at 0, 0.4 and 0.8 s and arrive at 0.5,
// 0.9 and 1.3 s. The runs below stop between those moments: at 0.25, 0.45, 0.85 and 1.45 s after
// the first start.
TEST_F(MovingPartsTest, ColumnsRiseOneAfterAnotherWhenThePlayerComesAndStayUp) {
  Sounds();
  engine::GameObject* root = Place(ColumnsDoc());
  auto* row = Get<StoneColumnController>(root, "Row");
  ASSERT_TRUE(row);
  ASSERT_EQ(row->stoneColumnList.size(), 3u);
  // Checked before any frame is run: the middle column, enabled in the document, is already
  // switched off.
  for (const auto& c : row->stoneColumnList) EXPECT_FALSE(c->enabled());
  Run(1.0);
  for (const auto& c : row->stoneColumnList) EXPECT_FLOAT_EQ(c->transform().localPosition().y, -3.0f);

  Probe(engine::Layers::Player, {0.0f, 5.0f});
  ASSERT_TRUE(RunUntil([&] { return row->stoneColumnList[0]->enabled(); }, 1.0));
  EXPECT_FALSE(row->stoneColumnList[1]->enabled());
  // Half of the 0.5 s rise, so the column should be near -0.75. It moves 9 units a second, or 0.15
  // a frame, which the tolerance of 0.2 just covers.
  Run(0.25);
  // Half way, give or take the frame it started in.
  EXPECT_NEAR(row->stoneColumnList[0]->transform().localPosition().y, -3.0f + 4.5f * 0.5f, 0.2f);
  Run(0.2);
  EXPECT_TRUE(row->stoneColumnList[1]->enabled()) << "the next one 0.4 s later";
  EXPECT_FALSE(row->stoneColumnList[2]->enabled());
  Run(0.4);
  EXPECT_TRUE(row->stoneColumnList[2]->enabled());
  // Brings the clock to 1.45 s, after the last column's arrival at 1.3.
  Run(0.6);
  for (const auto& c : row->stoneColumnList) EXPECT_NEAR(c->transform().localPosition().y, 1.5f, 1e-4f);
  // Comparing the whole list checks the number of sounds and their values at once: one for each
  // column.
  EXPECT_EQ(Played("SFX_RotatingDevice"), (std::vector<float>{0.7f, 0.7f, 0.7f}));

  // A later arrival runs the row again; risen columns do not move or grind again.
  Probe(engine::Layers::Player, {0.0f, 5.0f});
  Run(1.5);
  EXPECT_EQ(Count("SFX_RotatingDevice"), 3);
  for (const auto& c : row->stoneColumnList) EXPECT_NEAR(c->transform().localPosition().y, 1.5f, 1e-4f);
}

// The document does not mention enabled, so the column is on from the start and rises without a
// row or a player.
TEST_F(MovingPartsTest, AColumnOnItsOwnRisesTheFirstTimeItIsSwitchedOn) {
  Sounds();
  engine::GameObject* root = Place(R"({"name": "Column", "position": [0, -2], "components": [
      {"type": "StoneColumn", "targetY": 1, "duration": 0.3}]})");
  auto* column = Get<StoneColumn>(root, "Column");
  Run(0.5);
  EXPECT_NEAR(column->transform().localPosition().y, 1.0f, 1e-4f);
  // Put back down by hand, since a column already at its target would look the same whether or not
  // it rose again.
  column->transform().SetLocalPosition({0.0f, -2.0f, 0.0f});
  column->SetEnabled(false);
  column->SetEnabled(true);
  Run(0.5);
  EXPECT_FLOAT_EQ(column->transform().localPosition().y, -2.0f) << "switched on again, it stays";
  EXPECT_EQ(Count("SFX_RotatingDevice"), 1);
}

// --- The boulder ----------------------------------------------------------------------

TEST_F(MovingPartsTest, TheBoulderNamesWhatItHitsAndRumblesOnlyOnTheGround) {
  Sounds();
  // Stands under the pebble at x 6, so the pebble lands on something that is not on the ground
  // layer.
  Box({6.0f, 0.5f}, {1.0f, 1.0f}, engine::Layers::Default, "Crate");
  Place(R"({"name": "Boulder", "position": [0, 3], "layer": "stone", "components": [
      {"type": "Rigidbody2D", "mass": 100}, {"type": "CircleCollider2D", "radius": 0.6}, {"type": "StoneBall"},
      {"type": "BoulderArt", "radius": 0.6}]},
    {"name": "Pebble", "position": [6, 3], "layer": "stone", "components": [
      {"type": "Rigidbody2D", "mass": 5}, {"type": "CircleCollider2D", "radius": 0.3}, {"type": "StoneBall"}]})");
  Run(1.5);
  EXPECT_TRUE(log->Contains("Ground"));
  EXPECT_TRUE(log->Contains("Crate"));
  // The pebble only ever hit the crate; the boulder hit the ground.
  EXPECT_EQ(Played("SFX_StoneDown"), std::vector<float>{0.7f});
}

// --- Turning parts --------------------------------------------------------------------

// The zone turns with the part, so it is a disc about the pivot.
std::string SpeedIconDoc(float from, float to, float speed) {
  // Leaves isTweenMode out, which gives a part that turns in speed mode. The object sits at y 0
  // and the disc has radius 3, so a probe from y 5 starts outside and falls in.
  return fmt::format(R"({{"name": "Icon", {}, "rotation": {}, "components": [
      {{"type": "CircleCollider2D", "isTrigger": true, "radius": 3}}, {{"type": "RotateIcon",
      "targetAngle": {}, "rotationSpeed": {}}}, {{"type": "PlankArt"}}]}})",
                     Zone(0.0f), from, to, speed);
}

TEST_F(MovingPartsTest, InSpeedModeAPartTurnsTheShortWayToItsAngleOnceAtItsSpeed) {
  struct Case {
    float from, to;
    float turn;  // the signed way it goes, degrees
  };
  // The target may lie beyond a full turn: 390 is the pose of 30, so from 350 the short way is
  // +40. From 10 to 350 it is -20 across zero, not +340. The last two cases go the same distance
  // in opposite directions.
  const Case cases[] = {{350.0f, 390.0f, 40.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 90.0f, 90.0f}, {90.0f, 0.0f, -90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} to {}", c.from, c.to));
    Restart();
    Sounds();
    auto* icon = Get<RotateIcon>(Place(SpeedIconDoc(c.from, c.to, 90.0f)), "Icon");
    ASSERT_TRUE(icon);
    EXPECT_NEAR(icon->InitialAngle, std::fmod(c.from, 360.0f), 1e-3f) << "its world angle when created";
    Probe(engine::Layers::Player, {0.0f, 5.0f});
    ASSERT_TRUE(RunUntil([&] { return icon->isRotating; }, 1.0));
    // Taken when the turn is first seen, not from c.from, because the part may already have moved
    // in that frame.
    const float start = ZAngle(icon->gameObject());
    Run(0.1);
    // 9 degrees a tenth of a second, the right way round.
    EXPECT_NEAR(AngleGap(ZAngle(icon->gameObject()), start + (c.turn > 0 ? 9.0f : -9.0f)), 0.0f, 1.6f);
    // The longest case is 90 degrees at 90 a second, so 2 seconds leave a wide margin.
    ASSERT_TRUE(RunUntil([&] { return !icon->isRotating; }, 2.0));
    EXPECT_NEAR(AngleGap(ZAngle(icon->gameObject()), c.to), 0.0f, 1e-2f);
    // Holds the target as written, 390 in the first case and not 30, so the pose above is compared
    // by gap and this value directly.
    EXPECT_FLOAT_EQ(icon->InitialAngle, c.to);
    EXPECT_TRUE(icon->isPass);
    EXPECT_EQ(Count("SFX_RotatingDevice"), 1) << "one grind per turn";
    // It turns once.
    icon->targetAngle = c.from;
    Probe(engine::Layers::Player, {0.0f, 5.0f});
    Run(1.5);
    EXPECT_FALSE(icon->isRotating);
  }
}

TEST_F(MovingPartsTest, AtItsSpeedTheTurnTakesAsLongAsTheAngleNeedsAndEndsTheFrameAfter) {
  auto* icon = Get<RotateIcon>(Place(SpeedIconDoc(0.0f, 90.0f, 90.0f)), "Icon");
  Probe(engine::Layers::Player, {0.0f, 5.0f});
  ASSERT_TRUE(RunUntil([&] { return icon->isRotating; }, 1.0));
  int frames = 0;
  // The limit of 600 frames, ten seconds at 60 a second, makes a part that never stops fail the
  // check below instead of hanging the run.
  while (icon->isRotating && frames < 600) {
    Frames(1);
    ++frames;
  }
  // 90 degrees at 90 a second is 60 frames of turning, then the frame that finds it there.
  EXPECT_NEAR(frames, 61, 2);
}

TEST_F(MovingPartsTest, ACheckSetsItsTweenModePartsTurningAFullTurnAndMoreAtEveryArrival) {
  Sounds();
  // The check's own box leaves isTrigger out, so that the test can see the check set it. Spinner
  // gives no targetAngle and goes by the default of 390; Flap stays in speed mode to show that the
  // check leaves such parts alone.
  engine::GameObject* root = Place(fmt::format(R"({{"name": "Check", {}, "components": [
      {{"type": "BoxCollider2D", "size": [2, 2], "offset": [0, 3]}},
      {{"type": "RotateCheck", "ClipName": "SFX_RotatingDevice"}}],
    "children": [
      {{"name": "Spinner", "position": [3, 6], "components": [{{"type": "RotateIcon", "isTweenMode": true,
        "rotateMode": "FastBeyond360"}}]}},
      {{"name": "Flap", "position": [6, 6], "components": [{{"type": "RotateIcon", "rotationSpeed": 90}}]}}]}})",
                                               Zone(0.0f)));
  auto* check = Get<RotateCheck>(root, "Check");
  ASSERT_TRUE(check);
  ASSERT_EQ(check->targetObjs.size(), 2u) << "every part below it";
  EXPECT_TRUE(check->gameObject().GetComponent<engine::Collider2D>()->isTrigger()) << "its zone made a trigger";
  auto* spinner = Get<RotateIcon>(root, "Check/Spinner");
  auto* flap = Get<RotateIcon>(root, "Check/Flap");

  Probe(engine::Layers::Player, {0.0f, 5.0f});
  // The tween is the sign that the spinner took the order, and the quarter second below is
  // measured from here.
  ASSERT_TRUE(RunUntil([&] { return spinner->tween != nullptr; }, 1.0));
  EXPECT_FALSE(spinner->targetPass) << "taken";
  EXPECT_EQ(Count("SFX_RotatingDevice"), 1) << "one call per part in tween mode";
  EXPECT_FALSE(flap->targetPass) << "a speed-mode part is not told";
  // 390 + a full turn anticlockwise is 750 degrees in the linear second: a quarter of it
  // is 187.5, which only a turn beyond 360 passes through.
  Run(0.25);
  // At 750 degrees a second one frame is 12.5 degrees, hence the wide tolerance.
  EXPECT_NEAR(AngleGap(ZAngle(spinner->gameObject()), 187.5f), 0.0f, 13.0f) << "give or take a frame";
  // 1.1 s in all, past the end of the turn. 750 less two full turns is 30, the pose expected
  // below.
  Run(0.85);
  EXPECT_NEAR(AngleGap(ZAngle(spinner->gameObject()), 30.0f), 0.0f, 1e-2f);
  EXPECT_NEAR(ZAngle(flap->gameObject()), 0.0f, 1e-3f);

  // Every arrival of the player turns it again.
  Probe(engine::Layers::Player, {0.0f, 5.0f});
  Run(1.5);
  EXPECT_EQ(Count("SFX_RotatingDevice"), 2);
  EXPECT_TRUE(log->Contains("Probe")) << "every shape that touches the check is named";
}

TEST_F(MovingPartsTest, ACheckWithoutPartsPlaysItsClipAtThePlayersFirstArrivalOnly) {
  Sounds();
  auto* check = Get<RotateCheck>(Place(fmt::format(R"({{"name": "Check", {}, "components": [{},
      {{"type": "RotateCheck", "ClipName": "SFX_RotatingDevice"}}]}})",
                                                   Zone(0.0f), kZoneShape)),
                                 "Check");
  // A shape of another layer is written to the log but does not use up the first arrival:
  // hasRotate must still be false when the player comes.
  Probe(engine::Layers::Default, {0.0f, 5.0f}, {0.0f, 0.0f}, "Crate");
  Run(1.0);
  EXPECT_FALSE(check->hasRotate);
  EXPECT_TRUE(log->Contains("Crate"));
  // Two arrivals with a full run after each, while the count below stays at one clip.
  for (int i = 0; i < 2; ++i) {
    Probe(engine::Layers::Player, {0.0f, 5.0f});
    Run(1.0);
  }
  EXPECT_TRUE(check->hasRotate);
  EXPECT_EQ(Count("SFX_RotatingDevice"), 1);
}

TEST_F(MovingPartsTest, ThePlayerOpensTheHalvesBySwitchingTheirAnimatorOn) {
  // The zone is on the gate and the animated halves are on a child, so the gate has to find the
  // animator below itself. One openAngle serves both halves: the left one turns by -80 and the
  // right one by the opposite, +80.
  engine::GameObject* root =
      Place(fmt::format(R"({{"name": "Gate", {}, "components": [{}, {{"type": "RotateHalfsAniController"}}],
    "children": [{{"name": "Doors", "position": [4, 0], "components": [{{"type": "HalvesArt", "leftHalf": "L",
        "rightHalf": "R", "openAngle": -80, "openSeconds": 0.5}}],
      "children": [{{"name": "L", "position": [0, 1]}}, {{"name": "R", "position": [4, 1]}}]}}]}})",
                        Zone(0.0f), kZoneShape));
  auto* gate = Get<RotateHalfsAniController>(root, "Gate");
  ASSERT_TRUE(gate);
  // Lets a frame pass before selfAni is read and its animator is expected to be off.
  Frames(1);
  ASSERT_TRUE(gate->selfAni) << "the animator below it";
  EXPECT_FALSE(gate->selfAni->enabled());
  Probe(engine::Layers::Enemy, {0.0f, 5.0f});
  Run(1.0);
  EXPECT_FALSE(gate->selfAni->enabled()) << "only the player opens it";
  Probe(engine::Layers::Player, {0.0f, 5.0f});
  ASSERT_TRUE(RunUntil([&] { return gate->selfAni->enabled(); }, 1.0));
  // Longer than the 0.5 openSeconds, so both halves have come to rest.
  Run(0.7);
  EXPECT_NEAR(AngleGap(ZAngle(*Child(root, "Gate/Doors/L")), -80.0f), 0.0f, 0.5f);
  EXPECT_NEAR(AngleGap(ZAngle(*Child(root, "Gate/Doors/R")), 80.0f), 0.0f, 0.5f);
}

// --- Developer switches ---------------------------------------------------------------

TEST_F(MovingPartsTest, EachDeveloperSwitchActsOnTheNextFrameAndClearsItself) {
  struct Case {
    const char* what;
    std::string doc;
    const char* object;
    // Returns a reference so that the loop can set the switch and later read the same field. The
    // lambdas spell out bool& because a deduced return type would be a plain bool copy.
    std::function<bool&(engine::GameObject&)> testMode;
    // Gets the root and not the switch's owner, as the effect often shows elsewhere: on the saw's
    // path, on the fence beside the group, or on a child.
    std::function<bool(engine::GameObject*)> acted;
  };
  const Case cases[] = {
      {"MoveSawBlade sends its saw", SawPathDoc(), "SawTrigger",
       [](engine::GameObject& g) -> bool& { return g.GetComponent<MoveSawBlade>()->TestMode; },
       [](engine::GameObject* r) { return Get<SawBladePath>(r, "SawPath")->enabled(); }},
      {"Barrel lights its fuse", R"({"name": "Barrel", "components": [{"type": "Barrel"}, {"type": "BarrelArt"}]})",
       "Barrel", [](engine::GameObject& g) -> bool& { return g.GetComponent<Barrel>()->TestMode; },
       [](engine::GameObject* r) { return Get<Barrel>(r, "Barrel")->hasBlow; }},
      {"OilBarrels blows the group and raises its event",
       R"({"name": "Group", "components": [{"type": "OilBarrels", "hideObj": "../Fence"}],
           "children": [{"name": "A", "components": [{"type": "Barrel"}, {"type": "BarrelArt"}]}]}, {"name": "Fence"})",
       "Group", [](engine::GameObject& g) -> bool& { return g.GetComponent<OilBarrels>()->TestMode; },
       [](engine::GameObject* r) { return !Child(r, "Fence")->activeSelf(); }},
      {"Obstacle_3 blows and hides its wall",
       R"({"name": "Wall", "components": [{"type": "Obstacle_3"}], "children": [{"name": "Brickthorns"}]})", "Wall",
       [](engine::GameObject& g) -> bool& { return g.GetComponent<Obstacle_3>()->TestMode; },
       [](engine::GameObject* r) { return !Child(r, "Wall/Brickthorns")->activeSelf(); }},
      {"Brickthorns drops the row without marking it passed",
       R"({"name": "Row", "components": [{"type": "Brickthorns"}], "children": [{"name": "B", "position": [0, 5],
           "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}]})",
       "Row", [](engine::GameObject& g) -> bool& { return g.GetComponent<Brickthorns>()->TestMode; },
       [](engine::GameObject* r) {
         // Two conditions together: the body has become dynamic and so can fall, while isPass is
         // still false, unlike a row the player has set off.
         auto* row = Get<Brickthorns>(r, "Row");
         return !row->isPass && row->bodies[0]->bodyType() == engine::RigidbodyType2D::Dynamic;
       }},
      {"StoneColumnController raises its row", ColumnsDoc(), "Row",
       [](engine::GameObject& g) -> bool& { return g.GetComponent<StoneColumnController>()->TestMode; },
       [](engine::GameObject* r) { return Get<StoneColumnController>(r, "Row")->stoneColumnList[0]->enabled(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    engine::GameObject* root = Place(c.doc);
    engine::GameObject* target = Child(root, c.object);
    ASSERT_TRUE(target);
    // Half a second untouched shows that the effect does not come by itself; otherwise the check
    // after the switch would prove nothing.
    Run(0.5);
    EXPECT_FALSE(c.acted(root));
    c.testMode(*target) = true;
    Run(0.2);
    EXPECT_TRUE(c.acted(root));
    // Looks the component up again on the target, so the object that carries the switch has to
    // outlive its own effect, the blasts included.
    EXPECT_FALSE(c.testMode(*target));
  }
}

TEST_F(MovingPartsTest, ARotatingPartsDeveloperSwitchStaysOnAndFollowsTargetPass) {
  auto* icon = Get<RotateIcon>(Place(R"({"name": "Icon", "components": [{"type": "RotateIcon", "targetAngle": 60,
      "timeDuration": 0.2}]})"),
                               "Icon");
  // A new tween every frame: it closes in on the angle rather than arriving on time.
  icon->TestMode = true;
  // With TestMode on, this flag picks the end to turn to: true for targetAngle, false for the
  // angle the part started at. Each new tween covers just a share of the gap that is left, so the
  // run is several times timeDuration and the tolerance is half a degree.
  icon->targetPass = true;
  Run(1.5);
  EXPECT_NEAR(ZAngle(icon->gameObject()), 60.0f, 0.5f);
  EXPECT_TRUE(icon->TestMode) << "left on";
  icon->targetPass = false;
  Run(1.5);
  EXPECT_NEAR(AngleGap(ZAngle(icon->gameObject()), 0.0f), 0.0f, 0.5f) << "back to where it started";
  // Has to come before the button: with TestMode still on and targetPass false, the tweens made
  // every frame would keep pulling the part back to 0 and away from the button's 45.
  icon->TestMode = false;
  icon->Testbutton2();
  Run(1.2);
  EXPECT_NEAR(ZAngle(icon->gameObject()), 45.0f, 0.5f);
}

}  // namespace
