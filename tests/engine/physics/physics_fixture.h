#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics.h"

namespace physics_test {

// A runtime plus builders for the usual test pieces. Every frame is exactly one 0.02 s
// physics step unless a test says otherwise.
class PhysicsTest : public ::testing::Test {
 protected:
  engine::Runtime rt;

  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Tick(0.02);
  }

  // Removes every object, for tests that run several cases in one runtime.
  void ClearScene() {
    for (engine::GameObject* go : rt.activeScene().GetRootGameObjects()) engine::DestroyImmediate(go);
  }

  static glm::vec2 Pos2(engine::GameObject* go) {
    const glm::vec3 p = go->transform().position();
    return {p.x, p.y};
  }

  // A static slab whose top face is at `top`.
  engine::GameObject* Ground(float top = 0.0f, float width = 200.0f, int layer = 0) {
    auto* go = engine::GameObject::Create("Ground");
    go->SetLayer(layer);
    go->transform().SetPosition({0.0f, top - 0.5f, 0.0f});
    go->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = {width, 1.0f}});
    return go;
  }

  engine::GameObject* Ball(glm::vec2 at, float radius = 0.5f, engine::Rigidbody2DDef def = {},
                           std::string name = "Ball") {
    auto* go = engine::GameObject::Create(std::move(name));
    go->transform().SetPosition({at, 0.0f});
    go->AddComponent<engine::Rigidbody2D>(def);
    go->AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = radius});
    return go;
  }

  engine::GameObject* Crate(glm::vec2 at, glm::vec2 size, engine::Rigidbody2DDef def = {}, std::string name = "Crate") {
    auto* go = engine::GameObject::Create(std::move(name));
    go->transform().SetPosition({at, 0.0f});
    go->AddComponent<engine::Rigidbody2D>(def);
    go->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = size});
    return go;
  }

  static engine::Rigidbody2DDef Floating() {
    engine::Rigidbody2DDef d;
    d.gravityScale = 0.0f;
    d.angularDrag = 0.0f;
    return d;
  }
};

// Writes every contact message as "<Kind>:<other object>" so tests can count and order them.
class ContactLog : public engine::Component {
 public:
  std::vector<std::string> lines;
  std::vector<engine::Collision2D> collisions;  // copies of the solid messages, in order

  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }
  int CountPrefix(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  void OnCollisionEnter2D(const engine::Collision2D& c) override { Solid("CollisionEnter", c); }
  void OnCollisionStay2D(const engine::Collision2D& c) override { Solid("CollisionStay", c); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Solid("CollisionExit", c); }
  void OnTriggerEnter2D(engine::Collider2D& o) override { lines.push_back("TriggerEnter:" + o.gameObject().name); }
  void OnTriggerStay2D(engine::Collider2D& o) override { lines.push_back("TriggerStay:" + o.gameObject().name); }
  void OnTriggerExit2D(engine::Collider2D& o) override { lines.push_back("TriggerExit:" + o.gameObject().name); }

 private:
  void Solid(const char* kind, const engine::Collision2D& c) {
    lines.push_back(std::string(kind) + ":" + c.gameObject->name);
    collisions.push_back(c);
  }
};

}  // namespace physics_test
