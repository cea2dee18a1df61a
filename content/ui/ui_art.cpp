/*
 * Paints the UI's icons, panels and area pictures in code and wraps them as sprites. A Painter
 * shape method scales its fractional coordinates to pixels, builds a signed distance function and
 * hands it with a bounding box to Shape, which turns distance into coverage and blends or erases.
 * Order matters throughout: later shapes cover earlier ones, and the colour and erase mode stay in
 * force until changed. Finish turns the premultiplied buffer into straight-alpha bytes, and Sprite
 * wraps those. The getters without arguments paint on their first call and then return the same
 * sprite, while AreaPicture paints a new one per call.
 */
#include "content/ui/ui_art.h"

#include "engine/render/procedural_art.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace content::ui::art {

namespace {

// Positive when b lies counter-clockwise of a with y up; Polygon uses the sign to tell which side
// of an edge a point is on.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Projects p onto the line through a and b and clamps to the ends. For a = (0, 0), b = (10, 0), p
// = (13, 4), h clamps from 1.3 to 1 and the result is 5.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // A zero-length segment would divide by zero, so h stays 0 and the distance is simply the one to
  // a.
  const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

// The result is in whatever unit c and r share: Arc passes pixels, Star and Starburst pass
// fractions of the side.
glm::vec2 OnCircle(glm::vec2 c, float r, float deg) {
  const float a = glm::radians(deg);
  return c + r * glm::vec2(std::cos(a), std::sin(a));
}

// An arrowhead at the end of an arc, pointing along the way the arc runs.
std::vector<glm::vec2> ArrowHead(glm::vec2 c, float r, float atDeg, bool counterClockwise, float length, float halfWidth) {
  const float a = glm::radians(atDeg);
  const glm::vec2 n(std::cos(a), std::sin(a));
  // The radius direction turned a quarter turn, left for counter-clockwise and right for
  // clockwise. At 0 degrees n is (1, 0), so t is (0, 1) or (0, -1).
  const glm::vec2 t = counterClockwise ? glm::vec2(-n.y, n.x) : glm::vec2(n.y, -n.x);
  const glm::vec2 end = c + r * n;
  // The base straddles the arc's end along the radius and the tip lies `length` past it, so
  // halfWidth must exceed half the stroke for the barbs to show.
  return {end + t * length, end + n * halfWidth, end - n * halfWidth};
}

// Taking a const reference lets a whole chain on a temporary Painter be passed in; the temporary
// lives until the full expression ends, after the sprite has been made.
std::shared_ptr<engine::Sprite> Make(const Painter& p) { return p.Sprite(); }

}  // namespace

// Both factors are widened before multiplying so the product isn't computed in int. The canvas
// starts fully transparent.
Painter::Painter(int size) : size_(size), px_(static_cast<size_t>(size) * static_cast<size_t>(size), glm::vec4(0.0f)) {}

// Leaves the erase mode alone, so choosing a colour after Erase() doesn't resume painting; that
// takes Erase(false).
Painter& Painter::Colour(engine::Color c) {
  colour_ = c;
  return *this;
}

Painter& Painter::Erase(bool on) {
  erase_ = on;
  return *this;
}

// The box is in fractions of the side, but sdf receives pixel positions and must return pixels,
// negative inside. The box has to enclose the shape, since pixels beyond it and its small margin
// are never tested.
template <class Sdf>
void Painter::Shape(glm::vec2 min, glm::vec2 max, Sdf sdf) {
  const float s = static_cast<float>(size_);
  // The extra two pixels leave room for the soft edge, and the clamps keep indices on the canvas.
  // A shape wholly outside gives an empty range and paints nothing.
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x * s)) - 2);
  const int x1 = std::min(size_ - 1, static_cast<int>(std::ceil(max.x * s)) + 2);
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y * s)) - 2);
  const int y1 = std::min(size_ - 1, static_cast<int>(std::ceil(max.y * s)) + 2);
  // Premultiplied once here to match px_, so the blend below needs no division.
  const glm::vec4 src(glm::vec3(colour_) * colour_.a, colour_.a);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Distances in pixels, y up; one pixel of soft edge.
      const glm::vec2 p((static_cast<float>(x) + 0.5f), (static_cast<float>(y) + 0.5f));
      // A pixel centre exactly on the edge gets half cover; half a pixel inside gives 1 and half a
      // pixel outside gives 0. This ramp is one pixel wide only because distances are in pixels.
      const float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      // Rows are stored top first while shapes use y up, hence the flip: at size 192, y = 0 lands
      // in row 191.
      glm::vec4& d = px_[static_cast<size_t>(size_ - 1 - y) * static_cast<size_t>(size_) + static_cast<size_t>(x)];
      if (erase_) {
        // Scaling all four channels together keeps the pixel premultiplied; the current colour
        // plays no part.
        d *= 1.0f - cover;
      } else {
        // Source-over blending. White at alpha 0.55 with full cover gives 0.55 plus 0.45 of what
        // was there, so overlapping translucent shapes build up.
        d = src * cover + d * (1.0f - src.a * cover);
      }
    }
  }
}

Painter& Painter::Disc(glm::vec2 c, float r) {
  const float s = static_cast<float>(size_);
  const glm::vec2 cp = c * s;
  const float rp = r * s;
  Shape(c - glm::vec2(r), c + glm::vec2(r), [=](glm::vec2 p) { return glm::length(p - cp) - rp; });
  return *this;
}

Painter& Painter::Ring(glm::vec2 c, float r, float w) {
  const float s = static_cast<float>(size_);
  const glm::vec2 cp = c * s;
  const float rp = r * s, hw = w * s * 0.5f;
  // r is the middle of the band, which reaches w / 2 to either side. Taking the absolute distance
  // to that circle makes the hole count as outside.
  Shape(c - glm::vec2(r + w), c + glm::vec2(r + w), [=](glm::vec2 p) { return std::abs(glm::length(p - cp) - rp) - hw; });
  return *this;
}

// Expects toDeg to be no less than fromDeg; with a negative span only the two end caps would be
// painted. Angles may be negative or pass 360, as in -90 to 90 or 110 to 400.
Painter& Painter::Arc(glm::vec2 c, float r, float w, float fromDeg, float toDeg) {
  const float s = static_cast<float>(size_);
  const glm::vec2 cp = c * s;
  const float rp = r * s, hw = w * s * 0.5f;
  const glm::vec2 a = OnCircle(cp, rp, fromDeg), b = OnCircle(cp, rp, toDeg);
  const float span = toDeg - fromDeg;
  Shape(c - glm::vec2(r + w), c + glm::vec2(r + w), [=](glm::vec2 p) {
    const glm::vec2 d = p - cp;
    float deg = glm::degrees(std::atan2(d.y, d.x)) - fromDeg;
    // Wraps the angle past the start into 0 to 360. fmod keeps the sign, so 360 is added and the
    // remainder taken again. For an arc from 110 to 400, a point at 30 degrees gives -80, then
    // 280, which is within the span of 290.
    deg = std::fmod(std::fmod(deg, 360.0f) + 360.0f, 360.0f);
    if (deg <= span) return std::abs(glm::length(d) - rp) - hw;
    // Outside the sweep the nearest part is one of the two ends, and measuring to those points
    // gives the round caps.
    return std::min(glm::length(p - a), glm::length(p - b)) - hw;
  });
  return *this;
}

// The stroke extends w / 2 beyond both a and b, so equal end points give a dot.
Painter& Painter::Line(glm::vec2 a, glm::vec2 b, float w) {
  const float s = static_cast<float>(size_);
  const glm::vec2 ap = a * s, bp = b * s;
  const float hw = w * s * 0.5f;
  Shape(glm::min(a, b) - glm::vec2(w), glm::max(a, b) + glm::vec2(w),
        [=](glm::vec2 p) { return SegmentDistance(p, ap, bp) - hw; });
  return *this;
}

// Points may run in either direction, and the last joins back to the first. Where an outline
// overlaps itself, the even-odd rule leaves a hole.
Painter& Painter::Polygon(const std::vector<glm::vec2>& points) {
  if (points.size() < 3) return *this;
  const float s = static_cast<float>(size_);
  std::vector<glm::vec2> v;
  // The bounds stay in fractions, as Shape expects, while v holds the same points in pixels for
  // the distance test.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (glm::vec2 q : points) {
    v.push_back(q * s);
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  Shape(lo, hi, [v](glm::vec2 p) {
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      d = std::min(d, SegmentDistance(p, v[j], v[i]));
      // Counts edges crossed by a ray going towards +x. An upward edge counts when p is on its
      // left, a downward one when p isn't. The half-open test (>= at one end, < at the other)
      // keeps a vertex shared by two edges from being counted twice.
      const bool c1 = p.y >= v[j].y, c2 = p.y < v[i].y;
      const float side = Cross(v[i] - v[j], p - v[j]);
      if ((c1 && c2 && side > 0.0f) || (!c1 && !c2 && side <= 0.0f)) inside = !inside;
    }
    return inside ? -d : d;
  });
  return *this;
}

Painter& Painter::RoundRect(glm::vec2 min, glm::vec2 max, float radius) {
  const float s = static_cast<float>(size_);
  const glm::vec2 c = (min + max) * 0.5f * s, half = (max - min) * 0.5f * s;
  // The radius can't exceed half the shorter side, or the corner circles would overlap and the
  // formula below would break.
  const float r = std::min(radius * s, std::min(half.x, half.y));
  Shape(min, max, [=](glm::vec2 p) {
    // abs folds all four corners onto one, and q is then measured from the centre of that corner's
    // circle.
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
    // The first term measures outside the inner box, the second inside it. With half = (30, 10)
    // and r = 5, a point 28 right and 9 up of the centre has q = (3, 4), so 5 - 5 = 0: exactly on
    // the curve.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
  });
  return *this;
}

Painter& Painter::RoundRectFrame(glm::vec2 min, glm::vec2 max, float radius, float width) {
  const float s = static_cast<float>(size_);
  const glm::vec2 c = (min + max) * 0.5f * s, half = (max - min) * 0.5f * s;
  const float r = std::min(radius * s, std::min(half.x, half.y));
  const float hw = width * s * 0.5f;
  // The stroke is centred on the rectangle's edge, so it reaches width / 2 outside min and max;
  // the box is widened to include that.
  Shape(min - glm::vec2(width), max + glm::vec2(width), [=](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
    const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    return std::abs(d) - hw;
  });
  return *this;
}

// Changes nothing in the painter, so it can be called midway and painting continued. Rows are
// already top first and are copied in order.
engine::Bitmap Painter::Finish() const {
  engine::Bitmap out(size_, size_);
  for (size_t i = 0; i < px_.size(); ++i) {
    const glm::vec4 p = px_[i];
    const float a = std::clamp(p.a, 0.0f, 1.0f);
    // Divides the alpha back out. Empty pixels would divide by zero and become white instead of
    // black, which keeps dark colour out of soft edges if the texture is filtered.
    const glm::vec3 rgb = a > 0.0f ? glm::clamp(glm::vec3(p) / a, 0.0f, 1.0f) : glm::vec3(1.0f);
    // Rounds to nearest rather than truncating, so 0.5 becomes 128, not 127.
    out.rgba[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(rgb.r * 255.0f));
    out.rgba[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(rgb.g * 255.0f));
    out.rgba[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(rgb.b * 255.0f));
    out.rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
  }
  return out;
}

std::shared_ptr<engine::Sprite> Painter::Sprite() const { return engine::Sprite::FromBitmap(Finish()); }

// --- Panels -----------------------------------------------------------------------------

const std::shared_ptr<engine::Sprite>& Rounded() {
  // A function-local static: built on the first call, with initialisation guarded by the language
  // if threads race, and kept so the returned reference stays valid. The other getters without
  // arguments do the same.
  static const auto s =
      engine::Sprite::FromBitmap(engine::art::RoundedRect(96, 30.0f), 100.0f, glm::vec2(0.5f), glm::vec4(32.0f));
  return s;
}

const std::shared_ptr<engine::Sprite>& Shadow() {
  static const auto s = engine::Sprite::FromBitmap(engine::art::SoftShadow(96, 30.0f, 18.0f), 100.0f, glm::vec2(0.5f),
                                                   glm::vec4(66.0f));
  return s;
}

const std::shared_ptr<engine::Sprite>& Disc() {
  static const auto s = engine::Sprite::FromBitmap(engine::art::Disc(256));
  return s;
}

const std::shared_ptr<engine::Sprite>& Ring() {
  // The outer edge is 0.44 + 0.05 = 0.49, just inside the square, so the soft edge isn't cut off.
  static const auto s = Make(Painter(256).Ring({0.5f, 0.5f}, 0.44f, 0.1f));
  return s;
}

const std::shared_ptr<engine::Sprite>& SoftGlow() {
  static const auto s = [] {
    const int n = 128;
    engine::Bitmap b(n, n);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
        // Falls from 1 at the centre to 0 at the circle touching the sides; the clamp keeps the
        // corners empty. Squaring softens the fade: halfway out, alpha is 0.25.
        const float k = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        b.SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, k * k));
      }
    }
    return engine::Sprite::FromBitmap(std::move(b));
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& Streak() {
  static const auto s = [] {
    const int w = 256, h = 16;
    engine::Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / w;
        // A thin head on the left that trails off to the right.
        const float along = std::clamp(u * 8.0f, 0.0f, 1.0f) * (1.0f - u);
        const float across = 1.0f - std::abs((static_cast<float>(y) + 0.5f) / h * 2.0f - 1.0f);
        // The factor 1.6 lifts the middle past 1 near the head, where 0.875 x 1.6 = 1.4, so the
        // clamp makes a solid core there.
        b.SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, std::clamp(along * across * 1.6f, 0.0f, 1.0f)));
      }
    }
    return engine::Sprite::FromBitmap(std::move(b));
  }();
  return s;
}

// --- Icons ------------------------------------------------------------------------------

const std::shared_ptr<engine::Sprite>& PauseIcon() {
  static const auto s =
      Make(Painter(192).Line({0.36f, 0.27f}, {0.36f, 0.73f}, 0.15f).Line({0.64f, 0.27f}, {0.64f, 0.73f}, 0.15f));
  return s;
}

const std::shared_ptr<engine::Sprite>& HomeIcon() {
  // The doorway starts at 0.1, below the wall's foot at 0.14, so its lower rounded corners fall
  // outside the house and the opening meets the ground squarely.
  static const auto s = Make(Painter(192)
                                 .Polygon({{0.5f, 0.86f}, {0.1f, 0.5f}, {0.23f, 0.5f}, {0.23f, 0.14f}, {0.77f, 0.14f},
                                           {0.77f, 0.5f}, {0.9f, 0.5f}})
                                 .Erase()
                                 .RoundRect({0.42f, 0.1f}, {0.58f, 0.4f}, 0.04f));
  return s;
}

const std::shared_ptr<engine::Sprite>& RestartIcon() {
  static const auto s = [] {
    Painter p(192);
    // Sweeps 290 degrees and leaves a gap from 40 to 110. The head sits at the start and points
    // clockwise, into that gap.
    p.Arc({0.5f, 0.5f}, 0.29f, 0.12f, 110.0f, 400.0f);
    p.Polygon(ArrowHead({0.5f, 0.5f}, 0.29f, 110.0f, false, 0.2f, 0.17f));
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& PlayIcon() {
  static const auto s = Make(Painter(192).Polygon({{0.32f, 0.2f}, {0.32f, 0.8f}, {0.82f, 0.5f}}));
  return s;
}

const std::shared_ptr<engine::Sprite>& CloseIcon() {
  static const auto s =
      Make(Painter(192).Line({0.24f, 0.24f}, {0.76f, 0.76f}, 0.15f).Line({0.24f, 0.76f}, {0.76f, 0.24f}, 0.15f));
  return s;
}

const std::shared_ptr<engine::Sprite>& GearIcon() {
  static const auto s = [] {
    Painter p(192);
    const glm::vec2 c(0.5f, 0.5f);
    p.Disc(c, 0.3f);
    // Eight square-ended teeth round the rim.
    for (int i = 0; i < 8; ++i) {
      const float a = glm::radians(45.0f * static_cast<float>(i));
      const glm::vec2 along(std::cos(a), std::sin(a)), across(-along.y, along.x);
      // Teeth begin at 0.24, well inside the disc's 0.3, so no seam shows between them and the
      // rim.
      const glm::vec2 inner = c + along * 0.24f, outer = c + along * 0.43f;
      p.Polygon({inner - across * 0.075f, outer - across * 0.06f, outer + across * 0.06f, inner + across * 0.075f});
    }
    // The hole is cut last; cut earlier, anything painted over it afterwards would fill it again.
    p.Erase().Disc(c, 0.12f);
    return p.Sprite();
  }();
  return s;
}

namespace {
// The box and the horn overlap between x = 0.24 and 0.3, which hides the join. Returns the same
// painter so each icon can chain its own marks.
Painter& Speaker(Painter& p) {
  return p.RoundRect({0.1f, 0.37f}, {0.3f, 0.63f}, 0.04f)
      .Polygon({{0.24f, 0.37f}, {0.48f, 0.17f}, {0.48f, 0.83f}, {0.24f, 0.63f}});
}
Painter& Phone(Painter& p) {
  return p.RoundRectFrame({0.35f, 0.17f}, {0.65f, 0.83f}, 0.07f, 0.07f).Line({0.46f, 0.26f}, {0.54f, 0.26f}, 0.05f);
}
}  // namespace

const std::shared_ptr<engine::Sprite>& SoundOnIcon() {
  static const auto s = [] {
    Painter p(192);
    // The arcs share a centre just past the horn's mouth at x = 0.48 and open 50 degrees either
    // side of straight right.
    Speaker(p).Arc({0.5f, 0.5f}, 0.16f, 0.07f, -50.0f, 50.0f).Arc({0.5f, 0.5f}, 0.31f, 0.07f, -50.0f, 50.0f);
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& SoundOffIcon() {
  static const auto s = [] {
    Painter p(192);
    Speaker(p).Line({0.6f, 0.37f}, {0.86f, 0.63f}, 0.08f).Line({0.6f, 0.63f}, {0.86f, 0.37f}, 0.08f);
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& VibrationOnIcon() {
  static const auto s = [] {
    Painter p(192);
    Phone(p)
        .Line({0.22f, 0.36f}, {0.22f, 0.64f}, 0.06f)
        .Line({0.1f, 0.42f}, {0.1f, 0.58f}, 0.06f)
        .Line({0.78f, 0.36f}, {0.78f, 0.64f}, 0.06f)
        .Line({0.9f, 0.42f}, {0.9f, 0.58f}, 0.06f);
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& VibrationOffIcon() {
  static const auto s = [] {
    Painter p(192);
    // The wide slash is erased first and the narrow one painted inside it, leaving a clear gap of
    // (0.16 - 0.07) / 2 = 0.045 on both sides. Without Erase(false) the second line would only
    // erase again.
    Phone(p).Erase().Line({0.16f, 0.14f}, {0.84f, 0.86f}, 0.16f).Erase(false).Line({0.16f, 0.14f}, {0.84f, 0.86f}, 0.07f);
    return p.Sprite();
  }();
  return s;
}

namespace {
// The two variants mirror each other left to right: 25 to 150 degrees becomes 30 to 155, since x
// maps to 180 - x. The head goes on the arc's end for counter-clockwise and on its start for
// clockwise.
std::shared_ptr<engine::Sprite> LeanArrow(bool counterClockwise) {
  Painter p(224);
  const glm::vec2 c(0.5f, 0.36f);
  // The arrow rides over a little bike: two wheels and the frame between them.
  p.Ring({0.3f, 0.22f}, 0.09f, 0.055f).Ring({0.7f, 0.22f}, 0.09f, 0.055f).Line({0.3f, 0.22f}, {0.5f, 0.36f}, 0.05f).Line(
      {0.5f, 0.36f}, {0.7f, 0.22f}, 0.05f);
  if (counterClockwise) {
    p.Arc(c, 0.4f, 0.1f, 25.0f, 150.0f).Polygon(ArrowHead(c, 0.4f, 150.0f, true, 0.17f, 0.15f));
  } else {
    p.Arc(c, 0.4f, 0.1f, 30.0f, 155.0f).Polygon(ArrowHead(c, 0.4f, 30.0f, false, 0.17f, 0.15f));
  }
  return p.Sprite();
}
}  // namespace

const std::shared_ptr<engine::Sprite>& LeanBackIcon() {
  static const auto s = LeanArrow(true);
  return s;
}

const std::shared_ptr<engine::Sprite>& LeanForwardIcon() {
  static const auto s = LeanArrow(false);
  return s;
}

const std::shared_ptr<engine::Sprite>& PedalIcon() {
  static const auto s = [] {
    Painter p(256);
    p.RoundRect({0.2f, 0.06f}, {0.8f, 0.94f}, 0.12f).Erase();
    // Erase mode is still on, so these are slots cut through the plate. The radius equals half
    // their height, which makes the ends fully round.
    for (float y : {0.24f, 0.38f, 0.52f, 0.66f, 0.8f}) p.RoundRect({0.3f, y - 0.028f}, {0.7f, y + 0.028f}, 0.028f);
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& BoltIcon() {
  static const auto s = Make(Painter(192).Polygon(
      {{0.6f, 0.94f}, {0.22f, 0.44f}, {0.46f, 0.44f}, {0.36f, 0.06f}, {0.78f, 0.58f}, {0.53f, 0.58f}}));
  return s;
}

const std::shared_ptr<engine::Sprite>& VideoIcon() {
  // The lens overlaps the body from 0.62 to 0.66 so they join, and the triangle is cut out
  // afterwards.
  static const auto s = Make(Painter(160)
                                 .RoundRect({0.08f, 0.24f}, {0.66f, 0.76f}, 0.1f)
                                 .Polygon({{0.62f, 0.5f}, {0.92f, 0.74f}, {0.92f, 0.26f}})
                                 .Erase()
                                 .Polygon({{0.28f, 0.36f}, {0.28f, 0.64f}, {0.5f, 0.5f}}));
  return s;
}

const std::shared_ptr<engine::Sprite>& ClockIcon() {
  static const auto s = Make(Painter(160)
                                 .Ring({0.5f, 0.5f}, 0.38f, 0.1f)
                                 .Line({0.5f, 0.5f}, {0.5f, 0.74f}, 0.09f)
                                 .Line({0.5f, 0.5f}, {0.67f, 0.42f}, 0.09f));
  return s;
}

const std::shared_ptr<engine::Sprite>& Swirl() {
  // Each arc repeats every 120 degrees, so the picture looks the same after a third of a turn. The
  // inner arcs end 5 degrees short of the outer ones.
  static const auto s = Make(Painter(256)
                                 .Arc({0.5f, 0.5f}, 0.44f, 0.06f, 10.0f, 80.0f)
                                 .Arc({0.5f, 0.5f}, 0.44f, 0.06f, 130.0f, 200.0f)
                                 .Arc({0.5f, 0.5f}, 0.44f, 0.06f, 250.0f, 320.0f)
                                 .Arc({0.5f, 0.5f}, 0.37f, 0.04f, 40.0f, 75.0f)
                                 .Arc({0.5f, 0.5f}, 0.37f, 0.04f, 160.0f, 195.0f)
                                 .Arc({0.5f, 0.5f}, 0.37f, 0.04f, 280.0f, 315.0f));
  return s;
}

namespace {
// Alternates outer and inner corners, 180 / points degrees apart: 36 for five points. The first
// corner is a tip, so turnDeg = 90 stands the star upright.
std::vector<glm::vec2> Star(glm::vec2 c, float outer, float inner, int points, float turnDeg) {
  std::vector<glm::vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? outer : inner;
    v.push_back(OnCircle(c, r, turnDeg + 180.0f / static_cast<float>(points) * static_cast<float>(i)));
  }
  return v;
}
}  // namespace

const std::shared_ptr<engine::Sprite>& Coin() {
  // Layers go from back to front. The dark disc sits 0.04 lower than the bright one, so it shows
  // as a thick rim at the bottom, and the translucent arc comes last so the gold shows through it.
  static const auto s = Make(Painter(128)
                                 .Colour(engine::ColorFromHex(0xB8700F))
                                 .Disc({0.5f, 0.48f}, 0.47f)
                                 .Colour(engine::ColorFromHex(0xFFC62E))
                                 .Disc({0.5f, 0.52f}, 0.44f)
                                 .Colour(engine::ColorFromHex(0xE89A12))
                                 .Ring({0.5f, 0.52f}, 0.33f, 0.045f)
                                 .Colour(engine::ColorFromHex(0xFFF1A8))
                                 .Polygon(Star({0.5f, 0.52f}, 0.22f, 0.1f, 5, 90.0f))
                                 .Colour(engine::Color(1.0f, 1.0f, 1.0f, 0.55f))
                                 .Arc({0.5f, 0.52f}, 0.38f, 0.05f, 115.0f, 160.0f));
  return s;
}

const std::shared_ptr<engine::Sprite>& Trophy() {
  // The handles are painted before the cup, which covers their upper ends. The right handle uses
  // -90 to 90 to mirror the left one's 90 to 270.
  static const auto s = Make(Painter(256)
                                 .Colour(engine::ColorFromHex(0xE89A12))
                                 .Arc({0.28f, 0.64f}, 0.12f, 0.05f, 90.0f, 270.0f)
                                 .Arc({0.72f, 0.64f}, 0.12f, 0.05f, -90.0f, 90.0f)
                                 .RoundRect({0.3f, 0.08f}, {0.7f, 0.18f}, 0.03f)
                                 .RoundRect({0.44f, 0.16f}, {0.56f, 0.4f}, 0.02f)
                                 .Colour(engine::ColorFromHex(0xFFC62E))
                                 .Polygon({{0.26f, 0.86f}, {0.74f, 0.86f}, {0.7f, 0.56f}, {0.6f, 0.42f}, {0.4f, 0.42f},
                                           {0.3f, 0.56f}})
                                 .Colour(engine::ColorFromHex(0xFFF1A8))
                                 .Polygon(Star({0.5f, 0.66f}, 0.11f, 0.05f, 5, 90.0f))
                                 .Colour(engine::Color(1.0f, 1.0f, 1.0f, 0.5f))
                                 .Line({0.34f, 0.82f}, {0.37f, 0.6f}, 0.03f));
  return s;
}

const std::shared_ptr<engine::Sprite>& Starburst() {
  static const auto s = [] {
    Painter p(256);
    const glm::vec2 c(0.5f);
    for (int i = 0; i < 12; ++i) {
      const float a = 30.0f * static_cast<float>(i);
      // Each ray is 14 degrees wide in a 30 degree step, leaving gaps of 16 degrees between them.
      p.Polygon({c, OnCircle(c, 0.5f, a - 7.0f), OnCircle(c, 0.5f, a + 7.0f)});
    }
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& StarIcon() {
  // The darker star is larger and slightly lower, so it remains visible as a rim round the gold
  // one; the small pale star goes on top as a highlight.
  static const auto s = Make(Painter(256)
                                 .Colour(engine::ColorFromHex(0xD9860B))
                                 .Polygon(Star({0.5f, 0.47f}, 0.5f, 0.24f, 5, 90.0f))
                                 .Colour(engine::ColorFromHex(0xFFC62E))
                                 .Polygon(Star({0.5f, 0.49f}, 0.43f, 0.2f, 5, 90.0f))
                                 .Colour(engine::ColorFromHex(0xFFF1A8))
                                 .Polygon(Star({0.47f, 0.55f}, 0.16f, 0.07f, 5, 90.0f)));
  return s;
}

const std::shared_ptr<engine::Sprite>& StarSlot() {
  // Uses the same canvas size, centre and radii as the back layer of StarIcon, so the two line up
  // when drawn at the same place. Change them together.
  static const auto s = Make(Painter(256).Colour(engine::Color(1.0f)).Polygon(Star({0.5f, 0.47f}, 0.5f, 0.24f, 5, 90.0f)));
  return s;
}

const std::shared_ptr<engine::Sprite>& FlipIcon() {
  static const auto s = Make(Painter(256)
                                 .Colour(engine::Color(1.0f))
                                 .Arc({0.5f, 0.5f}, 0.34f, 0.11f, 60.0f, 330.0f)
                                 .Polygon(ArrowHead({0.5f, 0.5f}, 0.34f, 60.0f, true, 0.2f, 0.15f)));
  return s;
}

// Isn't cached, because the result depends on the palette; each call paints the whole picture
// again, so keep the sprite rather than calling repeatedly.
std::shared_ptr<engine::Sprite> AreaPicture(const AreaPalette& c) {
  // A wide scene squeezed into a square: the picture is shown stretched to 16:9, so
  // round things are painted narrow.
  Painter p(384);
  p.Colour(c.sky).RoundRect({0.0f, 0.0f}, {1.0f, 1.0f}, 0.04f);
  // The faint halo goes under the solid sun, which would otherwise be tinted by it.
  p.Colour(engine::WithAlpha(c.sun, 0.35f)).Disc({0.76f, 0.74f}, 0.16f);
  p.Colour(c.sun).Disc({0.76f, 0.74f}, 0.1f);
  // Follows the ridge from left to right and closes along the bottom edge, so no sky can show
  // beneath it. Nearer layers then cover its lower part.
  p.Colour(c.far).Polygon({{0.0f, 0.28f}, {0.14f, 0.62f}, {0.27f, 0.42f}, {0.42f, 0.7f}, {0.6f, 0.38f}, {0.78f, 0.58f},
                           {1.0f, 0.34f}, {1.0f, 0.0f}, {0.0f, 0.0f}});
  p.Colour(c.near).Polygon({{0.0f, 0.2f}, {0.2f, 0.34f}, {0.45f, 0.24f}, {0.7f, 0.4f}, {1.0f, 0.22f}, {1.0f, 0.0f},
                            {0.0f, 0.0f}});
  // The road a bike takes through the area, with a ramp.
  p.Colour(c.road).Polygon({{0.0f, 0.1f}, {0.5f, 0.1f}, {0.66f, 0.2f}, {0.68f, 0.2f}, {0.68f, 0.1f}, {1.0f, 0.1f},
                            {1.0f, 0.05f}, {0.0f, 0.05f}});
  // The lane marks lie within the road strip and clear of the ramp. They are only 0.007 high,
  // under 3 pixels at this size, and the two below keep the same colour.
  p.Colour(engine::WithAlpha(engine::Color(1.0f), 0.8f)).RoundRect({0.06f, 0.075f}, {0.12f, 0.082f}, 0.003f);
  p.RoundRect({0.24f, 0.075f}, {0.3f, 0.082f}, 0.003f).RoundRect({0.8f, 0.075f}, {0.86f, 0.082f}, 0.003f);
  return p.Sprite();
}

}  // namespace content::ui::art
