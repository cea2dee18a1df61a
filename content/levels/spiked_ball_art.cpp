/*
 * Draws a spiked ball, with an optional chain above it, and rocks it to and fro. Awake builds
 * chain and ball as separate children, so Update can rock the ball while the chain hangs still.
 * Layers in a mesh are ordered by small z steps, smaller being nearer. The shape values are read
 * once on waking, whereas rock and rockSeconds are read every frame.
 */
#include "content/levels/spiked_ball_art.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

namespace content::levels {
namespace {

using engine::ColorFromHex;

const engine::Color kBlack = ColorFromHex(0x000000);
const engine::Color kWhite = ColorFromHex(0xFFFFFF);
const engine::Color kChain = ColorFromHex(0x5B616B);

}  // namespace

void SpikedBallArt::Awake() {
  if (chainLength > 0.0f) {
    // Oval links, every other one seen edge-on, up to a bracket.
    engine::MeshRenderer* chain = AddArtChild(gameObject(), "Chain", {0.0f, 0.0f, depth});
    const float link = std::max(radius * 0.32f, 0.14f);
    int i = 0;
    // Starts inside the ball's outline so that no gap shows below the first link. Each step is
    // 0.85 of a link, so neighbours overlap by 15 percent and look joined.
    for (float y = radius * 0.8f; y < chainLength; y += link * 0.85f, ++i) {
      if (i % 2 == 0) {
        const std::vector<glm::vec2> oval =
            engine::shapes::RoundedRectOutline({-link * 0.32f, y}, {link * 0.32f, y + link}, link * 0.3f, 4);
        engine::shapes::AddPolyline(*chain->mesh, oval, link * 0.16f, kChain, true, 0.0f);
      } else {
        AddBox(*chain->mesh, {-link * 0.07f, y}, {link * 0.07f, y + link}, Mix(kChain, kBlack, 0.25f), -0.001f);
      }
    }
    AddBox(*chain->mesh, {-radius * 0.7f, chainLength}, {radius * 0.7f, chainLength + 0.22f}, Mix(kChain, kBlack, 0.4f),
           -0.002f);
    AddBolt(*chain->mesh, {0.0f, chainLength + 0.11f}, 0.09f, ColorFromHex(0xB8BEC6), -0.004f);
  }

  engine::MeshRenderer* r = AddArtChild(gameObject(), "Ball", {0.0f, 0.0f, 0.0f});
  engine::Mesh& m = *r->mesh;
  // Fewer than 4 spikes, zero or negative counts included, are drawn as 4, which also keeps the
  // division below valid.
  const int n = std::max(spikes, 4);
  const float step = glm::two_pi<float>() / static_cast<float>(n);
  // Half the angle of a spike's base. With 12 spikes the step is 30 degrees and a base covers 19.2
  // of them, leaving 10.8 between neighbours.
  const float baseHalf = step * 0.32f;
  for (int i = 0; i < n; ++i) {
    const float a = step * static_cast<float>(i) + step * 0.25f;
    const glm::vec2 tip = glm::vec2(std::cos(a), std::sin(a)) * (radius + spikeLength);
    // The base corners sit at 0.9 of the radius, under the ball's disc drawn nearer below, so the
    // spikes seem to grow out of its edge.
    const glm::vec2 b0 = glm::vec2(std::cos(a - baseHalf), std::sin(a - baseHalf)) * (radius * 0.9f);
    const glm::vec2 b1 = glm::vec2(std::cos(a + baseHalf), std::sin(a + baseHalf)) * (radius * 0.9f);
    // Lit on one flank, shaded on the other.
    engine::shapes::AddQuad(m, b0, b0 + (tip - b0) * 0.5f, tip, tip, Mix(spikeColor, kBlack, 0.35f), 0.002f);
    const std::vector<glm::vec2> spike{b0, tip, b1};
    engine::shapes::AddPolygon(m, spike, spikeColor, 0.004f);
    // The half from the middle of the base to the counter-clockwise corner, nearer than the whole
    // spike so that it shows on top.
    const std::vector<glm::vec2> lit{(b0 + b1) * 0.5f, tip, b1};
    engine::shapes::AddPolygon(m, lit, Mix(spikeColor, kWhite, 0.35f), 0.002f);
  }
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, radius, Mix(color, kBlack, 0.3f), 40, 0.0f);
  // Moved up and left over the darker disc, which leaves a shaded crescent at the lower right. The
  // shift is about 0.113 of the radius, and with 0.88 that makes 0.993, so it stays inside the
  // outline.
  engine::shapes::AddCircle(m, {-radius * 0.08f, radius * 0.08f}, radius * 0.88f, color, 40, -0.002f);
  engine::shapes::AddCircle(m, {-radius * 0.32f, radius * 0.32f}, radius * 0.3f, Mix(color, kWhite, 0.28f), 24,
                            -0.004f);
  // Rivets round the middle.
  for (int i = 0; i < 6; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
    AddBolt(m, glm::vec2(std::cos(a), std::sin(a)) * radius * 0.6f, radius * 0.08f, Mix(color, kWhite, 0.45f), -0.006f);
  }
  ball_ = &r->gameObject();
  AddSparks({0.0f, 0.0f, -0.2f}, 11u);
}

void SpikedBallArt::Update() {
  engine::GameObject* b = ball_.Get();
  // A rockSeconds of zero or less means no rocking, and it never reaches the division below.
  if (!b || rockSeconds <= 0.0f) return;
  clock_ += engine::Time::deltaTime();
  // One full swing takes rockSeconds. With rock 10 and rockSeconds 4 the angle is 10 after 1
  // second, 0 after 2 and -10 after 3. It is worked out afresh from the clock and replaces the old
  // rotation, so errors don't build up.
  const float angle = rock * std::sin(clock_ * glm::two_pi<float>() / rockSeconds);
  b->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle));
}

}  // namespace content::levels
