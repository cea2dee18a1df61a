/*
 * Builds the layered art of the snow theme, from a clouded sky at depth 160 to a row of pines at
 * depth 20. Two outlines are kept after being filled: the peaks, to fit the snow caps, and the
 * front drift, to stand the trees on. FrostDawn, GlacierNight and AuroraPeaks repaint this art.
 */
#include "content/backgrounds/backgrounds.h"

#include "engine/render/shapes.h"

namespace content::bg {

// White peaks and snowy pines.
Art MakeSnowArt() {
  using engine::ColorFromHex;
  Art art{"Snow", ColorFromHex(0x6F7F95), ColorFromHex(0xF4F8FF), {}};

  auto sky = NewMesh("Sky");
  AddSky(*sky, -150.0f, 260.0f, ColorFromHex(0xEEF5FB), ColorFromHex(0x8DB6DE));
  Rng clouds(12);
  for (float x = kLeft * 1.5f; x < kRight * 1.5f; x += clouds.Range(60.0f, 110.0f)) {
    AddCloud(*sky, {x, clouds.Range(55.0f, 130.0f)}, clouds.Range(16.0f, 30.0f), ColorFromHex(0xF7FAFD), -1.0f);
  }
  art.layers.push_back({"Sky", 160.0f, sky});

  auto far = NewMesh("Far");
  const auto peaks = Peaks(-18.0f, 30.0f, 65.0f, 50.0f, 110.0f, 22);
  AddFilledRidge(*far, peaks, -150.0f, ColorFromHex(0x8397B3), ColorFromHex(0xB8C7DA));
  // Caps on every summit: the top third of each peak.
  for (size_t i = 1; i + 1 < peaks.size(); i += 2) {
    const glm::vec2 top = peaks[i];
    // Mixing towards the neighbours puts the cap's lower corners on the slopes themselves. A
    // summit at (0, 40) with a foot at (-30, -20) gives (-9, 22).
    const glm::vec2 cap[3] = {glm::mix(top, peaks[i - 1], 0.3f), glm::mix(top, peaks[i + 1], 0.3f), top};
    engine::shapes::AddPolygon(*far, cap, ColorFromHex(0xF8FBFF), -0.2f);
  }
  art.layers.push_back({"Far", 95.0f, far});

  auto mid = NewMesh("Mid");
  AddFilledRidge(*mid, Ridge(-12.0f, 22.0f, 150.0f, 4.0f, 32), -150.0f, ColorFromHex(0xE4EDF6),
                 ColorFromHex(0xAFC3D8));
  art.layers.push_back({"Mid", 50.0f, mid});

  auto near = NewMesh("Near");
  const auto drift = Ridge(-5.0f, 4.0f, 55.0f, 3.0f, 42);
  AddFilledRidge(*near, drift, -150.0f, ColorFromHex(0xF2F6FB), ColorFromHex(0xC9D6E4));
  // AddPine takes this colour by pointer, so it needs a named variable.
  const engine::Color snowCap = ColorFromHex(0xFFFFFF);
  Rng pines(44);
  for (float x = kLeft; x < kRight; x += pines.Range(7.0f, 20.0f)) {
    AddPine(*near, {x, HeightAt(drift, x) - 0.5f}, pines.Range(7.0f, 13.0f), ColorFromHex(0x5A4330),
            ColorFromHex(0x2F5D50), &snowCap, -0.2f);
  }
  art.layers.push_back({"Near", 20.0f, near});
  return art;
}

}  // namespace content::bg
