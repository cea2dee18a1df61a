/*
 * Measures the cost of a race step twice over one set of shared data. The height function, the
 * obstacle and gate lists, the part and hinge tables and the rig layout feed two builders, one
 * making engine objects and one making Box2D bodies. Each benchmark builds its race inside the
 * loop with the clock paused, steps it, and rebuilds it after a fixed number of steps. The two
 * builders must be kept in step: a mass, friction, layer or joint setting changed in one has to
 * change in the other, or the timings no longer describe the same race.
 */
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/physics.h"

// One physics step of a race: five bikes (frame, two motor-driven wheels, a six-part rider
// hinged together and to the frame) riding a 2 km chain terrain with 50 static obstacles
// and 20 trigger gates. BM_RaceStep runs it through the engine (a full frame holding one
// physics step, with transform sync and contact messages); BM_RawBox2DRaceStep builds the
// same world straight on Box2D and only steps it. Their ratio is the physics layer's cost.

namespace {

using glm::vec2;

constexpr int kRigs = 5;
constexpr float kCourseEnd = 2000.0f;  // metres of terrain
constexpr float kRiderScale = 1.5f;
// Layer numbers also serve as bit positions in a 16-bit category in LayerFilter, so they must stay
// within 0 to 15.
constexpr int kPlayerLayer = 9;
constexpr int kEnemyLayer = 8;
constexpr int kGroundLayer = 14;

// Three sine waves added: long hills about 203 m apart, shorter ones about 37 m apart and small
// bumps about 4.8 m apart. The amplitudes sum to 1.95, so the ground stays within 1.95 m of zero.
float Height(float x) { return 1.5f * std::sin(x * 0.031f) + 0.4f * std::sin(x * 0.17f) + 0.05f * std::sin(x * 1.3f); }
// Angle in radians, from the height difference across 0.1 m centred on x.
float Slope(float x) { return std::atan((Height(x + 0.05f) - Height(x - 0.05f)) / 0.1f); }

std::vector<vec2> TerrainPoints() {
  std::vector<vec2> pts;
  // One point per metre. Whole-number steps are exact in a float, so the loop reaches 2030 and
  // gives 2061 points. The 30 m margins put ground behind the start and past the course end.
  for (float x = -30.0f; x <= kCourseEnd + 30.0f; x += 1.0f) pts.push_back({x, Height(x)});
  return pts;
}

struct Block {
  vec2 center;
  vec2 size;
  float angle;  // radians
};

std::vector<Block> Obstacles() {
  std::vector<Block> out;
  for (int i = 0; i < 50; ++i) {
    // The last obstacle is at 45 + 39 * 49 = 1956 m, still inside the course. The first, at 45 m,
    // lies ahead of every bike's starting place.
    const float x = 45.0f + 39.0f * i;
    out.push_back({{x, Height(x) + 0.08f}, {0.9f, 0.22f}, Slope(x)});
  }
  return out;
}

std::vector<Block> Gates() {
  std::vector<Block> out;
  for (int i = 0; i < 20; ++i) {
    const float x = 70.0f + 97.0f * i;
    // A gate is 5 m tall and centred 2.5 m above the ground, so its lower edge meets the terrain
    // height at x and bikes have to pass through it. The last one is at 70 + 97 * 19 = 1913 m.
    out.push_back({{x, Height(x) + 2.5f}, {1.0f, 5.0f}, 0.0f});
  }
  return out;
}

// The rider, in the rider's own (unscaled) space; the rider object sits at scale 1.5.
struct Part {
  const char* name;
  vec2 center;
  vec2 size;  // a box, or a circle of radius size.x when round
  bool round;
  float mass;
};
constexpr Part kParts[6] = {
    {"Torso", {0.0f, 0.36f}, {0.2f, 0.4f}, false, 8.0f},
    {"Head", {0.0f, 0.68f}, {0.1f, 0.1f}, true, 2.0f},
    {"UpperArm", {0.15f, 0.48f}, {0.26f, 0.07f}, false, 1.5f},
    {"LowerArm", {0.38f, 0.44f}, {0.22f, 0.06f}, false, 1.0f},
    {"UpperLeg", {0.13f, 0.15f}, {0.28f, 0.09f}, false, 3.0f},
    {"LowerLeg", {0.27f, -0.02f}, {0.08f, 0.28f}, false, 2.0f},
};
// Hinges between parts (-1: the frame), at a point in rider space.
struct Pin {
  // Index into kParts of the part that carries the hinge; `other` is an index into the same table
  // unless it is negative.
  int part;
  int other;
  vec2 at;
  float limit;  // degrees either way
};
constexpr Pin kPins[8] = {
    {1, 0, {0.0f, 0.58f}, 30.0f},   {2, 0, {0.03f, 0.5f}, 80.0f},    {3, 2, {0.27f, 0.46f}, 70.0f},
    {4, 0, {0.0f, 0.17f}, 60.0f},   {5, 4, {0.26f, 0.12f}, 70.0f},   {0, -1, {0.0f, 0.16f}, 20.0f},
    {3, -1, {0.49f, 0.43f}, 45.0f}, {5, -1, {0.27f, -0.15f}, 45.0f},
};

struct RigLayout {
  vec2 frame;
  vec2 rear, front;
  vec2 rider;  // rider origin in the world
};

// Bikes start 7 m apart, at x = 2 to 30. Wheel centres sit 0.42 m above the ground under them,
// 0.04 m more than the wheel radius, so they start just clear of it and drop in. The frame takes
// its height from the higher wheel, which keeps it above both on a slope.
RigLayout Layout(int i) {
  const float x = 2.0f + 7.0f * i;
  RigLayout r;
  r.rear = {x - 0.65f, Height(x - 0.65f) + 0.42f};
  r.front = {x + 0.65f, Height(x + 0.65f) + 0.42f};
  r.frame = {x, std::max(r.rear.y, r.front.y) + 0.45f};
  r.rider = r.frame + vec2(0.0f, 0.18f);
  return r;
}

constexpr float kWheelRadius = 0.38f;
constexpr vec2 kFrameSize{1.5f, 0.3f};
constexpr float kMotorSpeed = -1500.0f;  // degrees/s: forward
constexpr float kMotorTorque = 70.0f;

// --- Through the engine -----------------------------------------------------------------------

// Counts every message, as gameplay scripts on bikes and gates would listen for them.
class Listener final : public engine::Component {
 public:
  // Borrowed, not owned: it points at EngineRace::messages, so the race must stay at one address
  // while its listeners can still be called.
  long long* count;
  explicit Listener(long long* c) : count(c) {}
  // Adds the contact count plus one, so a message with two contacts adds 3, while exit and trigger
  // messages add 1.
  void OnCollisionEnter2D(const engine::Collision2D& c) override { *count += c.contactCount() + 1; }
  void OnCollisionStay2D(const engine::Collision2D& c) override { *count += c.contactCount() + 1; }
  void OnCollisionExit2D(const engine::Collision2D&) override { ++*count; }
  void OnTriggerEnter2D(engine::Collider2D&) override { ++*count; }
  void OnTriggerStay2D(engine::Collider2D&) override { ++*count; }
  void OnTriggerExit2D(engine::Collider2D&) override { ++*count; }
};

struct EngineRace {
  std::unique_ptr<engine::Runtime> rt;
  std::vector<engine::Rigidbody2D*> frames;
  long long messages = 0;
};

// Expects a fresh EngineRace, since frames is appended to and not cleared. The Runtime is made
// before any object because GameObject::Create is not handed one.
void BuildEngineRace(EngineRace& race) {
  using namespace engine;
  race.rt = std::make_unique<Runtime>();
  // These three pairs stop bikes from hitting each other, and also stop the parts of one bike from
  // colliding among themselves. LayerFilter has to mirror them.
  Physics2D::IgnoreLayerCollision(kPlayerLayer, kPlayerLayer);
  Physics2D::IgnoreLayerCollision(kPlayerLayer, kEnemyLayer);
  Physics2D::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);

  auto* terrain = GameObject::Create("Terrain");
  terrain->SetLayer(kGroundLayer);
  terrain->AddComponent<ChainCollider2D>(ChainCollider2DDef{.points = TerrainPoints(), .friction = 0.9f});
  for (const Block& b : Obstacles()) {
    auto* go = GameObject::Create("Obstacle");
    go->SetLayer(kGroundLayer);
    go->transform().SetPosition({b.center, 0.0f});
    go->transform().SetEulerAngles({0.0f, 0.0f, engine::RadToDeg(b.angle)});
    go->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = b.size});
  }
  for (const Block& b : Gates()) {
    auto* go = GameObject::Create("Gate");
    go->transform().SetPosition({b.center, 0.0f});
    go->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = b.size, .isTrigger = true});
    go->AddComponent<Listener>(&race.messages);
  }

  for (int i = 0; i < kRigs; ++i) {
    const RigLayout L = Layout(i);
    const int layer = i == 0 ? kPlayerLayer : kEnemyLayer;
    auto* rig = GameObject::Create("Rig");
    auto part = [&](const char* name, vec2 at, Transform* parent) {
      auto* go = GameObject::Create(name, parent);
      go->SetLayer(layer);
      go->transform().SetPosition({at, 0.0f});
      return go;
    };
    auto* frame = part("Frame", L.frame, &rig->transform());
    Rigidbody2DDef frameDef;
    frameDef.mass = 25.0f;
    auto* frameBody = frame->AddComponent<Rigidbody2D>(frameDef);
    frame->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = kFrameSize});
    frame->AddComponent<Listener>(&race.messages);
    race.frames.push_back(frameBody);
    for (vec2 at : {L.rear, L.front}) {
      auto* wheel = part(at.x < L.frame.x ? "Rear" : "Front", at, &rig->transform());
      Rigidbody2DDef wheelDef;
      wheelDef.mass = 3.0f;
      auto* wheelBody = wheel->AddComponent<Rigidbody2D>(wheelDef);
      wheel->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = kWheelRadius, .friction = 1.0f});
      wheel->AddComponent<Listener>(&race.messages);
      WheelJoint2DDef j;
      j.connectedBody = wheelBody;
      // The frame starts unrotated and unscaled, so a plain difference of world positions is
      // already the anchor in its local space.
      j.anchor = at - L.frame;
      // The raw version passes the same 0.7 as damping ratio and 4.0 as frequency, with a vertical
      // axis in place of the 90 degrees.
      j.suspension = {0.7f, 4.0f, 90.0f};
      j.useMotor = true;
      j.motor = {kMotorSpeed, kMotorTorque};
      frame->AddComponent<WheelJoint2D>(j);
    }
    auto* rider = part("Rider", L.rider, &rig->transform());
    rider->transform().SetLocalScale(glm::vec3(kRiderScale));
    Rigidbody2D* parts[6];
    for (int p = 0; p < 6; ++p) {
      const Part& def = kParts[p];
      auto* go = GameObject::Create(def.name, &rider->transform());
      go->SetLayer(layer);
      go->transform().SetLocalPosition({def.center, 0.0f});
      Rigidbody2DDef bodyDef;
      bodyDef.mass = def.mass;
      parts[p] = go->AddComponent<Rigidbody2D>(bodyDef);
      if (def.round) {
        go->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = def.size.x});
      } else {
        go->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = def.size});
      }
    }
    // Hinges come after all six parts exist, because a pin refers to its other part by index.
    for (const Pin& pin : kPins) {
      HingeJoint2DDef h;
      h.connectedBody = pin.other < 0 ? frameBody : parts[pin.other];
      // For the head, (0, 0.58) - (0, 0.68) gives (0, -0.1), which at scale 1.5 is 0.15 m below
      // its centre: the lower edge of the head circle.
      h.anchor = pin.at - kParts[pin.part].center;  // the part's local space; the rider's scale applies
      h.useLimits = true;
      h.limits = {-pin.limit, pin.limit};
      parts[pin.part]->gameObject().AddComponent<HingeJoint2D>(h);
    }
  }
}

// --- Straight on Box2D ------------------------------------------------------------------------

b2Filter LayerFilter(int layer) {
  // The same matrix as above: riders pass through riders, everything else collides.
  b2Filter f;
  f.categoryBits = static_cast<uint16>(1u << layer);
  f.maskBits = 0xFFFF;
  // For layers 8 and 9 this clears bits 8 and 9, leaving a mask of 0xFCFF. Box2D needs both masks
  // to agree before two fixtures collide.
  if (layer == kPlayerLayer || layer == kEnemyLayer) f.maskBits &= ~uint16((1u << kPlayerLayer) | (1u << kEnemyLayer));
  return f;
}

b2Body* StaticBox(b2World& w, const Block& b, bool sensor, int layer) {
  b2BodyDef bd;
  bd.position.Set(b.center.x, b.center.y);
  bd.angle = b.angle;
  b2Body* body = w.CreateBody(&bd);
  b2PolygonShape box;
  // SetAsBox takes half extents, while Block holds full sizes.
  box.SetAsBox(b.size.x * 0.5f, b.size.y * 0.5f);
  b2FixtureDef fd;
  fd.shape = &box;
  fd.friction = 0.4f;
  fd.isSensor = sensor;
  fd.filter = LayerFilter(layer);
  body->CreateFixture(&fd);
  return body;
}

// Builds the body at density 1, then rescales its mass data to the wanted mass. The shape must
// have area, since the computed mass is a divisor.
b2Body* DynamicBody(b2World& w, vec2 at, const b2Shape& shape, float mass, float friction, int layer) {
  b2BodyDef bd;
  bd.type = b2_dynamicBody;
  bd.position.Set(at.x, at.y);
  bd.angularDamping = 0.05f;
  b2Body* body = w.CreateBody(&bd);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.friction = friction;
  fd.filter = LayerFilter(layer);
  fd.density = 1.0f;
  body->CreateFixture(&fd);
  b2MassData md;
  body->GetMassData(&md);
  const float scale = mass / md.mass;
  // Box2D gives inertia about the body origin, so the centre offset is taken out, the rest is
  // scaled with the mass, and the offset is put back for the new mass. A wheel of radius 0.38 goes
  // from about 0.454 kg to 3 kg, and its inertia from about 0.033 to 0.217.
  md.I = (md.I - md.mass * b2Dot(md.center, md.center)) * scale + mass * b2Dot(md.center, md.center);
  md.mass = mass;
  body->SetMassData(&md);
  return body;
}

struct RawRace {
  std::unique_ptr<b2World> world;
  std::vector<b2Body*> frames;
};

void BuildRawRace(RawRace& race) {
  // These pointers belong to the old world and dangle once it is replaced, so they are dropped
  // first.
  race.frames.clear();
  race.world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
  b2World& w = *race.world;
  {
    std::vector<vec2> pts = TerrainPoints();
    std::vector<b2Vec2> v;
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) v.push_back({it->x, it->y});  // Box2D faces right
    b2ChainShape chain;
    // The two extra points extend the first and last segments in a straight line, to x = 2031 and
    // x = -31, as neighbours for the chain's ends.
    chain.CreateChain(v.data(), static_cast<int32>(v.size()), v[0] + (v[0] - v[1]),
                      v.back() + (v.back() - v[v.size() - 2]));
    b2BodyDef bd;
    b2Body* ground = w.CreateBody(&bd);
    b2FixtureDef fd;
    fd.shape = &chain;
    fd.friction = 0.9f;
    fd.filter = LayerFilter(kGroundLayer);
    ground->CreateFixture(&fd);
  }
  for (const Block& b : Obstacles()) StaticBox(w, b, false, kGroundLayer);
  for (const Block& b : Gates()) StaticBox(w, b, true, 0);

  for (int i = 0; i < kRigs; ++i) {
    const RigLayout L = Layout(i);
    const int layer = i == 0 ? kPlayerLayer : kEnemyLayer;
    b2PolygonShape frameShape;
    frameShape.SetAsBox(kFrameSize.x * 0.5f, kFrameSize.y * 0.5f);
    b2Body* frame = DynamicBody(w, L.frame, frameShape, 25.0f, 0.4f, layer);
    race.frames.push_back(frame);
    b2CircleShape wheelShape;
    wheelShape.m_radius = kWheelRadius;
    for (vec2 at : {L.rear, L.front}) {
      b2Body* wheel = DynamicBody(w, at, wheelShape, 3.0f, 1.0f, layer);
      b2WheelJointDef j;
      j.Initialize(frame, wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
      j.enableMotor = true;
      j.motorSpeed = engine::DegToRad(kMotorSpeed);
      j.maxMotorTorque = kMotorTorque;
      // Turns frequency and damping ratio into stiffness and damping using both bodies' masses, so
      // it has to run after DynamicBody has set them.
      b2LinearStiffness(j.stiffness, j.damping, 4.0f, 0.7f, frame, wheel);
      w.CreateJoint(&j);
    }
    b2Body* parts[6];
    for (int p = 0; p < 6; ++p) {
      const Part& def = kParts[p];
      // No transform hierarchy here, so the rider's scale is applied by hand to positions, sizes
      // and hinge points. The head lands 0.68 * 1.5 = 1.02 m above the rider origin.
      const vec2 at = L.rider + def.center * kRiderScale;
      if (def.round) {
        b2CircleShape c;
        c.m_radius = def.size.x * kRiderScale;
        parts[p] = DynamicBody(w, at, c, def.mass, 0.4f, layer);
      } else {
        b2PolygonShape box;
        box.SetAsBox(def.size.x * 0.5f * kRiderScale, def.size.y * 0.5f * kRiderScale);
        parts[p] = DynamicBody(w, at, box, def.mass, 0.4f, layer);
      }
    }
    for (const Pin& pin : kPins) {
      b2RevoluteJointDef h;
      const vec2 at = L.rider + pin.at * kRiderScale;
      // Initialize takes a world point and records the current relative angle as zero. All these
      // bodies start unrotated, so the limits are measured from the starting pose.
      h.Initialize(parts[pin.part], pin.other < 0 ? frame : parts[pin.other], b2Vec2(at.x, at.y));
      h.enableLimit = true;
      h.lowerAngle = engine::DegToRad(-pin.limit);
      h.upperAngle = engine::DegToRad(pin.limit);
      w.CreateJoint(&h);
    }
  }
}

// Both benchmarks restart the race (untimed) on the same schedule, so they measure the same
// stretch of it: bikes dropping in, riding, bumping over obstacles and through gates.
constexpr long long kStepsPerRace = 2500;  // 50 s of race, some 450 m

void BM_RaceStep(benchmark::State& state) {
  long long messages = 0;
  auto race = std::make_unique<EngineRace>();
  long long step = 0;
  float lead = 0.0f;
  for (auto _ : state) {
    // True at step 0 as well, so the first pass replaces the empty race made above, whose rt is
    // null, before Tick uses it.
    if (step % kStepsPerRace == 0) {
      state.PauseTiming();
      // Saves the outgoing race's count before it is discarded; the last race is added after the
      // loop.
      if (step > 0) messages += race->messages;
      // The assignment destroys the old race and its Runtime before BuildEngineRace makes the
      // next, so two Runtimes do not exist at once.
      race = std::make_unique<EngineRace>();
      BuildEngineRace(*race);
      state.ResumeTiming();
    }
    race->rt->Tick(0.02);
    ++step;
  }
  messages += race->messages;
  // Furthest frame of the last race only, so the value depends on how many steps that race had
  // run. Comparing it with the raw benchmark's lead_x makes sense at equal step counts.
  for (auto* f : race->frames) lead = std::max(lead, f->position().x);
  state.counters["messages/step"] = static_cast<double>(messages) / static_cast<double>(std::max(1LL, step));
  state.counters["lead_x"] = lead;
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DRaceStep(benchmark::State& state) {
  RawRace race;
  long long step = 0;
  for (auto _ : state) {
    if (step % kStepsPerRace == 0) {
      state.PauseTiming();
      BuildRawRace(race);
      state.ResumeTiming();
    }
    // Same 0.02 s step as the engine's Tick, with 8 velocity and 3 position iterations.
    race.world->Step(0.02f, 8, 3);
    ++step;
  }
  float lead = 0.0f;
  for (b2Body* f : race.frames) lead = std::max(lead, f->GetPosition().x);
  state.counters["lead_x"] = lead;
}
BENCHMARK(BM_RawBox2DRaceStep)->Unit(benchmark::kMicrosecond);

}  // namespace
