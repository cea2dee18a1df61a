/*
 * Checks the contact messages a collider's object and its body receive: enter, stay and exit, for
 * solids and for triggers. Tests put a ContactLog on the objects, step the world until a contact
 * begins, change something, then count the logged lines. What they hold to throughout is pairing:
 * one enter, one stay for each later step and one exit, whatever ends the contact, including
 * destruction, a callback or a scene load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;
using ::testing::ElementsAre;

namespace {

class PhysicsContactsTest : public PhysicsTest {
 protected:
  // Steps until the log has a line starting with `prefix`; false if it never comes.
  bool StepUntil(const ContactLog& log, const std::string& prefix, int maxSteps = 200) {
    // The log is looked at before each step, so a line already there costs no step and the world
    // stops right after the step that produced it. The check after the loop covers the last step.
    for (int i = 0; i < maxSteps; ++i) {
      if (log.CountPrefix(prefix) > 0) return true;
      Steps(1);
    }
    return log.CountPrefix(prefix) > 0;
  }
};

// Runs a callback from inside a contact message.
class OnEnter : public Component {
 public:
  std::function<void(GameObject& other)> fn;
  void OnCollisionEnter2D(const Collision2D& c) override {
    // Passes on the object that was hit, not the one this component sits on. An empty function is
    // skipped, so the component may be added before its callback is set.
    if (fn) fn(*c.gameObject);
  }
};

TEST_F(PhysicsContactsTest, EnterOnceThenStayOncePerStepThenExit) {
  auto* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  auto* ball = Ball({0.0f, 1.5f});
  auto* log = ball->AddComponent<ContactLog>();
  ASSERT_TRUE(StepUntil(*log, "CollisionEnter"));
  // The step that brings the enter brings no stay; those start with the next step, so the 100
  // steps below give exactly 100.
  EXPECT_THAT(log->lines, ElementsAre("CollisionEnter:Ground"));
  EXPECT_THAT(groundLog->lines, ElementsAre("CollisionEnter:Ball"));

  Steps(100);  // long enough for the ball to fall asleep: stays keep coming every step
  EXPECT_FALSE(ball->GetComponent<Rigidbody2D>()->IsAwake());
  EXPECT_EQ(log->Count("CollisionStay:Ground"), 100);
  rt.Tick(0.06);  // three steps in one frame: three stays
  EXPECT_EQ(log->Count("CollisionStay:Ground"), 103);
  EXPECT_EQ(groundLog->Count("CollisionStay:Ball"), 103);

  // Moving the ball by hand sends nothing yet; the exit comes with the next step.
  ball->transform().SetPosition({0.0f, 5.0f, 0.0f});
  Steps(1);
  EXPECT_EQ(log->Count("CollisionExit:Ground"), 1);
  EXPECT_EQ(groundLog->Count("CollisionExit:Ball"), 1);
  // Ten steps are 0.2 s, in which the ball falls only about 0.2 m from its new height, so no
  // second enter can come.
  Steps(10);
  EXPECT_EQ(log->Count("CollisionStay:Ground"), 103);
  EXPECT_EQ(log->Count("CollisionEnter:Ground"), 1);
}

TEST_F(PhysicsContactsTest, TriggersReportOverlapsAndLetBodiesThrough) {
  struct Case {
    bool trigger;
  };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.trigger);
    auto* zone = GameObject::Create("Zone");
    zone->transform().SetPosition({0.0f, 0.0f, 0.0f});
    zone->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {4.0f, 0.5f}, .isTrigger = c.trigger});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ball = Ball({0.0f, 2.0f}, 0.25f);
    auto* log = ball->AddComponent<ContactLog>();
    // 1.6 s of free fall is over 12 m, ample for the ball to enter the zone and leave it below.
    Steps(80);
    if (c.trigger) {
      EXPECT_LT(Pos2(ball).y, -2.0f);  // fell straight through
      EXPECT_EQ(log->Count("TriggerEnter:Zone"), 1);
      EXPECT_EQ(log->Count("TriggerExit:Zone"), 1);
      EXPECT_GT(log->Count("TriggerStay:Zone"), 0);
      EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1);
      EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1);
      EXPECT_EQ(log->CountPrefix("Collision"), 0);
    } else {
      // The zone's top is at 0.25, so a resting ball has its centre near 0.5.
      EXPECT_GT(Pos2(ball).y, 0.25f);  // landed on it
      EXPECT_EQ(log->Count("CollisionEnter:Zone"), 1);
      EXPECT_EQ(log->CountPrefix("Trigger"), 0);
    }
    DestroyImmediate(ball);
    DestroyImmediate(zone);
  }
}

TEST_F(PhysicsContactsTest, MessagesReachTheColliderObjectAndItsBodyObject) {
  Ground();
  auto* root = GameObject::Create("Bike");
  root->transform().SetPosition({0.0f, 1.0f, 0.0f});
  root->AddComponent<Rigidbody2D>();
  auto* rootLog = root->AddComponent<ContactLog>();
  auto* wheel = GameObject::Create("WheelShape", &root->transform());
  wheel->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
  // The only collider of the bike, on a child without a body. Its messages go to this child and
  // also to the root that holds the body.
  wheel->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.3f});
  auto* wheelLog = wheel->AddComponent<ContactLog>();
  auto* bystander = GameObject::Create("Bystander", &root->transform());
  auto* bystanderLog = bystander->AddComponent<ContactLog>();
  ASSERT_TRUE(StepUntil(*wheelLog, "CollisionEnter"));
  EXPECT_THAT(rootLog->lines, ElementsAre("CollisionEnter:Ground"));
  EXPECT_THAT(wheelLog->lines, ElementsAre("CollisionEnter:Ground"));
  // Being a child of the same body is not enough; without a collider in the contact it hears
  // nothing.
  EXPECT_TRUE(bystanderLog->lines.empty());
  // The root's message still names the child's collider as the one that touched.
  EXPECT_EQ(rootLog->collisions[0].otherCollider, wheel->GetComponent<CircleCollider2D>());
}

TEST_F(PhysicsContactsTest, EveryWayOfLeavingEndsTheContactWithOneExit) {
  struct Case {
    const char* name;
    std::function<void(GameObject& ball)> leave;
    bool ballHearsExit;  // the leaving side itself, when it is still around to listen
  };
  const Case cases[] = {
      {"disable collider", [](GameObject& b) { b.GetComponent<CircleCollider2D>()->SetEnabled(false); }, true},
      {"destroy collider now", [](GameObject& b) { DestroyImmediate(b.GetComponent<CircleCollider2D>()); }, true},
      {"destroy object now", [](GameObject& b) { DestroyImmediate(&b); }, false},
      {"deactivate object", [](GameObject& b) { b.SetActive(false); }, false},
      {"body not simulated", [](GameObject& b) { b.GetComponent<Rigidbody2D>()->SetSimulated(false); }, true},
      {"body switched off", [](GameObject& b) { b.GetComponent<Rigidbody2D>()->SetEnabled(false); }, true},
  };
  auto* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ground and its log are shared by all cases, so the counts below have to start from zero.
    groundLog->lines.clear();
    auto* ball = Ball({0.0f, 0.6f});
    // Turns false once the ball is destroyed, which the raw pointer cannot tell. The ball and its
    // log are touched further down only after asking it.
    const Ref<GameObject> alive(ball);
    auto* log = ball->AddComponent<ContactLog>();
    ASSERT_TRUE(StepUntil(*log, "CollisionEnter"));
    // These three steps are the three stays expected below; none may come after the exit.
    Steps(3);
    c.leave(*ball);
    // Delivered right away, not at the next step.
    EXPECT_EQ(groundLog->Count("CollisionExit:Ball"), 1);
    // Further steps must not send the exit again or bring the ball back into contact.
    Steps(5);
    EXPECT_EQ(groundLog->Count("CollisionEnter:Ball"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit:Ball"), 1);
    EXPECT_EQ(groundLog->Count("CollisionStay:Ball"), 3);
    if (alive && c.ballHearsExit) {
      EXPECT_EQ(log->Count("CollisionExit:Ground"), 1);
    }
    if (alive) DestroyImmediate(ball);
  }
}

TEST_F(PhysicsContactsTest, DestroyingTheObjectAtEndOfFrameStillPairsTheMessages) {
  auto* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  auto* ball = Ball({0.0f, 0.6f});
  auto* log = ball->AddComponent<ContactLog>();
  ASSERT_TRUE(StepUntil(*log, "CollisionEnter"));
  // Carried out at the end of the frame, so the object is still there when the next step begins.
  Destroy(ball);
  Steps(3);
  EXPECT_EQ(groundLog->Count("CollisionEnter:Ball"), 1);
  EXPECT_EQ(groundLog->Count("CollisionExit:Ball"), 1);
}

TEST_F(PhysicsContactsTest, ACallbackMayDestroyTheOtherObject) {
  struct Case {
    const char* name;
    bool immediate;
  };
  for (Case c : {Case{"Destroy", false}, Case{"DestroyImmediate", true}}) {
    SCOPED_TRACE(c.name);
    Ground();
    auto* crate = Crate({0.0f, 0.5f}, {1.0f, 1.0f}, {}, "Crate");
    const Ref<GameObject> crateAlive(crate);
    auto* crateLog = crate->AddComponent<ContactLog>();
    Steps(30);  // settled on the ground
    auto* ball = Ball({0.0f, 3.0f}, 0.25f);
    auto* log = ball->AddComponent<ContactLog>();
    auto* hook = ball->AddComponent<OnEnter>();
    // Copied by value into the callback, which is stored in a component and runs later, during the
    // steps.
    const bool immediate = c.immediate;
    hook->fn = [immediate](GameObject& other) {
      // The ball goes on to hit the ground, which must not be destroyed.
      if (other.name != "Crate") return;
      if (immediate) {
        DestroyImmediate(&other);
      } else {
        Destroy(&other);
      }
    };
    crateLog->lines.clear();
    ASSERT_TRUE(StepUntil(*log, "CollisionEnter:Crate"));
    Steps(60);
    EXPECT_FALSE(crateAlive);
    EXPECT_EQ(log->Count("CollisionEnter:Crate"), 1);
    // The crate goes away inside its own enter message, and the ball still has to get the matching
    // exit, once.
    EXPECT_EQ(log->Count("CollisionExit:Crate"), 1);
    EXPECT_EQ(log->Count("CollisionEnter:Ground"), 1);  // fell on through to the ground
    // Resting on the ground puts the centre near 0.25; on top of the crate it would be near 1.25.
    EXPECT_LT(Pos2(ball).y, 0.5f);
    ClearScene();
  }
}

TEST_F(PhysicsContactsTest, CallbacksMayCreateMoveAndDisableThings) {
  Ground();
  auto* ball = Ball({0.0f, 1.0f}, 0.25f);
  auto* log = ball->AddComponent<ContactLog>();
  auto* hook = ball->AddComponent<OnEnter>();
  GameObject* spawned = nullptr;
  hook->fn = [&](GameObject& other) {
    // Acts on the first contact only, so later ones cannot spawn another crate or move things
    // again.
    if (spawned) return;
    spawned = Crate({5.0f, 1.0f}, {1.0f, 1.0f}, {}, "Spawned");
    other.transform().SetPosition({0.0f, -10.0f, 0.0f});  // yank the ground away
    // Disabling ends the contact that is being reported, while its callback is still running.
    // Enabling again puts the collider back into the world at its new place.
    other.GetComponent<BoxCollider2D>()->SetEnabled(false);
    other.GetComponent<BoxCollider2D>()->SetEnabled(true);
  };
  ASSERT_TRUE(StepUntil(*log, "CollisionEnter"));
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(log->Count("CollisionExit:Ground"), 1);  // the disable ended the contact at once
  Steps(30);
  EXPECT_LT(Pos2(ball).y, 0.0f);     // the ground moved away under it
  EXPECT_LT(Pos2(spawned).y, 1.0f);  // the new crate simulates
}

TEST_F(PhysicsContactsTest, SwitchingBodyTypeOrAddingABodyKeepsTheContactGoing) {
  struct Case {
    const char* name;
    bool addBody;  // else: a static Rigidbody2D switched to dynamic
  };
  for (Case c : {Case{"switch static to dynamic", false}, Case{"add a body", true}}) {
    SCOPED_TRACE(c.name);
    // Far enough below that the plank does not land within the 20 steps: 0.4 s of falling is about
    // 0.8 m.
    Ground(-3.0f);
    auto* plank = GameObject::Create("Plank");
    plank->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Rigidbody2D* rb = nullptr;
    // In the other case the collider starts with no rigid body at all and gets one only while the
    // ball is lying on it.
    if (!c.addBody) {
      Rigidbody2DDef def;
      def.bodyType = RigidbodyType2D::Static;
      rb = plank->AddComponent<Rigidbody2D>(def);
    }
    plank->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {4.0f, 0.2f}});
    auto* ball = Ball({0.0f, 0.4f}, 0.25f);
    auto* log = ball->AddComponent<ContactLog>();
    ASSERT_TRUE(StepUntil(*log, "CollisionEnter:Plank"));
    Steps(30);
    // The number of stays so far depends on when the ball landed, so the later check counts from
    // here.
    const int staysBefore = log->Count("CollisionStay:Plank");
    if (c.addBody) {
      plank->AddComponent<Rigidbody2D>();
    } else {
      rb->SetBodyType(RigidbodyType2D::Dynamic);
    }
    Steps(20);  // plank and ball fall together
    EXPECT_LT(Pos2(plank).y, -0.5f);
    // Changing the body under a collider must not look like leaving and touching again, so there
    // is no exit and no second enter.
    EXPECT_EQ(log->Count("CollisionEnter:Plank"), 1);
    EXPECT_EQ(log->Count("CollisionExit:Plank"), 0);
    // One stay for each of the 20 steps, the first one after the change included.
    EXPECT_EQ(log->Count("CollisionStay:Plank"), staysBefore + 20);
    ClearScene();
  }
}

TEST_F(PhysicsContactsTest, LoadingASceneTearsDownLiveContactsAndJoints) {
  int built = 0;
  rt.RegisterScene("Race", [&](Scene&) {
    ++built;
    Ground();
    auto* a = Ball({0.0f, 0.6f}, 0.5f, {}, "A");
    a->AddComponent<ContactLog>();
    auto* b = Ball({0.5f, 2.0f}, 0.5f, {}, "B");
    // Ties B to A, so that unloading the scene has to take down a joint as well as touching
    // bodies.
    HingeJoint2DDef def;
    def.connectedBody = a->GetComponent<Rigidbody2D>();
    b->AddComponent<HingeJoint2D>(def);
    b->AddComponent<ContactLog>();
  });
  rt.LoadScene("Race");
  // The load happens at the end of the first of these frames, and the rest simulate the new scene.
  Steps(30);
  auto* log = GameObject::Find("A")->GetComponent<ContactLog>();
  EXPECT_GT(log->Count("CollisionStay:Ground"), 0);
  rt.ReloadActiveScene();
  Steps(30);
  EXPECT_EQ(built, 2);
  rt.LoadScene("Race");  // and once more while everything touches
  Steps(1);              // the load happens at the end of this frame
  EXPECT_EQ(built, 3);
  // Looked up again because the earlier log went with its scene. The new one starts empty, so its
  // single enter belongs to the new ball.
  auto* fresh = GameObject::Find("A")->GetComponent<ContactLog>();
  ASSERT_TRUE(StepUntil(*fresh, "CollisionEnter"));
  EXPECT_EQ(fresh->Count("CollisionEnter:Ground"), 1);
  int balls = 0;
  // The comparison adds 1 for each collider that is not the ground. Bodies left over from the
  // earlier loads would push the sum above 2.
  for (auto* c : Physics2D::OverlapCircleAll({0, 1}, 3.0f)) balls += c->gameObject().name != "Ground";
  EXPECT_EQ(balls, 2);  // the old scene's bodies are gone from the world
}

TEST_F(PhysicsContactsTest, CollisionDescribesTheIncomingObjectAndTheImpact) {
  auto* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactLog>();
  auto* ball = Ball({0.0f, 1.5f}, 0.5f);
  auto* log = ball->AddComponent<ContactLog>();
  ASSERT_TRUE(StepUntil(*log, "CollisionEnter"));
  // A reference into the log's own list, so no further step may run while it is in use.
  const Collision2D& seenByBall = log->collisions.at(0);
  EXPECT_EQ(seenByBall.gameObject, ground);
  EXPECT_EQ(seenByBall.transform, &ground->transform());
  EXPECT_EQ(seenByBall.collider, ground->GetComponent<BoxCollider2D>());
  // Seen from the receiver, the plain names mean the object it hit and the names with "other" mean
  // its own side.
  EXPECT_EQ(seenByBall.otherCollider, ball->GetComponent<CircleCollider2D>());
  EXPECT_EQ(seenByBall.rigidbody, nullptr);  // the ground is static
  EXPECT_EQ(seenByBall.otherRigidbody, ball->GetComponent<Rigidbody2D>());
  ASSERT_GE(seenByBall.contactCount(), 1);
  EXPECT_NEAR(seenByBall.GetContact(0).normal.x, 0.0f, 1e-4f);
  EXPECT_NEAR(seenByBall.GetContact(0).normal.y, 1.0f, 1e-4f);  // from the ground towards the ball
  EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.0f, 0.05f);
  // Dropped from 1 m: about 4.4 m/s when it hits, taken before the bounce was solved.
  EXPECT_NEAR(seenByBall.relativeVelocity.y, 4.4f, 0.3f);

  const Collision2D& seenByGround = groundLog->collisions.at(0);
  EXPECT_EQ(seenByGround.gameObject, ball);
  // The normal points towards whoever receives the message, so the ground sees it reversed.
  EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(seenByGround.relativeVelocity.y, -4.4f, 0.3f);

  ScopedLogCapture cap;
  (void)seenByBall.GetContact(7);
  // An index past the last contact point is logged under the method's name.
  EXPECT_TRUE(cap->Contains("GetContact"));
}

TEST_F(PhysicsContactsTest, TouchingQueriesCoverSolidsAndTriggers) {
  auto* ground = Ground(0.0f, 200.0f, Layers::Ground);
  auto* water = GameObject::Create("Water");
  water->SetLayer(Layers::Water);
  // Reaches from y = -2 to 2, so the ball resting on the ground is inside it as well and touches
  // both at once.
  water->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {2.0f, 4.0f}, .isTrigger = true});
  auto* ball = Ball({0.0f, 0.6f});
  auto* circle = ball->GetComponent<CircleCollider2D>();
  Steps(20);
  EXPECT_TRUE(circle->IsTouching(*ground->GetComponent<BoxCollider2D>()));
  EXPECT_TRUE(circle->IsTouching(*water->GetComponent<BoxCollider2D>()));
  EXPECT_TRUE(circle->IsTouchingLayers(LayerMask::GetMask({"Ground"})));
  EXPECT_TRUE(circle->IsTouchingLayers(LayerMask::GetMask({"Water"})));
  EXPECT_FALSE(circle->IsTouchingLayers(LayerMask::GetMask({"UI", "Player"})));
  EXPECT_EQ(circle->GetContacts().size(), 2u);
  // The argument limits how many are returned, even though two are touching.
  EXPECT_EQ(circle->GetContacts(1).size(), 1u);
  const auto points = circle->GetContactPoints();
  ASSERT_EQ(points.size(), 1u);  // triggers have no points
  EXPECT_NEAR(points[0].normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(points[0].collider, ground->GetComponent<BoxCollider2D>());

  ball->transform().SetPosition({10.0f, 5.0f, 0.0f});
  // At x = 10 the ball is beside the water, which ends at x = 1, and well above the ground, so
  // both contacts end.
  Steps(1);
  // Without a mask every layer counts, so this means touching nothing at all.
  EXPECT_FALSE(circle->IsTouchingLayers());
  EXPECT_TRUE(circle->GetContacts().empty());
}

}  // namespace
