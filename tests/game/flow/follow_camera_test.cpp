// The follow camera of the "Game" scene and the zones that reframe it.
#include "game/camera/camera2d_new.h"
#include "game/camera/change_camera_trigger.h"
#include "game/settings/player_settings.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::GameObject;
using engine::RigidbodyInterpolation2D;

constexpr double kFrame = 1.0 / 60.0;

class FollowCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old runtime must be gone before the new one is built; assigning make_unique alone would
    // have both alive for a moment. Tests also call SetUp inside their loops to give each case a
    // fresh world.
    rt.reset();
    rt = std::make_unique<engine::Runtime>();
  }
  void TearDown() override {
    rt.reset();
    // The settings do not belong to the runtime, so a screen shake turned off by one test would
    // carry over to the next.
    settings::ResetForTests();
  }

  // "Main Camera" with its editor zoom set before it wakes, moving itself.
  Camera2DNew* MakeCamera(float zoom = 0.0f, float offsetY = 0.0f) {
    // While the scope is open the new component does not wake, so the fields set after
    // AddComponent are in place when it reads them.
    engine::Runtime::ConstructionScope scope(*rt);
    camGo = GameObject::Create("Main Camera");
    // Far from every framing used here, so a camera that was not moved can be told by still
    // standing at 100.
    camGo->transform().SetPosition({100.0f, 100.0f, 100.0f});
    cam = camGo->AddComponent<Camera2DNew>();
    cam->cameraToMove = camGo;
    cam->ZoomFactor = zoom;
    cam->OffsetY = offsetY;
    return cam;
  }

  // A weightless body at `at`, interpolating or not.
  engine::Rigidbody2D* MakeBody(glm::vec3 at, RigidbodyInterpolation2D mode) {
    GameObject* go = GameObject::Create("Torso");
    go->transform().SetPosition(at);
    engine::Rigidbody2DDef def;
    // Without gravity the body stays where it was put, and the expected camera positions are plain
    // sums.
    def.gravityScale = 0.0f;
    def.interpolation = mode;
    return go->AddComponent<engine::Rigidbody2D>(def);
  }

  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) rt->Tick(dt);
  }
  glm::vec3 CamPos() const { return camGo->transform().position(); }

  std::unique_ptr<engine::Runtime> rt;
  GameObject* camGo = nullptr;
  Camera2DNew* cam = nullptr;
};

TEST_F(FollowCameraTest, FollowsOnlyABodyThatInterpolates) {
  struct Case {
    const char* what;
    bool withBody;
    RigidbodyInterpolation2D mode;
    bool withRig;
    bool follows;
  };
  const Case cases[] = {
      {"interpolating body", true, RigidbodyInterpolation2D::Interpolate, true, true},
      {"body without interpolation", true, RigidbodyInterpolation2D::None, true, false},
      {"no body", false, RigidbodyInterpolation2D::Interpolate, true, false},
      {"no rig", true, RigidbodyInterpolation2D::Interpolate, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    MakeCamera(0.0f, 2.5f);
    if (c.withBody) cam->SetObjectToTrack(MakeBody({3.0f, 4.0f, 0.5f}, c.mode));
    if (!c.withRig) cam->SetCameraToMove(nullptr);
    // 150 frames at 1/60 s are 2.5 s.
    Frames(150);  // the opening glide (2 s) is over: zoom 0, offset -4
    if (c.follows) {
      const glm::vec3 p = CamPos();
      // Body plus offset on each axis: x 3 - 4 = -1, y 4 + 2.5 = 6.5, z 0.5 - 8 = -7.5, where -8
      // is the depth at zoom 0.
      EXPECT_NEAR(p.x, 3.0f - 4.0f, 1e-4f) << c.what;
      EXPECT_NEAR(p.y, 4.0f + 2.5f, 1e-4f) << c.what;
      EXPECT_NEAR(p.z, -8.0f + 0.5f, 1e-4f) << c.what;
    } else {
      EXPECT_EQ(CamPos(), glm::vec3(100.0f)) << c.what;
    }
    // The glide runs whether or not anything is followed.
    EXPECT_FLOAT_EQ(cam->Offset.x, -4.0f) << c.what;
  }
}

TEST_F(FollowCameraTest, AShakeJoltsTheFollowedViewAndDiesAwayUnlessThePlayerTurnedItOff) {
  for (const bool shakeOn : {true, false}) {
    SetUp();
    settings::Current().screenShake = shakeOn;
    MakeCamera();
    cam->SetObjectToTrack(MakeBody({3.0f, 4.0f, 0.5f}, RigidbodyInterpolation2D::Interpolate));
    Frames(150);
    const glm::vec3 framed = CamPos();
    cam->Shake(0.35f, 0.45f);
    float largest = 0.0f;
    // 20 frames are 0.33 s, still inside the shake's 0.45 s.
    for (int i = 0; i < 20; ++i) {
      Frames(1);
      const glm::vec3 off = CamPos() - framed;
      EXPECT_NEAR(off.x, cam->ShakeOffset().x, 1e-5f);
      EXPECT_NEAR(off.y, cam->ShakeOffset().y, 1e-5f);
      EXPECT_FLOAT_EQ(off.z, 0.0f) << "a shake never changes the depth";
      largest = std::max(largest, glm::length(glm::vec2(off)));
    }
    if (shakeOn) {
      EXPECT_GT(largest, 0.1f);
      // The strength bounds each axis on its own, so the diagonal can reach 0.35 × √2, about
      // 0.495; 1.42 is √2 rounded up.
      EXPECT_LE(largest, 0.35f * 1.42f);
    } else {
      EXPECT_EQ(largest, 0.0f) << "screen shake off: no jolt at all";
    }
    Frames(15);  // past 0.45 s
    // Compared exactly: the shake is laid over the framing and must not add up in the camera's
    // position.
    EXPECT_EQ(CamPos(), framed) << "the view settles back on its framing";
    EXPECT_EQ(cam->ShakeOffset(), glm::vec2(0.0f));
  }
}

TEST_F(FollowCameraTest, OpeningGlideRunsFromTheEditorZoomAndDepthFollowsZoom) {
  MakeCamera(2.0f, 1.0f);
  cam->Offset.z = -15.0f;
  cam->SetObjectToTrack(MakeBody({0.0f, 0.0f, 0.0f}, RigidbodyInterpolation2D::Interpolate));
  // The glide takes its start from the zoom set before waking, then runs to 0.
  EXPECT_FLOAT_EQ(cam->startValue, 2.0f);
  Frames(60);  // half of the default 2 s
  EXPECT_NEAR(cam->ZoomFactor, 1.0f, 1e-3f);
  EXPECT_NEAR(cam->Offset.x, -2.0f, 1e-3f);
  // Each unit of zoom moves the camera 3 back from its base depth: at zoom 1 that is -15 - 3 =
  // -18, and at zoom 0 it is -15 again.
  EXPECT_NEAR(CamPos().z, -15.0f - 1.0f * 3.0f, 1e-3f);
  Frames(90);
  EXPECT_FLOAT_EQ(cam->ZoomFactor, 0.0f);
  EXPECT_FLOAT_EQ(cam->Offset.x, -4.0f);
  EXPECT_FLOAT_EQ(CamPos().z, -15.0f);
}

TEST_F(FollowCameraTest, ChangeCameraGlidesFromTheCurrentOffsetToTheShiftedParameter) {
  MakeCamera(0.0f);
  Frames(150);
  ASSERT_FLOAT_EQ(cam->Offset.x, -4.0f);
  // The death framing: zoom back to 0 with offset parameter 2 over 2 s.
  cam->ChangeCamera(0.0f, 2.0f, 2.0f);
  // The glide starts from the offset reached so far, not from the opening one, so the view does
  // not jump.
  EXPECT_FLOAT_EQ(cam->OffsetXStarValue, -4.0f);
  Frames(60);
  EXPECT_NEAR(cam->Offset.x, -3.0f, 1e-3f);  // halfway from -4 to 2 - 4
  Frames(90);
  EXPECT_FLOAT_EQ(cam->Offset.x, -2.0f);
}

TEST_F(FollowCameraTest, ResetAfterAFinishedGlideAppliesAtOnce) {
  MakeCamera(3.0f, 1.0f);
  cam->SetObjectToTrack(MakeBody({10.0f, 0.0f, 0.0f}, RigidbodyInterpolation2D::Interpolate));
  // The arguments are zoom, duration and offset parameter. The glide lasts 1 s and 120 frames are
  // 2 s, so it is well over before the reset.
  cam->ChangeCamera(2.0f, 1.0f, 1.0f);
  Frames(120);
  ASSERT_FLOAT_EQ(cam->ZoomFactor, 2.0f);
  cam->Reset();
  // One frame is enough because the elapsed time already lies past the glide's end. The offset
  // parameter becomes 0.5, hence 0.5 - 4 = -3.5.
  Frames(1);
  EXPECT_FLOAT_EQ(cam->ZoomFactor, 0.0f);
  EXPECT_FLOAT_EQ(cam->Offset.x, -3.5f);
  EXPECT_NEAR(CamPos().x, 10.0f - 3.5f, 1e-4f);
  EXPECT_NEAR(CamPos().z, -8.0f, 1e-4f);
}

TEST_F(FollowCameraTest, ZeroLengthGlideIsACutEvenWithTimeStopped) {
  MakeCamera(0.0f);
  // With time stopped a glide makes no progress, so a duration of 0 has to take the end values
  // directly: zoom 3 and offset 1 - 4 = -3.
  rt->time().timeScale = 0.0f;
  cam->ChangeCamera(3.0f, 0.0f, 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(cam->ZoomFactor, 3.0f);
  EXPECT_FLOAT_EQ(cam->Offset.x, -3.0f);
}

TEST_F(FollowCameraTest, FinishSlowMotionLastsFourRealSecondsThenHoldsFullSpeed) {
  MakeCamera();
  Frames(30);
  const double t0 = rt->time().realtimeSinceStartup;
  // The argument divides the speed of time: 4 gives a scale of 1/4.
  cam->ChangeTimeScale(4.0f);
  cam->SetFinish();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
  EXPECT_TRUE(cam->isFinsihed);
  EXPECT_FLOAT_EQ(cam->SlowMotionDuration(), 4.0f);
  // Real time, not game time: 239 frames of 1/60 s are still inside the four seconds.
  Frames(239);
  EXPECT_LT(rt->time().realtimeSinceStartup - t0, 4.0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
  // 239 frames are 3.98 s and 241 are 4.02 s, one check on either side of the limit. Measured in
  // game time, the slow motion would last four times as long.
  Frames(2);
  EXPECT_GT(rt->time().realtimeSinceStartup - t0, 4.0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // The results panel stops time before it loads the next level; the camera restarts it.
  engine::Time::SetTimeScale(0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FollowCameraTest, ChangeTimeScaleRefusesScalesThatStopOrRunAway) {
  MakeCamera();
  engine::CaptureSink* log = nullptr;
  auto sink = std::make_shared<engine::CaptureSink>();
  log = sink.get();
  engine::Log::AddSink(sink);
  // The scale is 1 divided by the argument, so 0 has no result and a negative one would give a
  // negative scale. Each refusal leaves the scale alone and logs one line.
  for (float bad : {0.0f, -2.0f}) {
    cam->ChangeTimeScale(bad);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << bad;
  }
  EXPECT_EQ(log->Count("Camera2DNew.ChangeTimeScale"), 2);
  engine::Log::RemoveSink(sink);
  cam->ChangeTimeScale(2.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(FollowCameraTest, CheerTiltStopsAtEightyPercentOfItsTurn) {
  MakeCamera(0.0f, 1.0f);
  Frames(150);
  cam->SetCameraToRotate();
  EXPECT_FLOAT_EQ(cam->targetY, 4.0f);
  // The full pitch is 30 degrees over 1 s, so 15 is reached here; the turn then ends at 24 instead
  // of going on to 30.
  Frames(30);  // 0.5 s: half-way through the pitch
  EXPECT_NEAR(camGo->transform().eulerAngles().x, 15.0f, 0.3f);
  Frames(60);
  const glm::vec3 tilted = camGo->transform().eulerAngles();
  EXPECT_NEAR(tilted.x, 24.0f, 0.3f);           // 0.8 × 30
  // Euler angles are read back in the range 0 to 360, so -2.4 shows as 357.6.
  EXPECT_NEAR(tilted.y, 360.0f - 2.4f, 0.3f);   // 0.8 × -3
  Frames(120);
  EXPECT_EQ(camGo->transform().eulerAngles(), tilted) << "the tilt has stopped";
  // Its glide and the raised camera: zoom 1 with offset 2 over 1 s, height eased to 4.
  EXPECT_FLOAT_EQ(cam->ZoomFactor, 1.0f);
  EXPECT_FLOAT_EQ(cam->Offset.x, -2.0f);
  EXPECT_NEAR(cam->OffsetY, 4.0f, 0.01f);
}

TEST_F(FollowCameraTest, NlerpTakesTheShortWayAndClamps) {
  const glm::quat a = engine::QuatFromEuler({0, 10, 0});
  const glm::quat b = engine::QuatFromEuler({0, 50, 0});
  // -b is the same rotation as b with its sign turned, so the blend must still meet halfway
  // between 10 and 50 degrees. Factors of 2 and -1 stop at the ends.
  EXPECT_NEAR(engine::EulerFromQuat(NlerpRotation(a, -b, 0.5f)).y, 30.0f, 0.5f);
  EXPECT_NEAR(engine::EulerFromQuat(NlerpRotation(a, b, 2.0f)).y, 50.0f, 1e-3f);
  EXPECT_NEAR(engine::EulerFromQuat(NlerpRotation(a, b, -1.0f)).y, 10.0f, 1e-3f);
}

// A zone on the track and the player's bike (two colliders on the player layer) riding
// through it at 10 m/s.
class CameraTriggerTest : public FollowCameraTest {
 protected:
  ChangeCameraTrigger* MakeZone(float endValue, float rotation) {
    GameObject* go = GameObject::Create("CameraZone");
    go->transform().SetPosition({5.0f, 0.0f, 0.0f});
    // One unit wide around x = 5, so the zone reaches from 4.5 to 5.5.
    go->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = {1.0f, 6.0f}, .isTrigger = true});
    auto* zone = go->AddComponent<ChangeCameraTrigger>();
    zone->endValue = endValue;
    zone->durationTime = 1.0f;
    zone->offsetX = 3.0f;
    zone->rotationX = rotation;
    return zone;
  }
  GameObject* MakeRider(int layer, float startX) {
    GameObject* bike = GameObject::Create("Bike");
    bike->SetLayer(layer);
    bike->transform().SetPosition({startX, 0.0f, 0.0f});
    engine::Rigidbody2DDef def;
    def.gravityScale = 0.0f;
    def.velocity = {10.0f, 0.0f};
    bike->AddComponent<engine::Rigidbody2D>(def);
    // The colliders sit 1.6 apart and enter the zone one after the other, so a single pass
    // triggers it twice.
    bike->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 0.3f, .offset = {-0.8f, 0}});
    bike->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 0.3f, .offset = {0.8f, 0}});
    return bike;
  }
  float Yaw() const { return camGo->transform().eulerAngles().y; }
};

TEST_F(CameraTriggerTest, PlayerCollidersTurnTheCameraAndStartAGlideUnlessEndValueIsNegative) {
  struct Case {
    float endValue;
    bool glides;
  };
  for (const Case c : {Case{1.5f, true}, Case{-1.0f, false}}) {
    SetUp();
    MakeCamera(0.0f);
    MakeZone(c.endValue, 5.0f);
    Frames(150);  // the opening glide is over
    MakeRider(engine::Layers::Player, 0.0f);
    // At 10 m/s the bike covers 10 units in this second; its rear edge leaves the zone when its
    // centre passes 6.6.
    Frames(60);  // through the zone and out
    // Each of the two colliders turns it once.
    EXPECT_NEAR(Yaw(), 10.0f, 1e-3f) << c.endValue;
    if (c.glides) {
      EXPECT_FLOAT_EQ(cam->endValue, 1.5f);
      EXPECT_FLOAT_EQ(cam->durationTime, 1.0f);
      EXPECT_FLOAT_EQ(cam->OffsetXEndValue, 3.0f);
    } else {
      // Still the opening glide's values: a negative endValue turns the camera but starts no new
      // glide.
      EXPECT_FLOAT_EQ(cam->endValue, 0.0f);
      EXPECT_FLOAT_EQ(cam->durationTime, 2.0f);
      EXPECT_FLOAT_EQ(cam->Offset.x, -4.0f) << "the framing stays";
    }
  }
}

TEST_F(CameraTriggerTest, OnlyThePlayerLayerCountsAndEveryPassTurnsAgain) {
  MakeCamera(0.0f);
  MakeZone(-1.0f, 5.0f);
  Frames(2);
  MakeRider(engine::Layers::Enemy, 0.0f);
  Frames(60);
  EXPECT_NEAR(Yaw(), 0.0f, 1e-3f) << "an AI rider does not move the player's camera";
  GameObject* bike = MakeRider(engine::Layers::Player, 0.0f);
  Frames(60);
  EXPECT_NEAR(Yaw(), 10.0f, 1e-3f);
  // Back through it the other way: the zone turns the camera on every pass.
  bike->GetComponent<engine::Rigidbody2D>()->SetVelocity({-10.0f, 0.0f});
  // 1.5 s back from about x = 10 ends near -5, past the zone again. The turn has the same sign in
  // both directions, so 10 becomes 20 and does not return to 0.
  Frames(90);
  EXPECT_NEAR(Yaw(), 20.0f, 1e-3f);
}

}  // namespace
