/*
 * Turns circles, convex outlines, edges and chains into Box2D fixtures on one body. The four shape
 * methods check their input against Box2D's size limits first. What fails only raises rejected_,
 * while what passes goes through Add, which creates the fixture, records it in out_ and raises
 * added_.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

bool Finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Twice the signed area of triangle o, a, b, positive for a left turn: (0,0), (1,0), (1,1) gives
// 1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Counter-clockwise hull without collinear points (Andrew's monotone chain).
std::vector<glm::vec2> Hull(std::vector<glm::vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) return pts;
  std::vector<glm::vec2> h(pts.size() * 2);
  size_t k = 0;
  // Lower half, left to right. Popping on zero as well as on right turns drops middle points:
  // (0,0), (1,0), (2,0) keeps only the ends.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0.0f) --k;
    h[k++] = pts[i];
  }
  // Upper half, right to left; t stops the pops from eating into the finished lower half.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(h[k - 2], h[k - 1], pts[i]) <= 0.0f) --k;
    h[k++] = pts[i];
  }
  // The second pass ends on the starting point again, so that repeat is cut off.
  h.resize(k - 1);
  return h;
}

}  // namespace

void ShapeSink::Add(const b2Shape& shape) {
  // CreateFixture clones the shape, so callers can pass a local one.
  common_.shape = &shape;
  out_.push_back(body_.CreateFixture(&common_));
  ++added_;
}

void ShapeSink::AddCircle(glm::vec2 center, float radius) {
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.5f * b2_linearSlop) {
    ++rejected_;
    return;
  }
  b2CircleShape s;
  s.m_p = ToB2(center);
  s.m_radius = radius;
  Add(s);
}

void ShapeSink::AddConvex(const glm::vec2* points, int count) {
  // Box2D welds points closer than half a slop and needs a real area left over; check
  // first, because it answers a collapsed outline with a 1 m box of its own.
  std::vector<glm::vec2> welded;
  for (int i = 0; i < count; ++i) {
    const glm::vec2 p = points[i];
    if (!Finite(p)) {
      ++rejected_;
      return;
    }
    const bool near = std::any_of(welded.begin(), welded.end(), [&](glm::vec2 q) {
      return glm::dot(p - q, p - q) < (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    });
    if (!near) welded.push_back(p);
  }
  const std::vector<glm::vec2> hull = Hull(welded);
  // Shoelace sum, twice the hull's area: a unit square gives 2, hence the halving below.
  float area2 = 0.0f;
  for (size_t i = 0; i < hull.size(); ++i) {
    const glm::vec2 a = hull[i];
    const glm::vec2 b = hull[(i + 1) % hull.size()];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices) ||
      area2 * 0.5f < b2_linearSlop * b2_linearSlop) {
    ++rejected_;
    return;
  }
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < hull.size(); ++i) v[i] = ToB2(hull[i]);
  b2PolygonShape s;
  s.Set(v, static_cast<int32>(hull.size()));
  Add(s);
}

void ShapeSink::AddEdge(glm::vec2 a, glm::vec2 b) {
  if (!Finite(a) || !Finite(b) || glm::length(b - a) <= b2_linearSlop) {
    ++rejected_;
    return;
  }
  b2EdgeShape s;
  s.SetTwoSided(ToB2(a), ToB2(b));
  Add(s);
}

void ShapeSink::AddChain(std::vector<glm::vec2> points, bool loop) {
  // Box2D insists on neighbours more than a slop apart.
  const float minSq = (1.01f * b2_linearSlop) * (1.01f * b2_linearSlop);
  std::vector<b2Vec2> v;
  v.reserve(points.size());
  for (glm::vec2 p : points) {
    if (!Finite(p)) {
      ++rejected_;
      return;
    }
    // Measured from the last kept point, not the last input point, so a run of tiny steps still
    // yields a vertex once it has covered enough distance.
    if (!v.empty() && glm::dot(p - ToGlm(v.back()), p - ToGlm(v.back())) <= minSq) continue;
    v.push_back(ToB2(p));
  }
  // CreateLoop adds the closing segment itself, so an outline that repeats its first point at the
  // end must lose the repeat.
  if (loop) {
    while (v.size() > 1 && b2DistanceSquared(v.front(), v.back()) <= minSq) v.pop_back();
  }
  if (v.size() < (loop ? 3u : 2u)) {
    ++rejected_;
    return;
  }
  b2ChainShape s;
  if (loop) {
    s.CreateLoop(v.data(), static_cast<int32>(v.size()));
  } else {
    // Ghost vertices carry the end segments straight on, so the ends are smooth too.
    const b2Vec2 prev = v[0] + (v[0] - v[1]);
    const b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
    s.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
  }
  Add(s);
}

}  // namespace engine
