/*
 * Checks that outlines and ready-made shapes become triangle lists covering the right area, that
 * gradients put the right colour on the right vertex, and that a mesh's own validation explains
 * what is broken. The builders append to a Mesh; the tests flatten its vertices to 2D and measure
 * them with TriangleArea, comparing the sum with the exact area from geometry. Triangulate is
 * tested on bare outlines, where InsideOutline adds a check on where the triangles lie.
 */
#include "engine/render/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// Sums absolute areas, so the winding of a triangle doesn't matter and overlapping triangles are
// counted twice instead of cancelling out. The index count must be a multiple of three, as the
// loop reads idx[i + 1] and idx[i + 2] without a check.
float TriangleArea(const std::vector<glm::vec2>& pts, const std::vector<std::uint32_t>& idx) {
  float a = 0.0f;
  for (size_t i = 0; i < idx.size(); i += 3) {
    const glm::vec2 p = pts[idx[i]], q = pts[idx[i + 1]], r = pts[idx[i + 2]];
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
  }
  return a;
}

// Even-odd test: counts the edges crossed by a ray from p towards positive x, and an odd count
// means inside. j trails i by one and starts at the last point, which closes the outline.
bool InsideOutline(glm::vec2 p, const std::vector<glm::vec2>& o) {
  bool in = false;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    // The two ends must lie on different sides of p.y before the division is reached, so a
    // horizontal edge never divides by zero.
    if ((o[i].y > p.y) != (o[j].y > p.y) && p.x < (o[j].x - o[i].x) * (p.y - o[i].y) / (o[j].y - o[i].y) + o[i].x) in = !in;
  }
  return in;
}

TEST(TriangulateTest, FillsConvexAndConcaveOutlinesExactly) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> outline;
  };
  std::vector<glm::vec2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = 3.14159265f * static_cast<float>(i) / 5.0f;
    // Alternating radii give five tips and five inward corners, spaced 36 degrees apart.
    const float r = i % 2 ? 0.4f : 1.0f;
    star.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  std::vector<glm::vec2> comb{{0, 0}, {10, 0}, {10, 5}};
  // Walks the top edge from right to left and cuts a notch per step: t = 4 goes down at x = 9.5
  // and up again at 8.5. Five notches, 1 wide and 4 deep, leave 50 - 20 = 30 units of area.
  for (int t = 4; t >= 0; --t) {
    comb.emplace_back(2.0f * static_cast<float>(t) + 1.5f, 5.0f);
    comb.emplace_back(2.0f * static_cast<float>(t) + 1.5f, 1.0f);
    comb.emplace_back(2.0f * static_cast<float>(t) + 0.5f, 1.0f);
    comb.emplace_back(2.0f * static_cast<float>(t) + 0.5f, 5.0f);
  }
  comb.emplace_back(0.0f, 5.0f);
  const Case cases[] = {
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
      {"square clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}},
      {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"star", star},
      {"comb", comb},
      {"collinear and repeated points", {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto idx = shapes::Triangulate(c.outline);
    ASSERT_FALSE(idx.empty());
    // A gap lowers the sum and an overlap raises it. The fabs lets the clockwise square be
    // compared like the others.
    EXPECT_NEAR(TriangleArea(c.outline, idx), std::fabs(shapes::SignedArea(c.outline)), 1e-4f);
    // Every triangle lies inside the outline (its centroid does, for a simple polygon).
    for (size_t i = 0; i < idx.size(); i += 3) {
      const glm::vec2 centroid = (c.outline[idx[i]] + c.outline[idx[i + 1]] + c.outline[idx[i + 2]]) / 3.0f;
      EXPECT_TRUE(InsideOutline(centroid, c.outline)) << "triangle " << i / 3;
    }
  }
}

// Covers no points, too few points, points on one line and points that all coincide: none of them
// encloses an area, so the result must be empty.
TEST(TriangulateTest, DegenerateOutlinesGiveNothing) {
  EXPECT_TRUE(shapes::Triangulate(std::vector<glm::vec2>{}).empty());
  EXPECT_TRUE(shapes::Triangulate(std::vector<glm::vec2>{{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(shapes::Triangulate(std::vector<glm::vec2>{{0, 0}, {1, 1}, {2, 2}}).empty());
  EXPECT_TRUE(shapes::Triangulate(std::vector<glm::vec2>{{1, 1}, {1, 1}, {1, 1}, {1, 1}}).empty());
}

TEST(ShapesTest, BuildersProduceValidMeshesOfTheRightSize) {
  Mesh m;
  shapes::AddCircle(m, {0, 0}, 2.0f, {1, 0, 0, 1}, 64);
  std::string why;
  ASSERT_TRUE(m.Validate(&why)) << why;
  std::vector<glm::vec2> flat;
  for (const auto& v : m.vertices) flat.emplace_back(v);
  // The tolerance leaves room for flat sides: a regular 64-sided polygon inside a circle of radius
  // 2 has an area of about 12.546, against 12.566 for the circle.
  EXPECT_NEAR(TriangleArea(flat, m.triangles), 3.14159265f * 4.0f, 0.05f);

  Mesh ring;
  shapes::AddRing(ring, {0, 0}, 1.0f, 2.0f, {1, 1, 1, 1}, 128);
  // The indices count from the start of this mesh's vertices, so points left over from the
  // previous shape would shift them all.
  flat.clear();
  for (const auto& v : ring.vertices) flat.emplace_back(v);
  EXPECT_NEAR(TriangleArea(flat, ring.triangles), 3.14159265f * 3.0f, 0.03f);

  Mesh rr;
  shapes::AddRoundedRect(rr, {0, 0}, {4, 2}, 0.5f, {1, 1, 1, 1}, 16);
  flat.clear();
  for (const auto& v : rr.vertices) flat.emplace_back(v);
  // Rounding the four corners removes (4 - pi) * r * r, about 0.215 for r = 0.5, from the 4 by 2
  // rectangle.
  EXPECT_NEAR(TriangleArea(flat, rr.triangles), 8.0f - (4.0f - 3.14159265f) * 0.25f, 0.01f);
  for (const auto& v : rr.vertices) {
    EXPECT_GE(v.x, -1e-5f);
    EXPECT_LE(v.y, 2.0f + 1e-5f);
  }

  Mesh line;
  const glm::vec2 pts[] = {{0, 0}, {4, 0}, {4, 3}};
  // At the mitred corner the outer side gains what the inner side loses, so the area stays width
  // times centre line length: 0.5 * 7 = 3.5.
  shapes::AddPolyline(line, pts, 0.5f, {1, 1, 1, 1});
  flat.clear();
  for (const auto& v : line.vertices) flat.emplace_back(v);
  // Two segments 4 and 3 long, half a unit wide, mitred at the corner.
  EXPECT_NEAR(TriangleArea(flat, line.triangles), 0.5f * 7.0f, 0.01f);
  EXPECT_TRUE(line.Validate());
}

TEST(ShapesTest, GradientsRunBottomToTopAndLeftToRight) {
  Mesh v;
  shapes::AddGradientRect(v, {0, 0}, {1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1});
  for (size_t i = 0; i < v.vertices.size(); ++i) {
    // colors runs parallel to vertices. The first colour belongs to the edge at y = 0 and the
    // second to the opposite edge.
    EXPECT_EQ(v.colors[i], v.vertices[i].y == 0.0f ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));
  }
  Mesh h;
  shapes::AddGradientRect(h, {0, 0}, {1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, shapes::GradientDirection::Horizontal);
  for (size_t i = 0; i < h.vertices.size(); ++i) {
    EXPECT_EQ(h.colors[i], h.vertices[i].x == 0.0f ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));
  }
  Mesh hill;
  const glm::vec2 outline[] = {{0, 0}, {4, 0}, {3, 2}, {2, 1}, {1, 3}};
  // The colour follows height between the lowest and highest point, here 0 to 3, so the point at y
  // = 1 gets 1/3. The checks index colors by outline position, so the mesh has to keep the
  // outline's order.
  shapes::AddPolygonVerticalGradient(hill, outline, {0, 0, 0, 1}, {1, 1, 1, 1});
  EXPECT_EQ(hill.colors[4], glm::vec4(1, 1, 1, 1));      // the highest point
  EXPECT_NEAR(hill.colors[3].r, 1.0f / 3.0f, 1e-5f);     // a third of the way up
}

TEST(MeshTest, ValidateNamesTheProblem) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
  m.triangles = {0, 1, 3};
  std::string why;
  EXPECT_FALSE(m.Validate(&why));
  EXPECT_NE(why.find("index 3"), std::string::npos);
  m.triangles = {0, 1};
  EXPECT_FALSE(m.Validate(&why));
  m.triangles = {0, 1, 2};
  // One colour for three vertices is refused, while no colours at all, as tested below, is valid.
  m.colors = {{1, 1, 1, 1}};
  EXPECT_FALSE(m.Validate(&why));
  EXPECT_NE(why.find("colours"), std::string::npos);
  m.colors.clear();
  EXPECT_TRUE(m.Validate(&why));
}

}  // namespace
}  // namespace engine
