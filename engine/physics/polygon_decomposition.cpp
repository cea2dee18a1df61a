/*
 * Cuts an outline into convex pieces small enough for the caller's vertex limit. DecomposeConvex
 * cleans the points, makes them counter-clockwise and rejects crossings; a convex outline is then
 * used directly or fanned, while a concave one is triangulated and its triangles merged again.
 * Outlines that cross, or that ear clipping cannot finish, fall back to their hull. The order
 * matters, because the later stages read a positive cross product as a convex corner and count on
 * distinct, non-collinear neighbours.
 */
#include "engine/physics/polygon_decomposition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine {
namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn at a, negative for a right
// turn. For (0,0), (1,0), (0,1) it is 1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise outlines. The modulo closes the loop from the last
// point to the first.
float SignedArea(const std::vector<glm::vec2>& p) {
  float a = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) {
    const glm::vec2 u = p[i];
    const glm::vec2 v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Monotone chain: sorted points build the lower boundary left to right, then the upper one right
// to left, which gives counter-clockwise order. Popping on a zero cross product also drops
// collinear points.
std::vector<glm::vec2> Hull(std::vector<glm::vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) return pts;
  std::vector<glm::vec2> h(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0.0f) --k;
    h[k++] = pts[i];
  }
  // The walk starts at the second-to-last point, since the last one already ends the lower chain.
  // The bound t keeps the pops from eating into that finished chain.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(h[k - 2], h[k - 1], pts[i]) <= 0.0f) --k;
    h[k++] = pts[i];
  }
  // The upper chain ends on the starting point again, so that repeat is cut off.
  h.resize(k - 1);
  return h;
}

// Drops repeated and collinear points; the scale sets what "tiny" means.
std::vector<glm::vec2> Clean(const std::vector<glm::vec2>& in, float scale) {
  // For coordinates up to 10, points within 1e-5 count as repeats, and corners with a cross
  // product up to 1e-4 count as straight.
  const float eps = 1e-6f * scale;
  std::vector<glm::vec2> p;
  for (glm::vec2 v : in) {
    if (!p.empty() && glm::length(v - p.back()) <= eps) continue;
    p.push_back(v);
  }
  while (p.size() > 1 && glm::length(p.front() - p.back()) <= eps) p.pop_back();
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size(); ++i) {
      const glm::vec2 a = p[(i + p.size() - 1) % p.size()];
      const glm::vec2 b = p[i];
      const glm::vec2 c = p[(i + 1) % p.size()];
      // A cross product is an area, so the length tolerance is multiplied by the scale once more.
      // The tip of a zero-width spike also yields zero here and goes.
      if (std::abs(Cross(a, b, c)) <= eps * scale) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // Removing a point gives both neighbours a new corner, so the scan starts over until a
        // whole pass removes nothing.
        break;
      }
    }
  }
  return p;
}

// Tests the turn at each corner of a counter-clockwise loop and tolerates right turns up to eps.
// Turns alone would also accept a pentagram, which is why DecomposeConvex looks for crossings
// first.
bool Convex(const std::vector<glm::vec2>& pts, const std::vector<int>& poly, float eps) {
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    if (Cross(pts[static_cast<size_t>(poly[i])], pts[static_cast<size_t>(poly[(i + 1) % n])],
              pts[static_cast<size_t>(poly[(i + 2) % n])]) < -eps) {
      return false;
    }
  }
  return true;
}

// True when two edges that are not neighbours touch or cross.
bool SelfIntersects(const std::vector<glm::vec2>& p) {
  const size_t n = p.size();
  auto orient = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float v = Cross(a, b, c);
    return (v > 0.0f) - (v < 0.0f);
  };
  // Just a bounding-box test, so it is meaningful only when q is already known to lie on the line
  // through a and b.
  auto onSegment = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) {
    return std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= q.y &&
           q.y <= std::max(a.y, b.y);
  };
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = p[i], b = p[(i + 1) % n];
    // Starting at i + 2 skips the next edge, which shares a corner with this one and would
    // otherwise count as touching.
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the closing edge is a neighbour of the first
      const glm::vec2 c = p[j], d = p[(j + 1) % n];
      const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
      if (o1 != o2 && o3 != o4) return true;
      if ((o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) || (o3 == 0 && onSegment(c, d, a)) ||
          (o4 == 0 && onSegment(c, d, b))) {
        return true;
      }
    }
  }
  return false;
}

// Needs a counter-clockwise triangle. Points on its border count as inside, so an ear is refused
// when another vertex lies on the cutting diagonal.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping on a counter-clockwise outline; false when no ear can be found (crossing).
bool Triangulate(const std::vector<glm::vec2>& p, std::vector<std::vector<int>>& tris) {
  std::vector<int> idx(p.size());
  for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
  size_t guard = 0;
  size_t i = 0;
  while (idx.size() > 3) {
    // Counts tries since the last cut. Once a full round of corners has produced no ear, the
    // outline cannot be finished and the caller falls back to the hull.
    if (guard++ > idx.size()) return false;
    const size_t n = idx.size();
    const int ia = idx[(i + n - 1) % n];
    const int ib = idx[i % n];
    const int ic = idx[(i + 1) % n];
    const glm::vec2 a = p[static_cast<size_t>(ia)], b = p[static_cast<size_t>(ib)], c = p[static_cast<size_t>(ic)];
    bool ear = Cross(a, b, c) > 0.0f;
    for (size_t j = 0; ear && j < n; ++j) {
      const int k = idx[j];
      if (k == ia || k == ib || k == ic) continue;
      const glm::vec2 q = p[static_cast<size_t>(k)];
      // A point with the same coordinates as a corner would pass the inclusive test and block the
      // ear, so it is skipped.
      if (q == a || q == b || q == c) continue;
      if (InTriangle(q, a, b, c)) ear = false;
    }
    if (ear) {
      tris.push_back({ia, ib, ic});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i % n));
      guard = 0;
      // Steps back to the corner before the removed one, because the cut has just changed its
      // angle.
      if (i > 0) --i;
    } else {
      i = (i + 1) % n;
    }
  }
  tris.push_back({idx[0], idx[1], idx[2]});
  return true;
}

// Packs a directed edge, so 1 to 2 and 2 to 1 get different keys. Merge relies on this to find the
// polygon on the other side.
std::uint64_t EdgeKey(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

// Hertel–Mehlhorn: remove diagonals while the merged piece stays convex and small enough.
void Merge(const std::vector<glm::vec2>& pts, std::vector<std::vector<int>>& polys, int maxVertices, float eps) {
  // Maps each directed edge to the polygon that walks it. Neighbours with the same winding walk
  // their shared diagonal in opposite directions, so looking up v to u finds the piece across u to
  // v; outline edges have no such partner.
  std::unordered_map<std::uint64_t, int> owner;
  auto addEdges = [&](int id) {
    const auto& poly = polys[static_cast<size_t>(id)];
    for (size_t i = 0; i < poly.size(); ++i) owner[EdgeKey(poly[i], poly[(i + 1) % poly.size()])] = id;
  };
  for (size_t i = 0; i < polys.size(); ++i) addEdges(static_cast<int>(i));
  std::vector<bool> alive(polys.size(), true);
  for (size_t pid = 0; pid < polys.size(); ++pid) {
    bool mergedAny = true;
    while (mergedAny && alive[pid]) {
      mergedAny = false;
      // A copy, because polys[pid] is overwritten once a merge succeeds.
      const std::vector<int> poly = polys[pid];
      for (size_t i = 0; i < poly.size() && !mergedAny; ++i) {
        const int u = poly[i];
        const int v = poly[(i + 1) % poly.size()];
        auto it = owner.find(EdgeKey(v, u));
        if (it == owner.end()) continue;
        const int qid = it->second;
        if (qid == static_cast<int>(pid) || !alive[static_cast<size_t>(qid)]) continue;
        const std::vector<int>& q = polys[static_cast<size_t>(qid)];
        // Both ends of the shared diagonal are counted twice, hence the minus 2: two triangles
        // give 3 + 3 - 2 = 4 points.
        if (static_cast<int>(poly.size() + q.size()) - 2 > maxVertices) continue;
        // poly runs ... u, v ...; q runs ... v, u ...: join as v .. (poly) .. u .. (q) ..
        std::vector<int> merged;
        const size_t pn = poly.size();
        for (size_t k = 0; k < pn; ++k) merged.push_back(poly[(i + 1 + k) % pn]);  // v ... u
        const size_t qn = q.size();
        size_t qi = 0;
        while (q[qi] != u) ++qi;  // q: u, ..., v
        // Adds q's points strictly between u and v, as poly has supplied both ends. With poly
        // {0,1,2} and q {0,2,3}, the shared edge is u = 2, v = 0, and the result is {0,1,2,3}.
        for (size_t k = 1; k + 1 < qn; ++k) merged.push_back(q[(qi + k) % qn]);
        if (!Convex(pts, merged, eps)) continue;
        for (size_t k = 0; k < pn; ++k) owner.erase(EdgeKey(poly[k], poly[(k + 1) % pn]));
        for (size_t k = 0; k < qn; ++k) owner.erase(EdgeKey(q[k], q[(k + 1) % qn]));
        polys[pid] = merged;
        // The absorbed piece stays in place, marked dead, so the indices held in owner remain
        // valid until the final compaction.
        alive[static_cast<size_t>(qid)] = false;
        addEdges(static_cast<int>(pid));
        mergedAny = true;
      }
    }
  }
  std::vector<std::vector<int>> out;
  for (size_t i = 0; i < polys.size(); ++i) {
    if (alive[i]) out.push_back(std::move(polys[i]));
  }
  polys = std::move(out);
}

// A convex outline with too many points, cut into fans that share its first point.
void SplitConvex(const std::vector<glm::vec2>& p, int maxVertices, std::vector<std::vector<glm::vec2>>& parts) {
  size_t start = 1;
  while (start + 1 < p.size()) {
    std::vector<glm::vec2> part{p[0]};
    // Part size is p[0] plus at most maxVertices - 1 more points, and the next part starts on this
    // one's last point so no gap opens. With 12 points and a limit of 8, the parts are 0,1..7 and
    // 0,7..11.
    const size_t end = std::min(p.size() - 1, start + static_cast<size_t>(maxVertices) - 2);
    for (size_t k = start; k <= end; ++k) part.push_back(p[k]);
    parts.push_back(std::move(part));
    start = end;
  }
}

// The fallback for outlines that cannot be split: their convex hull, in parts if need be.
void HullParts(const std::vector<glm::vec2>& p, int maxVertices, std::vector<std::vector<glm::vec2>>& parts) {
  const std::vector<glm::vec2> hull = Hull(p);
  if (static_cast<int>(hull.size()) <= maxVertices) {
    parts.push_back(hull);
  } else {
    SplitConvex(hull, maxVertices, parts);
  }
}

}  // namespace

bool DecomposeConvex(const std::vector<glm::vec2>& outline, int maxVertices,
                     std::vector<std::vector<glm::vec2>>& parts) {
  parts.clear();
  maxVertices = std::max(3, maxVertices);
  // Tolerances follow the largest absolute coordinate, so tiny and huge outlines are judged alike.
  // The floor keeps them above zero when the points sit at the origin.
  float scale = 0.0f;
  for (glm::vec2 v : outline) scale = std::max({scale, std::abs(v.x), std::abs(v.y)});
  scale = std::max(scale, 1e-3f);
  std::vector<glm::vec2> p = Clean(outline, scale);
  if (p.size() < 3) return false;
  const float area = SignedArea(p);
  if (std::abs(area) <= 1e-9f * scale * scale) return false;
  // Everything below assumes counter-clockwise order, so clockwise input is turned round here.
  if (area < 0.0f) std::reverse(p.begin(), p.end());
  const float eps = 1e-7f * scale * scale;

  if (SelfIntersects(p)) {
    HullParts(p, maxVertices, parts);
    return false;
  }

  std::vector<int> all(p.size());
  for (size_t i = 0; i < p.size(); ++i) all[i] = static_cast<int>(i);
  if (Convex(p, all, eps)) {
    if (static_cast<int>(p.size()) <= maxVertices) {
      parts.push_back(p);
    } else {
      SplitConvex(p, maxVertices, parts);
    }
    return true;
  }
  std::vector<std::vector<int>> polys;
  if (!Triangulate(p, polys)) {
    HullParts(p, maxVertices, parts);
    return false;
  }
  Merge(p, polys, maxVertices, eps);
  for (const auto& poly : polys) {
    std::vector<glm::vec2> part;
    part.reserve(poly.size());
    for (int k : poly) part.push_back(p[static_cast<size_t>(k)]);
    parts.push_back(std::move(part));
  }
  return true;
}

}  // namespace engine
