#include "content/levels/finish_gate.h"

#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace content::levels {
namespace {

using engine::ColorFromHex;

constexpr float kPostWidth = 0.32f;
constexpr float kStripeHeight = 0.45f;
constexpr float kBannerHeight = 1.0f;  // top to bottom
constexpr float kCheck = 0.45f;
constexpr float kFlagPole = 0.9f;
const engine::Color kDark = ColorFromHex(0x26282E);
const engine::Color kWhite = ColorFromHex(0xF7F7F7);
const engine::Color kFlash = ColorFromHex(0xFFE04A);

// Overshoots a little before settling: the flags spring up rather than slide.
float BackOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float s = 1.9f;
  const float u = t - 1.0f;
  return 1.0f + u * u * ((s + 1.0f) * u + s);
}

}  // namespace

engine::GameObject* FinishGate::flag(int side) const { return side >= 0 && side < 2 ? flags_[side].Get() : nullptr; }

void FinishGate::Awake() {
  BuildPosts();
  BuildBanner();
  BuildStrip();
  BuildFlags();

  // The show waits for the crossing: the finish line switches the animator on.
  auto* a = gameObject().AddComponent<engine::Animator>();
  a->AddState("Idle", kIdleSeconds, /*loop=*/true);
  a->AddState("Cross", kCrossSeconds, /*loop=*/false);
  a->AddExitTransition("Cross", "Idle");
  a->SetEnabled(false);
  animator_ = a;
  Pose(0.0f, 0.0f);
}

void FinishGate::BuildPosts() {
  engine::MeshRenderer* r = AddArtChild(gameObject(), "GatePosts", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  const float top = height + 0.2f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * width * 0.5f;
    const float h = kPostWidth * 0.5f;
    // Red and white bands from a little under the ground to the top.
    int band = 0;
    for (float y = -0.6f; y < top; y += kStripeHeight, ++band) {
      AddBox(m, {x - h, y}, {x + h, std::min(y + kStripeHeight, top)}, band % 2 == 0 ? postColor : stripeColor, 0.0f);
    }
    AddBox(m, {x - h - 0.08f, top}, {x + h + 0.08f, top + 0.14f}, kDark, 0.0f);
    // A heavy foot so the post reads as standing on the ground, nearer than the bands.
    AddBox(m, {x - 0.34f, -0.3f}, {x + 0.34f, 0.28f}, kDark, -0.03f);
  }
  // The crossbar the banner hangs from.
  AddBox(m, {-width * 0.5f, height - 0.02f}, {width * 0.5f, height + 0.12f}, kDark, -0.01f);
}

void FinishGate::BuildBanner() {
  const float x0 = -width * 0.5f + kPostWidth * 0.5f;
  const float x1 = width * 0.5f - kPostWidth * 0.5f;
  const float yTop = height - 0.04f;
  const float yLow = yTop - kBannerHeight;
  engine::MeshRenderer* r = AddArtChild(gameObject(), "Banner", {0.0f, 0.0f, depth - 0.02f});
  engine::Mesh& m = *r->mesh;
  const int columns = std::max(2, static_cast<int>(std::round((x1 - x0) / kCheck)));
  // Thin dark hems along both edges, then the chequers between them.
  AddChecker(m, {x0, yLow + 0.08f}, {x1, yTop - 0.08f}, columns, 2, kWhite, kDark, 0.0f);
  const int hems = columns;  // split like the chequers so they wave with them
  for (int i = 0; i < hems; ++i) {
    const float a = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(hems);
    const float b = x0 + (x1 - x0) * static_cast<float>(i + 1) / static_cast<float>(hems);
    AddBox(m, {a, yLow}, {b, yLow + 0.08f}, kDark, 0.0f);
    AddBox(m, {a, yTop - 0.08f}, {b, yTop}, kDark, 0.0f);
  }
  bannerRest_ = m.vertices;
  banner_ = r;
}

void FinishGate::BuildStrip() {
  // Painted across the track at the line, just in front of the ground's face.
  engine::MeshRenderer* r = AddArtChild(gameObject(), "FinishStrip", {0.0f, 0.0f, -0.06f});
  AddChecker(*r->mesh, {-0.8f, -0.34f}, {0.8f, 0.0f}, 9, 2, kWhite, kDark, 0.0f);
  stripRest_ = r->mesh->colors;
  strip_ = r;
}

void FinishGate::BuildFlags() {
  for (int side = 0; side < 2; ++side) {
    const float dir = side == 0 ? -1.0f : 1.0f;
    engine::MeshRenderer* r =
        AddArtChild(gameObject(), side == 0 ? "FlagLeft" : "FlagRight", {dir * width * 0.5f, height + 0.34f, depth});
    engine::Mesh& m = *r->mesh;
    // The object's origin is the foot of the little pole, so scaling it grows the flag up.
    AddBox(m, {-0.04f, 0.0f}, {0.04f, kFlagPole}, kDark, 0.0f);
    const glm::vec2 tip(dir * 0.75f, kFlagPole - 0.22f);
    engine::shapes::AddQuad(m, {0.0f, kFlagPole - 0.44f}, tip, tip, {0.0f, kFlagPole}, flagColor, -0.01f);
    flags_[side] = &r->gameObject();
  }
}

void FinishGate::Update() {
  engine::Animator* a = animator_.Get();
  if (!a || !a->enabled()) {
    // Switched off (again): the next switch-on replays the crossing.
    running_ = false;
    return;
  }
  if (!running_) {
    running_ = true;
    a->Play("Cross");
  }
  const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
  if (info.IsName("Cross")) {
    const float cross = std::clamp(info.normalizedTime, 0.0f, 1.0f);
    Pose(cross, cross * kCrossSeconds);
  } else {
    Pose(1.0f, kCrossSeconds + info.normalizedTime * info.length);
  }
}

void FinishGate::Pose(float cross, float seconds) {
  const bool shown = running_;
  // Flags spring up in the first third of the crossing, then flap.
  const float pop = shown ? BackOut((cross - 0.05f) / 0.3f) : 0.0f;
  for (int side = 0; side < 2; ++side) {
    engine::GameObject* f = flags_[side].Get();
    if (!f) continue;
    f->transform().SetLocalScale(glm::vec3(std::max(pop, 0.0f), std::max(pop, 0.0f), 1.0f));
    const float flap = shown ? std::sin(seconds * 5.0f + static_cast<float>(side) * 1.3f) * 7.0f : 0.0f;
    f->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, flap));
  }

  if (engine::MeshRenderer* b = banner_.Get(); b && b->mesh && b->mesh->vertices.size() == bannerRest_.size()) {
    // A wave pinned at both posts, big while the rider goes through, a breeze after.
    const float amp = shown ? 0.1f + 0.28f * (1.0f - cross) : 0.0f;
    const float x0 = -width * 0.5f, span = std::max(width, 1e-3f);
    for (size_t i = 0; i < bannerRest_.size(); ++i) {
      const glm::vec3 rest = bannerRest_[i];
      const float u = (rest.x - x0) / span;
      const float wave = std::sin(glm::pi<float>() * u) * std::sin(glm::two_pi<float>() * 1.5f * u - seconds * 6.0f);
      b->mesh->vertices[i] = rest + glm::vec3(0.0f, amp * wave, 0.0f);
    }
    b->mesh->MarkChanged();
  }

  if (engine::MeshRenderer* s = strip_.Get(); s && s->mesh && s->mesh->colors.size() == stripRest_.size()) {
    // Five blinks that fade out by the end of the crossing.
    const float flash = shown && cross < 1.0f
                            ? (0.5f + 0.5f * std::cos(cross * glm::two_pi<float>() * 5.0f)) * (1.0f - cross)
                            : 0.0f;
    for (size_t i = 0; i < stripRest_.size(); ++i) s->mesh->colors[i] = Mix(stripRest_[i], kFlash, flash * 0.9f);
    s->mesh->MarkChanged();
  }
}

}  // namespace content::levels
