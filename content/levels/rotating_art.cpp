/*
 * Draws a turning plank and a two-part gate, and swings the gate open. The plank is only drawn
 * here; nothing in its code turns it. The gate's Awake draws both halves, adds a switched-off
 * animator and poses the halves shut. From then on its Update waits until something else enables
 * the animator, plays "Open" once and turns the animator's progress into hinge angles through
 * Pose.
 */
#include "content/levels/rotating_art.h"

#include <algorithm>
#include <cmath>

#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

namespace content::levels {
namespace {

using engine::ColorFromHex;

const engine::Color kBlack = ColorFromHex(0x000000);
const engine::Color kWhite = ColorFromHex(0xFFFFFF);
const engine::Color kIron = ColorFromHex(0x4A4F57);
const engine::Color kStripe = ColorFromHex(0x26282E);

// Swings out fast and settles.
float EaseOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // A cubic ease: at t = 0.5 the result is already 1 - 0.125 = 0.875.
  return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
}

// One half of the gate, hinged at its object's origin and reaching `reach` along x
// (negative: to the left), hazard-striped, with a hinge block.
void DrawHalf(engine::GameObject& half, float reach, float height, const engine::Color& color) {
  engine::MeshRenderer* r = AddArtChild(half, "Panel", {0.0f, 0.0f, 0.0f});
  engine::Mesh& m = *r->mesh;
  // Sorted so the box corners stay in min, max order for either direction: a reach of -2 gives x0
  // = -2 and x1 = 0.
  const float x0 = std::min(0.0f, reach);
  const float x1 = std::max(0.0f, reach);
  AddBox(m, {x0, -height * 0.5f}, {x1, height * 0.5f}, Mix(color, kBlack, 0.5f), 0.002f);
  const float stripe = height * 0.9f;
  int k = 0;
  // Stripes start 0.05 inside the panel so the dark backing shows as a border, and the last one is
  // cut to fit. With reach 2 and height 0.5 they are 0.45 wide: four whole ones and a fifth of
  // 0.1.
  for (float x = x0 + 0.05f; x < x1 - 0.05f; x += stripe, ++k) {
    const float a = x;
    const float b = std::min(x + stripe, x1 - 0.05f);
    const engine::Color c = k % 2 == 0 ? color : kStripe;
    const float y0 = -height * 0.5f + 0.05f;
    const float y1 = height * 0.5f - 0.05f;
    engine::shapes::AddQuad(m, {a, y0}, {b, y0}, {b, y1}, {a, y1}, c, 0.0f);
  }
  AddBox(m, {x0 + 0.05f, height * 0.5f - 0.12f}, {x1 - 0.05f, height * 0.5f - 0.05f}, Mix(color, kWhite, 0.35f),
         -0.001f);
  engine::shapes::AddRoundedRect(m, {-height * 0.55f, -height * 0.7f}, {height * 0.55f, height * 0.7f}, 0.06f, kIron, 4,
                                 -0.003f);
  AddBolt(m, {0.0f, 0.0f}, height * 0.25f, ColorFromHex(0xB8BEC6), -0.005f);
}

}  // namespace

void PlankArt::Awake() {
  engine::MeshRenderer* r = AddArtChild(gameObject(), "Plank", {0.0f, 0.0f, 0.0f});
  engine::Mesh& m = *r->mesh;
  const float h = thickness * 0.5f;
  AddBox(m, {left, -h}, {right, h}, Mix(color, kBlack, 0.45f), 0.002f);
  // Boards along the plank, each a shade off its neighbour.
  const float length = right - left;
  // About 1.2 units per board, and at least one for a short plank. The default length of 4 gives
  // 3.33, rounded to 3 boards.
  const int boards = std::max(1, static_cast<int>(std::round(length / 1.2f)));
  for (int i = 0; i < boards; ++i) {
    // Trimming 0.03 off both ends leaves a 0.06 seam between neighbours, where the dark backing
    // shows through.
    const float a = left + length * static_cast<float>(i) / static_cast<float>(boards) + 0.03f;
    const float b = left + length * static_cast<float>(i + 1) / static_cast<float>(boards) - 0.03f;
    const engine::Color board = Mix(color, i % 2 == 0 ? kWhite : kBlack, 0.08f);
    AddBox(m, {a, -h + 0.05f}, {b, h - 0.05f}, board, 0.0f);
    AddBox(m, {a, h - 0.12f}, {b, h - 0.05f}, Mix(board, kWhite, 0.25f), -0.001f);
  }
  // Iron straps near the ends and over the pivot.
  for (float x : {left + 0.3f, right - 0.3f}) {
    AddBox(m, {x - 0.1f, -h - 0.03f}, {x + 0.1f, h + 0.03f}, kIron, -0.002f);
    AddBolt(m, {x, 0.0f}, 0.06f, ColorFromHex(0xB8BEC6), -0.004f);
  }
  // Drawn at the origin, not halfway between left and right, so it marks the turning point of an
  // off-centre plank too.
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, thickness * 0.7f, kIron, 24, -0.003f);
  AddBolt(m, {0.0f, 0.0f}, thickness * 0.35f, ColorFromHex(0xC9CED4), -0.005f);
}

void HalvesArt::Awake() {
  if (leftHalf) DrawHalf(leftHalf->gameObject(), width, height, color);
  // The negative reach makes this half extend left from its hinge, toward the other one. A half
  // that isn't set is skipped here and in Pose.
  if (rightHalf) DrawHalf(rightHalf->gameObject(), -width, height, color);
  // The gate waits for its controller: switching the animator on opens it.
  auto* a = gameObject().AddComponent<engine::Animator>();
  a->AddState("Closed", 1.0f, /*loop=*/true);
  a->AddState("Open", std::max(openSeconds, 0.01f), /*loop=*/false);
  a->AddState("Opened", 1.0f, /*loop=*/true);
  a->AddExitTransition("Open", "Opened");
  // Update returns early while the animator is off, so the halves keep the shut pose set below.
  a->SetEnabled(false);
  animator_ = a;
  Pose(0.0f);
}

void HalvesArt::Update() {
  engine::Animator* a = animator_.Get();
  if (!a || !a->enabled()) return;
  // Nothing resets running_, so "Open" is started once, even if the animator is later switched off
  // and on again.
  if (!running_) {
    running_ = true;
    a->Play("Open");
  }
  const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
  // In any state other than "Open" the gate counts as fully open, which holds it there once
  // "Opened" takes over.
  Pose(info.IsName("Open") ? EaseOut(info.normalizedTime) : 1.0f);
}

void HalvesArt::Pose(float open) {
  // The halves turn by opposite angles because they reach opposite ways, so both free ends rise
  // together. With openAngle 80 and open 0.5 the left turns 40 degrees and the right -40.
  const float angle = openAngle * std::clamp(open, 0.0f, 1.0f);
  if (leftHalf) leftHalf->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle));
  if (rightHalf) rightHalf->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, -angle));
}

}  // namespace content::levels
