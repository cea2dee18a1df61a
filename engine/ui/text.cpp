/*
 * Lays a string out in its rect and draws it as one textured quad, with a tinted copy beneath when
 * the object has an enabled Shadow. Sizes start in canvas units, are multiplied by pixels per unit
 * for FontLibrary, and its results are divided back. PopulateMesh repeats the best-fit search and
 * the overflow check only when the layout key or the string has changed, but requests the bitmap
 * on every pass that has text and a positive scale.
 */
#include "engine/ui/text.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_service.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

glm::vec2 AnchorFractions(TextAnchor a) {
  // Relies on the enum listing three anchors per row: LowerCenter is 7, so 7 % 3 = 1 and 7 / 3 = 2
  // give (0.5, 1).
  const int i = static_cast<int>(a);
  // x: 0 left .. 1 right; y: 0 top .. 1 bottom.
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace

float Text::PixelsPerUnit(float scale) const {
  return scale * gameObject().runtime().GetService<RenderService>().pixelRatio();
}

TextStyle Text::StyleFor(int size, float ppu, float wrapUnits) const {
  TextStyle s;
  s.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * ppu)));
  s.bold = fontStyle == FontStyle::Bold;
  s.lineSpacing = lineSpacing;
  // Zero stands for no wrapping, so a wrapped width is kept at 1 or more even in a collapsed rect.
  s.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(wrapUnits * ppu, 1.0f) : 0.0f;
  s.horizontalAlign = AnchorFractions(alignment).x;
  return s;
}

void Text::ShrinkToFit(int minSize) {
  resizeTextForBestFit = true;
  resizeTextMaxSize = fontSize;
  // The maximum is a snapshot of fontSize, and std::clamp needs its low bound no higher than its
  // high one, so fontSize must be at least 1.
  resizeTextMinSize = std::clamp(minSize, 1, fontSize);
}

int Text::FitSize(float ppu, const Rect& r) const {
  FontLibrary& fonts = FontLibrary::Get();
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
  // Sizes that fit grow no larger as the size goes up, so the largest is found by halving.
  auto fits = [&](int size) {
    const FontLibrary::Extent e = fonts.Measure(text, StyleFor(size, ppu, r.width));
    return !e.splitWord && e.height <= r.height * ppu + 0.5f && e.width <= r.width * ppu + 0.5f;
  };
  // The minimum is used even when it does not fit. Past this point lo is a size known to fit.
  if (!fits(lo)) return lo;
  while (lo < hi) {
    // Rounding up guarantees progress: with lo 10 and hi 11 it tries 11, whereas rounding down
    // would try 10 again without end.
    const int mid = (lo + hi + 1) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

float Text::preferredWidth() const {
  const float ppu = PixelsPerUnit(rectTransform().canvasScale());
  TextStyle s = StyleFor(fontSize, ppu, 0.0f);
  s.wrapWidth = 0.0f;
  return FontLibrary::Get().Measure(text, s).width / ppu;
}

float Text::preferredHeight() const {
  const float ppu = PixelsPerUnit(rectTransform().canvasScale());
  return FontLibrary::Get().Measure(text, StyleFor(fontSize, ppu, rectTransform().rect().width)).height / ppu;
}

void Text::PopulateMesh(UiMeshBuilder& b) {
  if (text.empty()) {
    // Forgetting the string makes it count as changed when it comes back, so it is measured again.
    laidOutText_.clear();
    overflowing_ = false;
    return;
  }
  const Rect r = rectTransform().rect();
  const float ppu = PixelsPerUnit(b.scale());
  if (ppu <= 0.0f) return;
  const Layout now{r.width,
                   r.height,
                   ppu,
                   fontSize,
                   resizeTextMinSize,
                   resizeTextMaxSize,
                   resizeTextForBestFit,
                   horizontalOverflow == HorizontalWrapMode::Wrap,
                   fontStyle == FontStyle::Bold,
                   lineSpacing};
  if (!(now == layout_) || text != laidOutText_) {
    layout_ = now;
    laidOutText_ = text;
    usedSize_ = resizeTextForBestFit ? FitSize(ppu, r) : fontSize;
    const FontLibrary::Extent e = FontLibrary::Get().Measure(text, StyleFor(usedSize_, ppu, r.width));
    // A pixel either way is rounding, not running over.
    overflowing_ = e.width > r.width * ppu + 1.0f || e.height > r.height * ppu + 1.0f;
  }
  const RenderedText set = FontLibrary::Get().Render(text, StyleFor(usedSize_, ppu, r.width));
  if (!set.texture) return;
  const glm::vec2 size(static_cast<float>(set.width) / ppu, static_cast<float>(set.height) / ppu);
  const glm::vec2 f = AnchorFractions(alignment);
  // Top-left of the bitmap in rect space (y up), then snapped to whole framebuffer pixels
  // so glyphs are not resampled (exact for unrotated text).
  glm::vec2 topLeft(r.xMin() + (r.width - size.x) * f.x, r.yMax() - (r.height - size.y) * f.y);
  const glm::vec2 screen = b.ToScreen(topLeft);
  const float ratio = ppu / b.scale();
  const glm::vec2 snapped = glm::round(screen * ratio) / ratio;
  // The y difference is taken the other way round because screen y grows downwards and rect y
  // upwards.
  topLeft += glm::vec2(snapped.x - screen.x, screen.y - snapped.y) / b.scale();
  const glm::vec2 lo(topLeft.x, topLeft.y - size.y), hi(topLeft.x + size.x, topLeft.y);
  if (const Shadow* sh = GetComponent<Shadow>(); sh && sh->enabled()) {
    glm::vec4 sc = sh->effectColor;
    // The shadow fades with the text: 0.5 under text at alpha 0.4 becomes 0.2.
    sc.a *= FinalColor(b.alpha()).a;
    b.AddQuad(lo + sh->effectDistance, hi + sh->effectDistance, sc, set.texture, set.uvMin, set.uvMax);
  }
  b.AddQuad(lo, hi, FinalColor(b.alpha()), set.texture, set.uvMin, set.uvMax);
}

}  // namespace engine
