// Moving mechanisms and track pieces, through the physics: road pieces, shuttles and their
// wheels, axe rows, carrying platforms, the finish truck, trigger-driven pieces, hiders and
// the sun; and the level build's refusals of pieces that could never move.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "game/level_objects/carriers.h"
#include "game/level_objects/collision_triggers.h"
#include "game/level_objects/level_object_checks.h"
#include "game/level_objects/road_move.h"
#include "game/level_objects/shuttles.h"
#include "game/level_objects/sun.h"
#include "hazard_fixture.h"

namespace {

// The angle is local, so a turn of the parent does not show in it.
float Z(const engine::GameObject& go) { return go.transform().localEulerAngles().z; }
// Distance between two angles the short way round, so that a reading just past a full turn still
// counts as close: 350 and 10 differ by 340, which is over 180, and the result is 20. The sign of
// the difference is lost.
float AngleGap(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// A trigger zone 2 wide between 2 and 4 above the ground at x: a box dropped from above
// falls through it.
constexpr const char* kZone = R"({"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2], "offset": [0, 3]})";

// Adds nothing to the hazard fixture; it gives these tests their own suite name.
class MechanismTest : public HazardTest {};

// --- Road pieces -----------------------------------------------------------------------

struct RoadCase {
  const char* name;
  bool loop;
  glm::vec3 at1s;  ///< where the piece is one second after the trigger (move of 1 s)
  // Three seconds after the trigger. A looping piece needs 1 s out and 1 s back, so by then it
  // rests at its start again, while the other still stands at its target.
  glm::vec3 at3s;
};

// RoadMoveCheck sits on the trigger zone and drives the RoadMove pieces among its children. Each
// case drops a probe through the zone, follows the piece against the table, then drops a second
// probe to show that the first arrival used up the move.
TEST_F(MechanismTest, ARoadPieceSlidesToItsTargetAndWithLoopBackOnceOnly) {
  const RoadCase cases[] = {
      {"stays", false, {10, 4, 0}, {10, 4, 0}},
      {"loops", true, {10, 4, 0}, {10, 0, 0}},
  };
  for (const RoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // The document goes through fmt, so its own braces are doubled and the two single pairs take
    // the zone and the Loop value.
    engine::GameObject* root = Place(fmt::format(
        R"({{"name": "Check", "position": [0, 0], "components": [{}, {{"type": "RoadMoveCheck"}}],
            "children": [{{"name": "Piece", "position": [10, 0], "components": [
              {{"type": "BoxCollider2D", "size": [4, 0.5]}},
              {{"type": "RoadMove", "targetPoint": [10, 4, 0], "duration": 1, "ease": "Linear", "Loop": {}}}]}}]}})",
        kZone, c.loop ? "true" : "false"));
    engine::GameObject* piece = Child(root, "Check/Piece");
    auto* check = Get<RoadMoveCheck>(root, "Check");
    ASSERT_TRUE(piece && check);
    ASSERT_EQ(check->roadMove.size(), 1u) << "the pieces below the trigger, found when it is made";
    Run(0.5);
    // Compared exactly, because a piece that has not been started must not have been written to at
    // all.
    EXPECT_EQ(piece->transform().localPosition(), glm::vec3(10, 0, 0)) << "waits for the bike";

    Probe(engine::Layers::Player, {0.0f, 5.0f});
    // The probe needs a moment to fall into the zone, so the times below are counted from isPass
    // and not from the drop.
    ASSERT_TRUE(RunUntil([&] { return check->isPass; }, 1.0));
    Run(1.0);
    // The piece covers 4 units in 1 s, or 0.08 in a physics step of 0.02 s. The tolerance of 0.21
    // allows about two and a half steps between the trigger and the reading; the later readings
    // are of a piece at rest and can be strict.
    EXPECT_NEAR(glm::distance(piece->transform().localPosition(), c.at1s), 0.0f, 0.21f);
    Run(2.0);
    EXPECT_NEAR(glm::distance(piece->transform().localPosition(), c.at3s), 0.0f, 1e-3f);
    Run(2.0);
    EXPECT_NEAR(glm::distance(piece->transform().localPosition(), c.at3s), 0.0f, 1e-3f) << "and stays";
    // A second arrival moves nothing: once a run.
    Probe(engine::Layers::Player, {0.0f, 5.0f});
    // Long enough for the probe to fall into the zone and for a repeated move to carry the piece
    // visibly away from its resting place.
    Run(1.5);
    EXPECT_NEAR(glm::distance(piece->transform().localPosition(), c.at3s), 0.0f, 1e-3f);
  }
}

// The gear's whole turn follows from the duration: 2 s at 360 degrees a second is 720. MoveTo is
// called directly, so no trigger or check is needed here.
TEST_F(MechanismTest, ARoadPieceWithAGearTurnsItOneTurnPerSecondOfTravel) {
  engine::GameObject* root = Place(
      R"({"name": "Piece", "position": [10, 0], "components": [
          {"type": "RoadMove", "targetPoint": [20, 0, 0], "duration": 2, "ease": "Linear", "hasGear": true}],
        "children": [{"name": "Gear"}]})");
  auto* road = Get<RoadMove>(root, "Piece");
  engine::GameObject* gear = Child(root, "Piece/Gear");
  ASSERT_TRUE(road && gear);
  // The settings give just hasGear; the gear itself is picked up from the child of that name, so
  // renaming the child would break the link.
  ASSERT_EQ(road->gear, &gear->transform());
  road->MoveTo();
  Run(0.5);
  // One physics step turns the gear 360 × 0.02 = 7.2 degrees, so 8 allows for one step. At 180
  // both directions look alike; the next reading tells them apart.
  EXPECT_LT(AngleGap(Z(*gear), 180.0f), 8.0f) << "a quarter of 720 degrees";
  Run(0.75);
  // 1.25 s of travel gives 450 degrees, read back as 90. A gear turning the other way would stand
  // at 270.
  EXPECT_LT(AngleGap(Z(*gear), 90.0f), 8.0f) << "450 degrees";
  Run(1.0);
  EXPECT_FALSE(road->tween.running);
  // The end value is read from the tween, because on the transform 720 degrees could not be told
  // from 0.
  EXPECT_NEAR(road->tween.Value().z, 720.0f, 1e-3f);
  // A second move turns the gear no more.
  road->MoveTo();
  EXPECT_FALSE(road->tween.running);
}

// --- Shuttles and wheels -----------------------------------------------------------------

TEST_F(MechanismTest, AShuttleReversesItsWheelAtEachEndOnlyWhenAskedTo) {
  // The same shuttle runs with and without the reversal; its path must be the same in both cases
  // and just the sign of the wheel's speed may differ.
  for (const bool reverse : {true, false}) {
    SCOPED_TRACE(reverse ? "Reverse_rotation" : "same way");
    Restart();
    engine::GameObject* root = Place(fmt::format(
        R"({{"name": "Wheel", "position": [10, 5], "components": [
            {{"type": "Rotate", "rotateSpeed": 3}},
            {{"type": "MoveBetweenPoints", "distance": [-4, 0, 0], "duration": 1, "waitTime": 0.5, "Reverse_rotation": {}}}]}})",
        reverse ? "true" : "false"));
    auto* shuttle = Get<MoveBetweenPoints>(root, "Wheel");
    auto* wheel = Get<Rotate>(root, "Wheel");
    ASSERT_TRUE(shuttle && wheel);
    // The distance is subtracted, so a negative one moves the shuttle to the right: 10 - (-4) =
    // 14. Every shuttle document in these tests depends on this sign.
    EXPECT_EQ(shuttle->endPos, glm::vec3(14, 5, 0)) << "the start less the distance";
    // The first leg ends at 1.0 s and the wait lasts until 1.5 s, so 1.1 s falls inside the wait.
    // The wheel has already been reversed at that point, on arrival and not on departure.
    Run(1.1);
    EXPECT_NEAR(shuttle->transform().localPosition().x, 14.0f, 1e-3f) << "at the end point, waiting";
    EXPECT_EQ(shuttle->legs(), 1);
    EXPECT_FLOAT_EQ(wheel->rotateSpeed, reverse ? -3.0f : 3.0f);
    Run(0.4);
    EXPECT_NEAR(shuttle->transform().localPosition().x, 14.0f, 1e-3f) << "still waiting";
    // Now 2.7 s in: the second leg ran from about 1.5 to 2.5 s and the next wait lasts until about
    // 3.0 s, so the shuttle is read at rest.
    Run(1.2);
    EXPECT_NEAR(shuttle->transform().localPosition().x, 10.0f, 1e-3f) << "back at the start";
    EXPECT_EQ(shuttle->legs(), 2);
    // Two reversals cancel out, so both cases end with the speed they began with.
    EXPECT_FLOAT_EQ(wheel->rotateSpeed, 3.0f);
  }
}

TEST_F(MechanismTest, AShuttlesSoundRunsOnlyOnTheWayBackAndNeverWithSoundOff) {
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    Restart();
    GlobalValuesManager::soundOn = soundOn;
    // The shuttle is placed disabled, so that the audio source can be added before it starts and
    // finds it.
    engine::GameObject* root = Place(
        R"({"name": "Saw", "position": [10, 5], "components": [
            {"type": "MoveBetweenPoints", "enabled": false, "distance": [-4, 0, 0], "duration": 1, "waitTime": 0}]})");
    auto* shuttle = Get<MoveBetweenPoints>(root, "Saw");
    ASSERT_TRUE(shuttle);
    auto* sound = root->transform().Find("Saw")->gameObject().AddComponent<engine::AudioSource>();
    // Starts switched off, so that finding it enabled later can be put down to the shuttle.
    sound->SetEnabled(false);
    shuttle->SetEnabled(true);
    // No setting names the source: the shuttle takes the one on its own object, and has it as soon
    // as it is enabled.
    ASSERT_EQ(shuttle->selfSound.Get(), sound);
    // With no wait at the ends the way back runs from 1 to 2 s, so 1.1 s is just inside it. The
    // next reading, at 2.1 s, is just inside the second way out.
    Run(1.1);
    EXPECT_EQ(sound->enabled(), soundOn) << "out to the end point: the way back is heard";
    Run(1.0);
    EXPECT_FALSE(sound->enabled()) << "back at the start: the way out is silent";
  }
}

// A carrying platform takes the bike and rider as its children while they touch it, so
// its move in the physics step moves them by the same amount in the same step: a bike
// standing on it on free wheels is carried to the end, sideways and upwards, and stays on
// its wheels.
TEST_F(MechanismTest, APlatformCarriesARestingBikeToItsEnd) {
  struct Case {
    const char* name;
    glm::vec3 distance;
    // Where the platform ends up relative to its start: the distance with its sign turned, since
    // the shuttle subtracts it.
    glm::vec2 travel;
  };
  const Case cases[] = {{"sideways", {-12, 0, 0}, {12, 0}}, {"upwards", {0, -6, 0}, {0, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // The platform waits disabled until the bike has settled on it, and the wait of 100 s keeps it
    // at its end point for the rest of the test. Without that it would start back while the loop
    // below is still measuring.
    engine::GameObject* root = Place(fmt::format(
        R"({{"name": "Platform", "position": [100, 3], "components": [
            {{"type": "BoxCollider2D", "size": [8, 0.5], "friction": 1}}, {{"type": "SyncRigidbodies"}},
            {{"type": "MoveBetweenPoints", "enabled": false, "distance": [{}, {}, 0], "duration": 3, "waitTime": 100,
              "ease": "InOutSine"}}]}})",
        c.distance.x, c.distance.y));
    auto* shuttle = Get<MoveBetweenPoints>(root, "Platform");
    auto* sync = Get<SyncRigidbodies>(root, "Platform");
    ASSERT_TRUE(shuttle && sync);
    BikeAndCharacter* rider = RootOf(SpawnPlayer({100.0f, 4.6f}));
    ASSERT_TRUE(rider);
    // The bike is spawned a little above the platform and needs time to drop and come to rest. The
    // position taken next is the base for the slip, so any settling after it would count as slip.
    Run(2.0);
    auto* frame = rider->Bike->GetComponent<engine::Rigidbody2D>();
    const glm::vec2 before = frame->position();
    ASSERT_FALSE(GlobalValuesManager::isGameOver) << "stands on the platform before it moves";
    shuttle->SetEnabled(true);
    // The frame keeps to the platform step by step: no slip, no judder.
    float worstSlip = 0.0f;
    const glm::vec3 platformStart = shuttle->transform().position();
    // 200 frames of 1/60 s are 3.3 s: the whole move of 3 s and a moment at rest after it.
    for (int step = 0; step < 200; ++step) {
      Run(1.0 / 60.0);
      const glm::vec3 p = shuttle->transform().position() - platformStart;
      const glm::vec2 m = frame->position() - before;
      // Both displacements are taken from the same starting moment and the largest gap is kept, so
      // a bike that lags half way and catches up by the end still fails.
      worstSlip = std::max(worstSlip, glm::distance(glm::vec2(p.x, p.y), m));
    }
    const glm::vec2 moved = frame->position() - before;
    EXPECT_NEAR(moved.x, c.travel.x, 0.3f);
    EXPECT_NEAR(moved.y, c.travel.y, 0.3f);
    // With InOutSine the sideways move peaks at 12 / 3 × π/2, about 6.3 units a second or 0.13 a
    // physics step. A limit of 0.3 is therefore little more than two steps of lag at full speed.
    EXPECT_LT(worstSlip, 0.3f);
    EXPECT_TRUE(RiderOn(rider)) << "carried, not thrown";
    EXPECT_FALSE(GlobalValuesManager::isGameOver);
  }
}

TEST_F(MechanismTest, AxesStartOneAfterAnotherSoTheySwingOutOfStep) {
  // The three shuttles are placed disabled and the controller enables them in turn, so the enabled
  // flag marks an axe's start. The controller's list is not set in the document; it is filled from
  // the children.
  engine::GameObject* root = Place(
      R"({"name": "Axes", "components": [{"type": "AxeListController", "intervaltime": 0.5}], "children": [
          {"name": "Axe", "position": [0, 6], "components": [{"type": "MoveBetweenPoints", "enabled": false, "distance": [0, 4, 0], "duration": 1, "waitTime": 0}]},
          {"name": "Axe2", "position": [4, 6], "components": [{"type": "MoveBetweenPoints", "enabled": false, "distance": [0, 4, 0], "duration": 1, "waitTime": 0}]},
          {"name": "Axe3", "position": [8, 6], "components": [{"type": "MoveBetweenPoints", "enabled": false, "distance": [0, 4, 0], "duration": 1, "waitTime": 0}]}]})");
  auto* axes = Get<AxeListController>(root, "Axes");
  ASSERT_TRUE(axes);
  ASSERT_EQ(axes->axeMovelist.size(), 3u);
  // A negative time means not started yet; it also makes the loop keep the first sighting and
  // ignore later frames.
  std::vector<double> started(3, -1.0);
  double t = 0.0;
  for (int frame = 0; frame < 120; ++frame) {
    Run(1.0 / 60.0);
    t += 1.0 / 60.0;
    for (size_t i = 0; i < 3; ++i) {
      // Starts are seen once a frame, so a time can be late by up to 1/60 s, about 0.017. The
      // tolerance of 0.02 on the intervals covers that.
      if (started[i] < 0 && axes->axeMovelist[i]->enabled()) started[i] = t;
    }
  }
  ASSERT_GT(started[2], 0.0) << "every axe started";
  EXPECT_NEAR(started[1] - started[0], 0.5, 0.02);
  EXPECT_NEAR(started[2] - started[1], 0.5, 0.02);
  // Half a swing apart: the first one is at the bottom when the second is half way.
  const float y0 = axes->axeMovelist[0]->transform().localPosition().y;
  const float y1 = axes->axeMovelist[1]->transform().localPosition().y;
  // Two axes half a second apart pass each other during a swing, so the gap depends on when it is
  // read. This bound belongs to the 2 s the loop has run; another frame count needs it worked out
  // again.
  EXPECT_GT(std::abs(y0 - y1), 1.0f);
}

// An axe is a shuttle carrying a saw's edge: a rider under it dies when it swings down
// onto him, and not while it is up between swings.
TEST_F(MechanismTest, AnAxeKillsAtTheBottomOfItsSwingAndNotBetween) {
  struct Case {
    const char* name;
    double watch;  ///< seconds watched from the start of the swing
    bool dies;
  };
  // The swing down begins at 0.6 + 1.0 = 1.6 s and ends at 2.2 s, so the two readings lie 0.1 s
  // before it starts and 0.1 s after it is complete.
  const Case cases[] = {{"still up, waiting", 1.5, false}, {"swung down onto him", 2.3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    LevelUi();
    Sounds();
    // The end point is 9 - 7 = 2, where the circle of radius 0.9 reaches down to 1.1, into the
    // rider standing below. Since isMovingToEndPoint is false, the first leg leads to the start,
    // where the axe already hangs.
    engine::GameObject* root = Place(
        R"({"name": "Axe", "position": [20, 9], "layer": "metal", "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "CircleCollider2D", "radius": 0.9},
            {"type": "SawBlade"},
            {"type": "MoveBetweenPoints", "enabled": false, "isMovingToEndPoint": false, "distance": [0, 7, 0],
             "duration": 0.6, "waitTime": 1.0, "ease": "InQuad"}]})");
    auto* axe = Get<MoveBetweenPoints>(root, "Axe");
    ASSERT_TRUE(axe);
    BikeAndCharacter* rider = RootOf(SpawnPlayer({20.0f, 1.5f}));
    ASSERT_TRUE(rider);
    Run(1.5);
    // Guards the result: a rider who had crashed while settling would otherwise look as if the axe
    // had killed him.
    ASSERT_FALSE(GlobalValuesManager::isGameOver);
    // Up at its start, heading for the start first: 0.6 s there, a second's wait, then
    // down to 2 in 0.6 s.
    axe->SetEnabled(true);
    Run(c.watch);
    EXPECT_EQ(GlobalValuesManager::isGameOver, c.dies);
  }
}

TEST_F(MechanismTest, ASemicircleStartsTurningWhenThePlayerArrives) {
  engine::GameObject* root = Place(fmt::format(
      R"({{"name": "Half", "components": [{}, {{"type": "Semicircle", "selfRotate": "Wheel"}}],
          "children": [{{"name": "Wheel", "position": [0, 8], "components": [{{"type": "Rotate", "enabled": false, "rotateSpeed": 2}}]}}]}})",
      kZone));
  engine::GameObject* wheel = Child(root, "Half/Wheel");
  ASSERT_TRUE(wheel);
  Run(0.5);
  // Exactly zero, since a disabled Rotate must not have turned the wheel by even one step.
  EXPECT_EQ(Z(*wheel), 0.0f);
  Probe(engine::Layers::Enemy, {0.0f, 5.0f});
  Run(1.0);
  EXPECT_EQ(Z(*wheel), 0.0f) << "only the player starts it";
  Probe(engine::Layers::Player, {0.0f, 5.0f});
  // The wait is for the wheel's Rotate to be enabled, so the 0.2 s that follow are counted from
  // its start and not from the probe's drop.
  ASSERT_TRUE(RunUntil([&] { return wheel->GetComponent<Rotate>()->enabled(); }, 1.0));
  Run(0.2);  // 10 steps of 2 degrees
  // The tolerance is one step of 2 degrees and a little for rounding, because the start may fall
  // on either side of a physics step.
  EXPECT_NEAR(Z(*wheel), 20.0f, 2.1f);
}

// The pieces move by the physics step's clock: the same world run at 60 and at 25 frames
// a second has every piece at the same place at every shared moment, to the bit, and a
// second run at 60 is the same as the first.
TEST_F(MechanismTest, PiecesAreWhereTheStepCountPutsThemWhateverTheFrameRate) {
  // The shuttle's wait of 0.37 s is 18.5 physics steps of 0.02 s, so it cannot end exactly on a
  // step. That is where a clock tied to frames would show a difference.
  const std::string doc = R"({"name": "Shuttle", "position": [10, 5], "components": [
      {"type": "Rotate", "rotateSpeed": 3},
      {"type": "MoveBetweenPoints", "distance": [-6, 2, 0], "duration": 1.3, "waitTime": 0.37, "ease": "InOutSine"}]},
    {"name": "Road", "position": [30, -1], "components": [
      {"type": "RoadMove", "targetPoint": [30, 0, 0], "duration": 0.9, "Loop": true, "ease": "OutBack"}]})";
  // Positions and angles at every 0.2 s of game time over 6 s, at `fps` frames a second.
  auto record = [&](int fps) {
    // Every recording starts from a restarted world, since anything left from the run before would
    // spoil an exact comparison.
    Restart();
    engine::GameObject* root = Place(doc);
    Get<RoadMove>(root, "Road")->MoveTo();
    engine::GameObject* shuttle = Child(root, "Shuttle");
    engine::GameObject* road = Child(root, "Road");
    std::vector<float> out;
    // Frames in 0.2 s: 12 at 60 a second, 5 at 25. The rate must be a multiple of 5, or the
    // division rounds down and the samples are no longer taken at the same moments.
    const int perSample = fps / 5;
    for (int sample = 0; sample < 30; ++sample) {
      for (int f = 0; f < perSample; ++f) rt->Tick(1.0 / fps);
      for (engine::GameObject* go : {shuttle, road}) {
        const glm::vec3 p = go->transform().localPosition();
        // Three numbers for each of the two objects, so a sample is 6 floats and the 30 samples
        // make 180.
        out.insert(out.end(), {p.x, p.y, Z(*go)});
      }
    }
    return out;
  };
  const std::vector<float> at60 = record(60);
  EXPECT_EQ(record(60), at60) << "the same run twice";
  EXPECT_EQ(record(25), at60) << "another frame rate";
  // Compares the shuttle's x in the first sample with its x in the last, which begins 6 floats
  // before the end. If nothing moved, the equalities above would hold and prove nothing.
  EXPECT_NE(at60.front(), at60[at60.size() - 6]) << "and they moved";
}

// --- Carriers ----------------------------------------------------------------------------

TEST_F(MechanismTest, TheTruckCarriesTheLockedBikeToItsStop) {
  // Xdistance is the x at which the truck stops, not the length of the ride: from 20 it goes to
  // 80, not to 100. The trigger spans 17 to 23, so the bike is caught as it rides in from 0.
  engine::GameObject* root = Place(
      R"({"name": "Truck", "position": [20, 0], "components": [
          {"type": "BoxCollider2D", "isTrigger": true, "size": [6, 4], "offset": [0, 2]},
          {"type": "MoveToFinishTruck", "Xdistance": 80, "tyreRotateList": ["Tyre"]}],
        "children": [{"name": "Tyre", "position": [2, 0.5], "components": [{"type": "Rotate", "enabled": false, "rotateSpeed": -6}]}]})");
  auto* truck = Get<MoveToFinishTruck>(root, "Truck");
  auto* tyre = Get<Rotate>(root, "Truck/Tyre");
  ASSERT_TRUE(truck && tyre);
  BikeAndCharacter* rider = RidePlayer(0.0f);
  ASSERT_TRUE(RunUntil([&] { return truck->startMove; }, 6.0)) << "the bike rode into the truck";
  auto* frame = rider->Bike->GetComponent<engine::Rigidbody2D>();
  EXPECT_FALSE(rider->Bike->GetComponent<Bike>()->enabled()) << "the bike's control is off";
  EXPECT_EQ(frame->constraints(), engine::RigidbodyConstraints2D::FreezeAll);
  const float truckStart = truck->transform().position().x;
  const float bikeStart = frame->position().x;
  Run(0.1);
  EXPECT_TRUE(tyre->enabled()) << "the tyres turn on the way";

  // startMove doubles as the sign of arrival: the truck clears it in the step that reaches the
  // stop.
  ASSERT_TRUE(RunUntil([&] { return !truck->startMove; }, 10.0)) << "the truck arrived";
  const float truckEnd = truck->transform().position().x;
  EXPECT_GE(truckEnd, 80.0f);
  EXPECT_LT(truckEnd, 80.0f + MoveToFinishTruck::kStep + 1e-3f) << "stops in the step that reaches its stop";
  // The bike may be one step ahead of or behind the truck between the two readings, so the
  // tolerance is one step's length.
  EXPECT_NEAR(frame->position().x - bikeStart, truckEnd - truckStart, MoveToFinishTruck::kStep) << "the bike went with it";
  EXPECT_FALSE(tyre->enabled());
  Run(1.0);
  EXPECT_NEAR(truck->transform().position().x, truckEnd, 1e-4f) << "and it stays";
  EXPECT_EQ(frame->constraints(), engine::RigidbodyConstraints2D::FreezeAll) << "the bike stays locked";

  // Arriving does not release the bike. RecoverBike has to be called for that, and it undoes both
  // halves of the lock: the control is switched on again and the constraints are cleared.
  truck->RecoverBike();
  EXPECT_TRUE(rider->Bike->GetComponent<Bike>()->enabled());
  EXPECT_EQ(frame->constraints(), engine::RigidbodyConstraints2D::None);
}

TEST_F(MechanismTest, APlatformTakesTheRiderWhileTouchedAndGivesItBackAtTheEndOfTheRun) {
  engine::GameObject* root = Place(
      R"({"name": "Plate", "position": [6, 0.25], "components": [
          {"type": "BoxCollider2D", "size": [10, 0.5]}, {"type": "SyncRigidbodies"}]})");
  auto* sync = Get<SyncRigidbodies>(root, "Plate");
  ASSERT_TRUE(sync);
  BikeAndCharacter* rider = RootOf(SpawnPlayer({6.0f, 2.0f}));
  Run(0.1);
  ASSERT_EQ(sync->target, &rider->Bike->transform());
  // The rider's root is remembered as the parent to return to; the checks below expect both bike
  // and character back under it.
  ASSERT_EQ(sync->preParent, &rider->transform());
  ASSERT_TRUE(RunUntil([&] { return sync->carrying(); }, 2.0));
  EXPECT_EQ(rider->Character->transform().parent(), &sync->transform());
  // Ending the run by the flag alone, with the bike still resting on the plate, shows that the
  // release does not depend on losing contact.
  GlobalValuesManager::isGameOver = true;
  Run(0.1);
  EXPECT_EQ(rider->Bike->transform().parent(), &rider->transform()) << "given back when the run ends";
  EXPECT_EQ(rider->Character->transform().parent(), &rider->transform());

  // A platform that goes away while it carries (a revive rebuilds the obstacle group) does
  // not take the rider with it.
  GlobalValuesManager::isGameOver = false;
  // The bike has not left the plate, so clearing the flag is enough for it to be taken again.
  ASSERT_TRUE(RunUntil([&] { return sync->carrying(); }, 2.0));
  // A Ref can be asked whether its object still exists, which a plain pointer could not tell after
  // the destruction below.
  engine::Ref<engine::GameObject> bike(&rider->Bike->gameObject());
  // Destroying an object destroys its children too, so the platform has to hand bike and character
  // back before it goes.
  engine::DestroyImmediate(&sync->gameObject());
  ASSERT_TRUE(bike) << "the bike outlives the platform";
  EXPECT_EQ(rider->Bike->transform().parent(), &rider->transform());
  // Half a second more, in case something put off by the destruction still reaches the bike.
  Run(0.5);
  EXPECT_TRUE(bike);
}

// --- Trigger-driven pieces ------------------------------------------------------------------

TEST_F(MechanismTest, APieceFallsTurnsAndSlidesAtOnceWhenItsTriggerFires) {
  struct Case {
    const char* name;
    bool fall;
  };
  for (const Case& c : {Case{"falls, turns and slides", true}, Case{"turns and slides", false}}) {
    SCOPED_TRACE(c.name);
    Restart();
    // The piece names no trigger, and it is subscribed to the one beside it in the group. The
    // layer mask 512 lets the player through and keeps the Enemy probe out.
    engine::GameObject* root = Place(fmt::format(
        R"({{"name": "Group", "children": [
            {{"name": "Trigger", "components": [{}, {{"type": "CollisionEventTrigger", "CollisionLayers": 512}}]}},
            {{"name": "Piece", "position": [10, 6], "components": [
              {{"type": "Rigidbody2D"}}, {{"type": "BoxCollider2D", "size": [2, 0.5]}},
              {{"type": "CollisionTrigger", "RBEvent": {}, "targetPoint": [14, 6, 0], "duration_move": 1, "OnCollision": ["../Flag"]}}]}},
            {{"name": "Flag", "active": false}}]}})",
        kZone, c.fall ? "true" : "false"));
    auto* piece = Get<CollisionTrigger>(root, "Group/Piece");
    auto* body = piece ? piece->GetComponent<engine::Rigidbody2D>() : nullptr;
    auto* event = Get<CollisionEventTrigger>(root, "Group/Trigger");
    ASSERT_TRUE(piece && body && event);
    // The turn, the slide and the OnCollision event subscribe in both cases; RBEvent adds the fall
    // as a fourth.
    EXPECT_EQ(event->subscribers(), c.fall ? 4 : 3) << "the event, the fall, the turn and the slide";
    if (c.fall) {
      EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Static) << "held until the trigger fires";
    } else {
      // Without RBEvent the piece leaves its body alone. Left dynamic, it would drop before the
      // trigger fires and fail the height check below.
      body->SetBodyType(engine::RigidbodyType2D::Kinematic);  // held by the level instead
    }
    Run(1.0);
    EXPECT_NEAR(piece->transform().position().y, 6.0f, 1e-4f);
    Probe(engine::Layers::Enemy, {0.0f, 5.0f});
    Run(1.0);
    EXPECT_NEAR(piece->transform().position().x, 10.0f, 1e-4f) << "an AI rider is not on the trigger's layers";

    Probe(engine::Layers::Player, {0.0f, 5.0f});
    // The first sign of the slide marks the moment the trigger fired; the times below are counted
    // from here.
    ASSERT_TRUE(RunUntil([&] { return piece->transform().position().x > 10.01f; }, 1.0));
    EXPECT_TRUE(Child(root, "Group/Flag")->activeSelf()) << "OnCollision switched its object on";
    EXPECT_EQ(body->bodyType() == engine::RigidbodyType2D::Dynamic, c.fall);
    Run(1.4);
    // A falling piece is checked for height alone, since physics now has a hand in where it goes.
    // The held one can be checked for its exact turn and place.
    if (c.fall) {
      EXPECT_LT(piece->transform().position().y, 5.0f) << "it fell";
    } else {
      // The turn keeps the default ease (quick out): three quarters done half way through.
      EXPECT_NEAR(Z(piece->gameObject()), 135.0f * 0.75f, 4.0f);
      Run(1.5);
      EXPECT_NEAR(Z(piece->gameObject()), 135.0f, 0.5f);
      EXPECT_NEAR(glm::distance(piece->transform().localPosition(), glm::vec3(14, 6, 0)), 0.0f, 1e-3f);
    }
  }
}

TEST_F(MechanismTest, HideObjHidesItsObjectsWhenThePlayerArrivesOnly) {
  struct Case {
    int layer;
    bool hidden;
  };
  // The player's case shows that the zone and the hider work, which gives the Enemy case its
  // meaning: there the same probe must change nothing.
  for (const Case& c : {Case{engine::Layers::Enemy, false}, Case{engine::Layers::Player, true}}) {
    SCOPED_TRACE(c.layer);
    Restart();
    engine::GameObject* root = Place(fmt::format(
        R"({{"name": "Hider", "components": [{}, {{"type": "CollisionEventTrigger", "CollisionLayers": 768}},
            {{"type": "HideObj", "hideObjs": ["../Wall", "../Sign"]}}]}}, {{"name": "Wall"}}, {{"name": "Sign"}})",
        kZone));
    ASSERT_TRUE(Get<HideObj>(root, "Hider"));
    Probe(c.layer, {0.0f, 5.0f});
    Run(1.0);
    EXPECT_EQ(!Child(root, "Wall")->activeSelf(), c.hidden);
    EXPECT_EQ(!Child(root, "Sign")->activeSelf(), c.hidden);
  }
}

// --- The sun -------------------------------------------------------------------------------

TEST_F(MechanismTest, TheSunFollowsTheBikeOnlyPastTen) {
  struct Case {
    float bikeX;
    float sunX;
  };
  // Both following cases fit x = -1562 - speed × bike x: with 0.5, a bike at 20 gives -1572 and
  // one at 10 gives -1567. Ten itself already counts as following; at 5 the sun keeps its placed x
  // of 3.
  for (const Case& c : {Case{20.0f, -1572.0f}, Case{10.0f, -1567.0f}, Case{5.0f, 3.0f}}) {
    SCOPED_TRACE(c.bikeX);
    Restart();
    engine::GameObject* root = Place(
        R"({"name": "Marker"}, {"name": "Sun", "position": [3, 40, 90], "components": [{"type": "SunMove", "speed": 0.5, "bikeTR": "../Marker"}]})");
    Child(root, "Marker")->transform().SetPosition({c.bikeX, 0.0f, 0.0f});
    Run(0.1);
    // Height and depth must come through unchanged, so the whole vector is compared.
    EXPECT_EQ(Child(root, "Sun")->transform().localPosition(), glm::vec3(c.sunX, 40.0f, 90.0f));
  }
}

// --- The level build refuses pieces that could never move ------------------------------------

TEST_F(MechanismTest, TheLevelBuildRefusesPiecesThatCouldNeverMove) {
  struct Case {
    const char* doc;
    // Text the refusal must contain: the component and the field at fault, so a refusal for some
    // other reason does not pass.
    const char* line;
  };
  const Case cases[] = {
      {R"({"name": "Check", "components": [{"type": "RoadMoveCheck"}]})",
       "RoadMoveCheck field \"roadMove\": no RoadMove"},
      {R"({"name": "Shuttle", "components": [{"type": "MoveBetweenPoints", "duration": 1}]})",
       "MoveBetweenPoints field \"distance\": not set"},
      {R"({"name": "Axes", "components": [{"type": "AxeListController", "intervaltime": 1}]})",
       "AxeListController field \"axeMovelist\""},
      {R"({"name": "Half", "components": [{"type": "Semicircle"}]})", "Semicircle field \"selfRotate\""},
      {R"({"name": "Truck", "components": [{"type": "MoveToFinishTruck", "Xdistance": 50}]})",
       "MoveToFinishTruck field \"selfBoxCollider\""},
      {R"({"name": "Hider", "components": [{"type": "HideObj"}]})", "HideObj field \"trigger\""},
      {R"({"name": "Trig", "components": [{"type": "CollisionEventTrigger"}]})",
       "CollisionEventTrigger field \"CollisionLayers\""},
      {R"({"name": "G", "children": [{"name": "Piece", "components": [{"type": "CollisionTrigger"}]}]})",
       "CollisionTrigger field \"collisionEvent\""},
      {R"({"name": "Spawn", "components": [{"type": "SunSpawnPoint"}]})", "SunSpawnPoint field \"Sun\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    std::string error;
    // These documents must parse: what they lack is noticed by CheckSettings on the built objects.
    // The test after this one covers faults found in the parsing itself.
    auto templ = engine::ParseTemplateDocument("Prefabs/Test/Mechanisms", std::string("{\"children\": [") + c.doc + "]}",
                                               engine::ComponentRegistry::Global(), error);
    ASSERT_TRUE(templ) << error;
    engine::GameObject* root = engine::Instantiate(*templ);
    const level_objects::SettingReport report = level_objects::CheckSettings(*root, "Level_933.json");
    // Exactly one, so a single missing setting must not set off further refusals. If the count is
    // wrong, the full list is printed.
    ASSERT_EQ(report.refusals.size(), 1u) << fmt::format("{}", fmt::join(report.refusals, "\n"));
    EXPECT_NE(report.refusals[0].find(c.line), std::string::npos) << report.refusals[0];
    // With a start position of 0, rfind can match at the very beginning alone, so this tests that
    // the message starts with the file and the object.
    EXPECT_EQ(report.refusals[0].rfind("Level_933.json: object \"", 0), 0u) << "names the file and the object";
  }
}

// Unlike the missing settings above, a wrong type, a value out of range, an unknown ease or a path
// to no object stops the document from becoming a template, so there is nothing to instantiate.
TEST_F(MechanismTest, MistypedSettingsAreRefusedWhenTheDocumentIsRead) {
  const char* docs[] = {
      R"({"name": "S", "components": [{"type": "MoveBetweenPoints", "distance": [1, 0, 0], "duration": -1}]})",
      R"({"name": "S", "components": [{"type": "MoveBetweenPoints", "distance": "far"}]})",
      R"({"name": "R", "components": [{"type": "RoadMove", "ease": "Wobbly"}]})",
      R"({"name": "H", "components": [{"type": "HideObj", "hideObjs": ["../Nowhere"]}]})",
      R"({"name": "C", "components": [{"type": "CollisionTrigger", "rotateMode": 3}]})",
  };
  for (const char* doc : docs) {
    SCOPED_TRACE(doc);
    std::string error;
    auto templ = engine::ParseTemplateDocument("Prefabs/Test/Mechanisms", std::string("{\"children\": [") + doc + "]}",
                                               engine::ComponentRegistry::Global(), error);
    EXPECT_FALSE(templ);
    // A failed parse must also say why; a null template with an empty message would leave the
    // level's builder without a lead.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
