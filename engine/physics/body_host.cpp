/*
 * Supplies the 2D affine math and transform sampling that place bodies, and the stamps that detect
 * changes. SampleTransform reduces a world matrix to an x/y map plus position and angle.
 * TransformStamp records addresses and versions up a parent chain, so Capture must run before
 * Matches or SameChain can return true.
 */
#include "engine/physics/body_host.h"

#include <cmath>

namespace engine {

float Affine2::MaxScale() const { return std::max(glm::length(c0), glm::length(c1)); }

Affine2 Affine2::Inverse() const {
  const float det = Determinant();
  Affine2 r;
  // A collapsed map has no inverse; zeroing the linear part sends every point to -t and avoids
  // dividing by a determinant near 0.
  if (std::abs(det) < 1e-12f) {
    r.c0 = {0.0f, 0.0f};
    r.c1 = {0.0f, 0.0f};
    r.t = -t;
    return r;
  }
  const float inv = 1.0f / det;
  r.c0 = glm::vec2(c1.y, -c0.y) * inv;
  r.c1 = glm::vec2(-c1.x, c0.x) * inv;
  // Chosen so that t maps back to 0: scale 2 with t (4, 0) inverts to scale 0.5 with t (-2, 0).
  r.t = -(r.c0 * t.x + r.c1 * t.y);
  return r;
}

bool Affine2::NearlyEquals(const Affine2& o, float eps) const {
  auto close = [eps](glm::vec2 a, glm::vec2 b) { return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps; };
  return close(c0, o.c0) && close(c1, o.c1) && close(t, o.t);
}

Affine2 Affine2::FromMatrix(const glm::mat4& m) {
  Affine2 a;
  a.c0 = {m[0][0], m[0][1]};
  a.c1 = {m[1][0], m[1][1]};
  a.t = {m[3][0], m[3][1]};
  return a;
}

Affine2 Affine2::Rigid(glm::vec2 position, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  Affine2 a;
  a.c0 = {c, s};
  a.c1 = {-s, c};
  a.t = position;
  return a;
}

Affine2 operator*(const Affine2& a, const Affine2& b) {
  Affine2 r;
  r.c0 = a.ApplyVector(b.c0);
  r.c1 = a.ApplyVector(b.c1);
  r.t = a.Apply(b.t);
  return r;
}

TransformSample SampleTransform(const Transform& t) {
  TransformSample s;
  const glm::mat4 m = t.localToWorldMatrix();
  s.world = Affine2::FromMatrix(m);
  s.pose.position = s.world.t;
  // The local x axis gives the angle; a collapsed x axis (scale 0) falls back on y.
  if (glm::dot(s.world.c0, s.world.c0) > 1e-12f) {
    s.pose.angle = std::atan2(s.world.c0.y, s.world.c0.x);
  } else {
    // At angle a the y axis points along (-sin a, cos a), so negating x recovers the sine.
    s.pose.angle = std::atan2(-s.world.c1.x, s.world.c1.y);
  }
  s.rotation = t.rotation();
  s.z = m[3][2];
  return s;
}

bool TransformStamp::Matches(const Transform& t, const Transform* stop) const {
  if (depth_ < 0) return false;
  const Transform* cur = &t;
  for (int i = 0; i < depth_; ++i) {
    // If the chain has become shorter, cur is null here and differs from the stored pointer, so
    // the test fails before version() is called.
    if (cur != chain_[static_cast<size_t>(i)] || cur->version() != versions_[static_cast<size_t>(i)]) return false;
    cur = cur->parent();
  }
  return cur == stop;
}

bool TransformStamp::SameChain(const Transform& t, const Transform* stop) const {
  if (depth_ < 0) return false;
  const Transform* cur = &t;
  for (int i = 0; i < depth_; ++i) {
    if (cur != chain_[static_cast<size_t>(i)]) return false;
    cur = cur->parent();
  }
  return cur == stop;
}

void TransformStamp::Capture(const Transform& t, const Transform* stop) {
  int n = 0;
  bool tooDeep = false;
  for (const Transform* cur = &t; cur && cur != stop; cur = cur->parent()) {
    if (n < kMaxDepth) {
      chain_[static_cast<size_t>(n)] = cur;
      versions_[static_cast<size_t>(n)] = cur->version();
    } else {
      // Counting goes on past kMaxDepth so that chainLength() stays exact; a chain of 13 gets
      // depth -1 and never matches.
      tooDeep = true;
    }
    ++n;
  }
  length_ = n;
  depth_ = tooDeep ? -1 : n;
}

}  // namespace engine
