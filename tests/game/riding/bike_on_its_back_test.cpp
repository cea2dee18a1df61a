#include "tests/game/riding/bike_fixture.h"

// A bike lying on its back is no longer riding: nothing of the bike's own may push it
// along the ground once nobody rides it.
class BikeOnItsBackTest : public BikeTest {
 protected:
  // The bike dropped onto the rig's flat strip turned `angle` degrees (nose up) and left to
  // come to rest there.
  void LayOnItsBack(float angle) {
    Rig();
    {
      engine::Runtime::ConstructionScope scope(*rt);
      Rider(0.0f, 2.6f);
      root->transform().SetEulerAngles({0.0f, 0.0f, angle});
    }
    Run(1.5);
  }
  void Slide(float speed) {
    for (engine::Rigidbody2D* body : {bike->BikeBody.Get(), bike->FrontWheelBody.Get(), bike->BackWheelBody.Get()}) {
      body->SetVelocity({speed, 0.0f});
    }
  }
};

TEST_F(BikeOnItsBackTest, ARiderlessBikeSlidingOnItsBackSlowsDown) {
  LayOnItsBack(140.0f);
  ASSERT_GT(std::fabs(Angle()), 100.0f);
  Hud(false);
  Slide(15.0f);
  Frames(2);
  const float start = bike->Velocity();
  float fastest = start;
  for (int i = 0; i < 3 * 60; ++i) {
    Frames(1);
    fastest = std::max(fastest, bike->Velocity());
  }
  EXPECT_LE(fastest, start + 0.5f);
  EXPECT_LT(bike->Velocity(), start * 0.5f);
}
