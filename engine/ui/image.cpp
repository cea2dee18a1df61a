/*
 * Turns an Image's settings into triangles for the UI mesh builder and decides which pointer hits
 * count. PopulateMesh resolves rect, colour and texture, then hands over to Sliced or Filled when
 * those modes apply, or emits one quad. Geometry is in the rect's pivot-relative space with y up
 * while texture v runs down, so the top edge takes the smaller v. The hit test maps a screen point
 * back into that rect space and compares the sprite's alpha there with the threshold.
 */
#include "engine/ui/image.h"

#include "engine/core/game_object.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform& rt = rectTransform();
  // With both anchors on one point the parent's size drops out and sizeDelta is the whole size: a
  // 64x32 sprite at multiplier 2 becomes 32x16.
  rt.anchorMax = rt.anchorMin;
  rt.sizeDelta = glm::vec2(sprite->rect().z, sprite->rect().w) / std::max(pixelsPerUnitMultiplier, 1e-4f);
}

void Image::PopulateMesh(UiMeshBuilder& b) {
  Rect r = rectTransform().rect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const glm::vec4 c = FinalColor(b.alpha());
  // A fully transparent image adds no geometry, unless it has a material, which still gets its
  // mesh.
  if (c.a <= 0.0f && !material) return;
  const std::shared_ptr<Texture> tex = sprite ? sprite->texture() : nullptr;
  const glm::vec2 uv0 = sprite ? sprite->uvMin() : glm::vec2(0.0f);
  const glm::vec2 uv1 = sprite ? sprite->uvMax() : glm::vec2(1.0f);
  switch (type) {
    case Type::Sliced:
      if (sprite && sprite->border() != glm::vec4(0.0f)) {
        Sliced(b, r, c);
        return;
      }
      break;
    case Type::Filled:
      if (fillAmount < 1.0f) {
        Filled(b, r, c);
        return;
      }
      break;
    case Type::Simple:
      break;
  }
  if (preserveAspect && sprite && sprite->rect().w > 0.0f) {
    // Only one side shrinks, about the centre: a 200x100 rect with a square sprite has ratio 2
    // against 1, so the width drops to 100.
    const float aspect = sprite->rect().z / sprite->rect().w;
    const glm::vec2 centre = r.center();
    if (r.width / r.height > aspect) {
      r.width = r.height * aspect;
    } else {
      r.height = r.width / aspect;
    }
    r.x = centre.x - r.width * 0.5f;
    r.y = centre.y - r.height * 0.5f;
  }
  b.AddQuad(r.min(), r.max(), c, tex, uv0, uv1);
}

void Image::Sliced(UiMeshBuilder& b, const Rect& r, const glm::vec4& c) {
  const glm::vec4 border = sprite->border();  // left, bottom, right, top in sprite pixels
  const float ppu = std::max(pixelsPerUnitMultiplier, 1e-4f);
  // Only the drawn border is divided by the multiplier; the texture coordinates below keep sprite
  // pixels, so the multiplier resizes the corners without changing what they sample.
  float l = border.x / ppu, bo = border.y / ppu, ri = border.z / ppu, t = border.w / ppu;
  // Borders wider than the rect shrink together so the corners never overlap.
  if (l + ri > r.width) {
    // Borders of 30 and 10 in a width of 20 give k = 0.5, hence 15 and 5, and a middle column of
    // zero width.
    const float k = r.width / (l + ri);
    l *= k;
    ri *= k;
  }
  if (bo + t > r.height) {
    const float k = r.height / (bo + t);
    bo *= k;
    t *= k;
  }
  const float tw = static_cast<float>(sprite->texture()->width()), th = static_cast<float>(sprite->texture()->height());
  const glm::vec2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();
  const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
  const float us[4] = {uv0.x, uv0.x + border.x / tw, uv1.x - border.z / tw, uv1.x};
  // v runs down the texture: the bottom row of the rect samples the bottom of the sprite.
  const float vs[4] = {uv1.y, uv1.y - border.y / th, uv0.y + border.w / th, uv0.y};
  UiVertex v[16];
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) v[y * 4 + x] = {{xs[x], ys[y]}, {us[x], vs[y]}, c};
  }
  // Nine cells of two triangles need 54 indices; n counts those really written, 48 when the centre
  // is left out.
  std::uint32_t idx[54];
  size_t n = 0;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      const auto a = static_cast<std::uint32_t>(y * 4 + x);
      // One row up is four vertices on, so a, a+1, a+5, a+4 run counter-clockwise from the cell's
      // lower-left corner.
      for (std::uint32_t k : {a, a + 1, a + 5, a, a + 5, a + 4}) idx[n++] = k;
    }
  }
  b.AddTriangles(v, 16, idx, n, sprite->texture());
}

void Image::Filled(UiMeshBuilder& b, const Rect& r, const glm::vec4& c) {
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  const std::shared_ptr<Texture> tex = sprite ? sprite->texture() : nullptr;
  const glm::vec2 uv0 = sprite ? sprite->uvMin() : glm::vec2(0.0f);
  const glm::vec2 uv1 = sprite ? sprite->uvMax() : glm::vec2(1.0f);
  // Gives a point the texture coordinate it would have in the full image, so a partial fill crops
  // the picture instead of squeezing it.
  auto uvAt = [&](glm::vec2 p) {
    return glm::vec2(uv0.x + (p.x - r.xMin()) / r.width * (uv1.x - uv0.x),
                     uv0.y + (r.yMax() - p.y) / r.height * (uv1.y - uv0.y));
  };
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    glm::vec2 lo = r.min(), hi = r.max();
    if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == Right) {
        // The origin side stays put and the opposite edge moves: x from -100 to 100 at fill 0.25
        // leaves 50 to 100.
        lo.x = hi.x - r.width * fill;
      } else {
        hi.x = lo.x + r.width * fill;
      }
    } else if (fillOrigin == Top) {
      lo.y = hi.y - r.height * fill;
    } else {
      hi.y = lo.y + r.height * fill;
    }
    const glm::vec2 tl = uvAt({lo.x, hi.y}), br = uvAt({hi.x, lo.y});
    b.AddQuad(lo, hi, c, tex, tl, br);
    return;
  }
  // Radial: a fan from the centre to the rect's edge, swept from the origin side.
  const glm::vec2 centre = r.center();
  const glm::vec2 half = r.size() * 0.5f;
  const float startDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const float start = glm::radians(startDeg[std::clamp(fillOrigin, 0, 3)]);
  const float sweep = glm::two_pi<float>() * fill;
  // Angles grow counter-clockwise with y up, so a clockwise sweep counts them down.
  const float dir = fillClockwise ? -1.0f : 1.0f;
  std::vector<float> offsets;  // angles past the start, along the sweep
  // Keeps each step to about 6 degrees at most: fill 0.26 sweeps 93.6 degrees and takes 16 steps.
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep / glm::radians(6.0f))));
  for (int i = 0; i <= steps; ++i) offsets.push_back(sweep * static_cast<float>(i) / static_cast<float>(steps));
  // The rect's corners must be on the outline or the fan would cut them off.
  for (glm::vec2 corner : {glm::vec2(half.x, half.y), glm::vec2(-half.x, half.y), glm::vec2(-half.x, -half.y),
                           glm::vec2(half.x, -half.y)}) {
    float off = (std::atan2(corner.y, corner.x) - start) * dir;
    // fmod keeps the sign of its input, so whole turns are added first. From the bottom going
    // clockwise, a square's upper-right corner is at -135 degrees, which becomes 225.
    off = std::fmod(off + 4.0f * glm::two_pi<float>(), glm::two_pi<float>());
    if (off > 0.0f && off < sweep) offsets.push_back(off);
  }
  // The fan joins neighbouring entries, so the appended corners must be sorted into sweep order.
  std::sort(offsets.begin(), offsets.end());
  std::vector<UiVertex> v;
  v.reserve(offsets.size() + 1);
  v.push_back({centre, uvAt(centre), c});
  for (float off : offsets) {
    const float a = start + dir * off;
    const glm::vec2 d(std::cos(a), std::sin(a));
    // Stretches the ray until it meets the nearer of the vertical and horizontal edges; the huge
    // value rules out an edge pair the ray runs parallel to.
    const float t = std::min(std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f,
                             std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f);
    const glm::vec2 p = centre + d * t;
    v.push_back({p, uvAt(p), c});
  }
  std::vector<std::uint32_t> idx;
  for (std::uint32_t i = 1; i + 1 < v.size(); ++i) idx.insert(idx.end(), {0u, i, i + 1});
  b.AddTriangles(v.data(), v.size(), idx.data(), idx.size(), tex);
}

bool Image::IsRaycastLocationValid(glm::vec2 screenPos) const {
  if (alphaHitTestMinimumThreshold <= 0.0f || !sprite) return true;
  const auto local = rectTransform().ScreenToLocal(screenPos);
  if (!local) return false;
  const Rect r = rectTransform().rect();
  if (r.width <= 0.0f || r.height <= 0.0f) return false;
  // Normalised from the rect's lower-left corner with y up, unlike the v coordinates used for
  // drawing.
  const glm::vec2 n((local->x - r.xMin()) / r.width, (local->y - r.yMin()) / r.height);
  return sprite->AlphaAt(n) >= alphaHitTestMinimumThreshold;
}

}  // namespace engine
