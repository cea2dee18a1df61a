/*
 * Turns 2D outlines, strokes, circles and rectangles into coloured triangles appended to an
 * existing mesh. A builder notes the current vertex count as its base, adds its vertices through
 * Append, then writes indices offset by that base, so geometry already in the mesh stays valid,
 * and ends with MarkChanged. Filled polygons get their indices from Triangulate; the other shapes
 * have a regular layout and write theirs directly. Polygons, polylines, circles and rings with
 * nothing to draw return before the mesh is touched.
 */
#include "engine/render/shapes.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::shapes {
namespace {

// Twice the signed area of triangle abc, positive when the path a, b, c turns left. For (0,0),
// (1,0), (1,1) it is 1*1 - 0*1 = 1.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // Counter-clockwise triangle; points on an edge count as inside so touching outlines
  // never let an ear swallow a reflex vertex.
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

void Append(Mesh& mesh, glm::vec2 p, const glm::vec4& color, float z) {
  // Keep the per-vertex arrays in step even when earlier vertices came without colours.
  if (mesh.colors.size() < mesh.vertices.size()) mesh.colors.resize(mesh.vertices.size(), glm::vec4(1.0f));
  mesh.vertices.emplace_back(p.x, p.y, z);
  mesh.colors.push_back(color);
  // Texture coordinates are optional: a mesh without them stays without, while one that has them
  // gets zeros so the array keeps matching the vertices.
  if (!mesh.uv.empty()) mesh.uv.resize(mesh.vertices.size(), glm::vec2(0.0f));
}

void AddTri(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh.triangles.push_back(a);
  mesh.triangles.push_back(b);
  mesh.triangles.push_back(c);
}

}  // namespace

// Shoelace sum over the edges, with the modulo closing the last point to the first. The unit
// square from (0,0) counter-clockwise sums to 2 and returns 1; an empty outline returns 0.
float SignedArea(std::span<const glm::vec2> o) {
  float a = 0.0f;
  for (size_t i = 0, n = o.size(); i < n; ++i) {
    const glm::vec2 p = o[i], q = o[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

// Walks the ring of remaining vertices and cuts off one ear at a time until three are left. The
// result indexes the caller's outline, not the cleaned ring, so callers must keep their vertices
// in outline order, repeated points included.
std::vector<std::uint32_t> Triangulate(std::span<const glm::vec2> outline) {
  std::vector<std::uint32_t> out;
  // Working ring of indices without repeated neighbours.
  std::vector<std::uint32_t> ring;
  for (std::uint32_t i = 0; i < outline.size(); ++i) {
    if (!ring.empty() && glm::distance(outline[ring.back()], outline[i]) < 1e-6f) continue;
    ring.push_back(i);
  }
  while (ring.size() > 1 && glm::distance(outline[ring.front()], outline[ring.back()]) < 1e-6f) ring.pop_back();
  if (ring.size() < 3) return out;
  // The ear tests below take a left turn as convex, so a clockwise ring is reversed first. The
  // ring holds indices, so the outline itself is left as it is.
  const bool ccw = SignedArea(outline) >= 0.0f;
  if (!ccw) std::reverse(ring.begin(), ring.end());
  // An upper bound, as n corners need n - 2 triangles: a pentagon gives 3 triangles, or 9 indices.
  // Dropped collinear vertices lower the count.
  out.reserve((ring.size() - 2) * 3);

  // Counts the failed tries since the ring last shrank. Any removal resets it, because new
  // neighbours can turn a rejected corner into an ear.
  size_t guard = 0;
  size_t i = 0;
  while (ring.size() > 3) {
    const size_t n = ring.size();
    const size_t ip = (i + n - 1) % n, in = (i + 1) % n;
    const glm::vec2 a = outline[ring[ip]], b = outline[ring[i]], c = outline[ring[in]];
    const float turn = Cross(a, b, c);
    bool ear = false;
    if (std::fabs(turn) < 1e-9f) {
      // A straight-through vertex adds nothing: drop it without a triangle.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      guard = 0;
      // After the erase, i already names the following vertex; it needs wrapping only when the
      // last entry was removed.
      if (i >= ring.size()) i = 0;
      continue;
    }
    // A right turn is a reflex corner, whose triangle lies outside the shape, so only left turns
    // are tested further.
    if (turn > 0.0f) {
      ear = true;
      for (size_t k = 0; k < n && ear; ++k) {
        if (k == ip || k == i || k == in) continue;
        const glm::vec2 p = outline[ring[k]];
        // An outline may touch itself, giving two ring entries the same position. Such a twin
        // would count as inside through the edge rule and block a valid ear.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) ear = false;
      }
    }
    if (ear) {
      out.push_back(ring[ip]);
      out.push_back(ring[i]);
      out.push_back(ring[in]);
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      guard = 0;
      if (i >= ring.size()) i = 0;
    } else {
      i = (i + 1) % n;
      if (++guard > n) {
        // Self-intersecting outline: no true ear is left. Cut the flattest convex corner
        // (or any corner) so the shape still fills instead of vanishing.
        size_t best = 0;
        float bestTurn = -1e30f;
        for (size_t k = 0; k < n; ++k) {
          const float t = Cross(outline[ring[(k + n - 1) % n]], outline[ring[k]], outline[ring[(k + 1) % n]]);
          // The largest cross product wins, so a convex corner is preferred to any reflex one. The
          // cut removes one vertex, which guarantees that the outer loop ends.
          if (t > bestTurn) {
            bestTurn = t;
            best = k;
          }
        }
        out.push_back(ring[(best + n - 1) % n]);
        out.push_back(ring[best]);
        out.push_back(ring[(best + 1) % n]);
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(best));
        guard = 0;
        i = 0;
      }
    }
  }
  // The last three vertices may be collinear, in which case no triangle is added. The absolute
  // value also accepts a clockwise remainder left by the forced cuts above.
  if (ring.size() == 3 && std::fabs(Cross(outline[ring[0]], outline[ring[1]], outline[ring[2]])) > 1e-9f) {
    out.push_back(ring[0]);
    out.push_back(ring[1]);
    out.push_back(ring[2]);
  }
  return out;
}

void AddPolygon(Mesh& mesh, std::span<const glm::vec2> outline, const glm::vec4& color, float z) {
  AddPolygonVerticalGradient(mesh, outline, color, color, z);
}

void AddPolygonVerticalGradient(Mesh& mesh, std::span<const glm::vec2> outline, const glm::vec4& bottom,
                                const glm::vec4& top, float z) {
  // Triangulating first means a degenerate outline leaves the mesh unchanged, and it guarantees
  // that outline[0] exists below.
  const std::vector<std::uint32_t> idx = Triangulate(outline);
  if (idx.empty()) return;
  float lo = outline[0].y, hi = outline[0].y;
  for (glm::vec2 p : outline) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (glm::vec2 p : outline) {
    // Height within the outline as 0 to 1: with lo 0 and hi 8, a point at y 2 gets 0.25, a quarter
    // of the way from bottom to top. The comparison avoids dividing by zero.
    const float t = hi > lo ? (p.y - lo) / (hi - lo) : 0.0f;
    Append(mesh, p, glm::mix(bottom, top, t), z);
  }
  // Every outline point was appended, even those Triangulate skipped, so adding the base is enough
  // to map its indices.
  for (std::uint32_t i : idx) mesh.triangles.push_back(base + i);
  mesh.MarkChanged();
}

// Places two vertices per point, one on each side of the path, and joins successive pairs with two
// triangles. Open ends are cut square at the end points; a closed path mitres every point.
void AddPolyline(Mesh& mesh, std::span<const glm::vec2> points, float width, const glm::vec4& color, bool closed,
                 float z) {
  std::vector<glm::vec2> pts;
  for (glm::vec2 p : points) {
    // Neighbours must differ, because the directions below are normalised and a zero-length one
    // has no direction. The closing point gets the same treatment next.
    if (pts.empty() || glm::distance(pts.back(), p) > 1e-6f) pts.push_back(p);
  }
  if (closed && pts.size() > 2 && glm::distance(pts.front(), pts.back()) < 1e-6f) pts.pop_back();
  if (pts.size() < 2 || width <= 0.0f) return;
  const float h = width * 0.5f;
  const size_t n = pts.size();
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  auto normalOf = [](glm::vec2 d) { return glm::vec2(-d.y, d.x); };
  for (size_t i = 0; i < n; ++i) {
    const bool hasPrev = closed || i > 0;
    const bool hasNext = closed || i + 1 < n;
    const glm::vec2 p = pts[i];
    const glm::vec2 dPrev = hasPrev ? glm::normalize(p - pts[(i + n - 1) % n]) : glm::vec2(0.0f);
    const glm::vec2 dNext = hasNext ? glm::normalize(pts[(i + 1) % n] - p) : glm::vec2(0.0f);
    glm::vec2 offset;
    if (hasPrev && hasNext) {
      const glm::vec2 nPrev = normalOf(dPrev), nNext = normalOf(dNext);
      glm::vec2 miter = nPrev + nNext;
      const float len = glm::length(miter);
      if (len < 1e-4f) {
        offset = nPrev * h;  // a full reversal: square it off
      } else {
        miter /= len;
        // The joint must reach further than h to keep both edges at full width: h divided by the
        // cosine of half the turn. With h = 1, a 90 degree turn gives 1 / 0.707 = 1.41. The cap
        // takes over beyond turns of about 151 degrees.
        const float scale = std::min(h / std::max(glm::dot(miter, nNext), 1e-4f), h * 4.0f);
        offset = miter * scale;
      }
    } else {
      offset = normalOf(hasNext ? dNext : dPrev) * h;
    }
    // Point i owns vertices 2i, left of the direction of travel, and 2i + 1, right of it; the
    // index loop relies on this order.
    Append(mesh, p + offset, color, z);
    Append(mesh, p - offset, color, z);
  }
  // A closed path has one more segment, from the last point back to the first, which the modulo
  // below picks up.
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const auto a = base + static_cast<std::uint32_t>(2 * i);
    const auto b = base + static_cast<std::uint32_t>(2 * ((i + 1) % n));
    AddTri(mesh, a, a + 1, b + 1);
    AddTri(mesh, a, b + 1, b);
  }
  mesh.MarkChanged();
}

void AddCircle(Mesh& mesh, glm::vec2 center, float radius, const glm::vec4& color, int segments, float z) {
  if (radius <= 0.0f) return;
  // Three is the fewest that encloses an area; the clamp also keeps the angle division away from
  // zero.
  segments = std::max(segments, 3);
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  // The centre sits at base and the rim starts at base + 1, so the fan wraps its rim index before
  // adding that offset.
  Append(mesh, center, color, z);
  for (int i = 0; i < segments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    Append(mesh, center + radius * glm::vec2(std::cos(a), std::sin(a)), color, z);
  }
  for (int i = 0; i < segments; ++i) {
    AddTri(mesh, base, base + 1 + static_cast<std::uint32_t>(i), base + 1 + static_cast<std::uint32_t>((i + 1) % segments));
  }
  mesh.MarkChanged();
}

void AddRing(Mesh& mesh, glm::vec2 center, float innerRadius, float outerRadius, const glm::vec4& color, int segments,
             float z) {
  // With an inner radius of 0 the inner vertices all fall on the centre and the ring becomes a
  // full disc.
  innerRadius = std::max(innerRadius, 0.0f);
  if (outerRadius <= innerRadius) return;
  segments = std::max(segments, 3);
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int i = 0; i < segments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec2 d(std::cos(a), std::sin(a));
    Append(mesh, center + d * outerRadius, color, z);
    Append(mesh, center + d * innerRadius, color, z);
  }
  for (int i = 0; i < segments; ++i) {
    const auto a = base + static_cast<std::uint32_t>(2 * i);
    const auto b = base + static_cast<std::uint32_t>(2 * ((i + 1) % segments));
    AddTri(mesh, a, a + 1, b + 1);
    AddTri(mesh, a, b + 1, b);
  }
  mesh.MarkChanged();
}

// Sorts the corners first, so min and max may be swapped on either axis. Without rounding it
// returns the four plain corners; otherwise each corner adds cornerSegments + 1 points, 36 in all
// for 8 segments.
std::vector<glm::vec2> RoundedRectOutline(glm::vec2 min, glm::vec2 max, float radius, int cornerSegments) {
  const glm::vec2 lo = glm::min(min, max), hi = glm::max(min, max);
  radius = std::clamp(radius, 0.0f, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
  std::vector<glm::vec2> out;
  if (radius <= 0.0f || cornerSegments < 1) {
    return {{hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}, {lo.x, lo.y}};
  }
  const glm::vec2 centres[4] = {{hi.x - radius, lo.y + radius},
                                {hi.x - radius, hi.y - radius},
                                {lo.x + radius, hi.y - radius},
                                {lo.x + radius, lo.y + radius}};
  for (int c = 0; c < 4; ++c) {
    // Corner 0, bottom right, starts at -90 degrees and each later corner a quarter turn on, so
    // the arcs join up counter-clockwise.
    const float start = glm::half_pi<float>() * static_cast<float>(c - 1);
    for (int i = 0; i <= cornerSegments; ++i) {
      const float a = start + glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(cornerSegments);
      out.push_back(centres[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
  return out;
}

void AddRoundedRect(Mesh& mesh, glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color, int cornerSegments,
                    float z) {
  const std::vector<glm::vec2> outline = RoundedRectOutline(min, max, radius, cornerSegments);
  // Convex: a fan from the centre keeps slivers out of the corners.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  Append(mesh, (min + max) * 0.5f, color, z);
  for (glm::vec2 p : outline) Append(mesh, p, color, z);
  const auto n = static_cast<std::uint32_t>(outline.size());
  for (std::uint32_t i = 0; i < n; ++i) AddTri(mesh, base, base + 1 + i, base + 1 + (i + 1) % n);
  mesh.MarkChanged();
}

void AddQuad(Mesh& mesh, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& color, float z) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (glm::vec2 p : {a, b, c, d}) Append(mesh, p, color, z);
  AddTri(mesh, base, base + 1, base + 2);
  AddTri(mesh, base, base + 2, base + 3);
  mesh.MarkChanged();
}

void AddGradientRect(Mesh& mesh, glm::vec2 min, glm::vec2 max, const glm::vec4& from, const glm::vec4& to,
                     GradientDirection direction, float z) {
  // The bottom-left corner is always `from` and the top-right always `to`; the direction decides
  // only the other two.
  const bool vertical = direction == GradientDirection::Vertical;
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  Append(mesh, {min.x, min.y}, from, z);
  Append(mesh, {max.x, min.y}, vertical ? from : to, z);
  Append(mesh, {max.x, max.y}, to, z);
  Append(mesh, {min.x, max.y}, vertical ? to : from, z);
  AddTri(mesh, base, base + 1, base + 2);
  AddTri(mesh, base, base + 2, base + 3);
  mesh.MarkChanged();
}

}  // namespace engine::shapes
