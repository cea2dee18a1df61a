/*
 * Paints the menu icons from simple shapes laid out in a unit square whose y axis points up, with
 * later shapes covering or cutting into earlier ones. Each getter keeps its sprite in a
 * function-local static, so the first call does the painting and later calls hand back the same
 * shared pointer by reference. No setup call is needed, and the reference stays good until statics
 * are destroyed at exit. The two plain arrows share one helper that mirrors its shape.
 */
#include "content/ui/menu_art.h"

#include "content/ui/ui_art.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace content::ui::art {

const std::shared_ptr<engine::Sprite>& CalendarIcon() {
  static const auto s = [] {
    Painter p(192);
    p.RoundRect({0.14f, 0.12f}, {0.86f, 0.78f}, 0.09f);
    // The cut-out leaves a frame 0.06 wide at the sides and 0.18 at the top (0.78 - 0.6), which
    // forms the page's header.
    p.Erase().RoundRect({0.2f, 0.18f}, {0.8f, 0.6f}, 0.04f);
    // Back to painting; otherwise the rings and the tick would be cut away.
    p.Erase(false);
    // Rings at the top, a tick on the page.
    p.Line({0.34f, 0.72f}, {0.34f, 0.88f}, 0.08f).Line({0.66f, 0.72f}, {0.66f, 0.88f}, 0.08f);
    p.Line({0.34f, 0.39f}, {0.46f, 0.28f}, 0.08f).Line({0.46f, 0.28f}, {0.67f, 0.5f}, 0.08f);
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& WheelIcon() {
  static const auto s = [] {
    Painter p(192);
    const glm::vec2 c(0.5f, 0.52f);
    p.Ring(c, 0.38f, 0.08f);
    for (int i = 0; i < 8; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
      // Spokes are 45 degrees apart: i = 2 points straight up and ends at (0.5, 0.86), where the
      // pointer's tip meets it.
      p.Line(c, c + 0.34f * glm::vec2(std::cos(a), std::sin(a)), 0.045f);
    }
    p.Disc(c, 0.1f);
    // The pointer at the top.
    p.Polygon({{0.42f, 0.98f}, {0.58f, 0.98f}, {0.5f, 0.84f}});
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& BikeIcon() {
  static const auto s = [] {
    Painter p(192);
    p.Ring({0.22f, 0.3f}, 0.15f, 0.06f).Ring({0.78f, 0.3f}, 0.15f, 0.06f);
    p.Line({0.22f, 0.3f}, {0.45f, 0.42f}, 0.06f).Line({0.45f, 0.42f}, {0.68f, 0.56f}, 0.06f);
    p.Line({0.78f, 0.3f}, {0.66f, 0.66f}, 0.06f).Line({0.6f, 0.7f}, {0.74f, 0.72f}, 0.06f);
    p.Polygon({{0.3f, 0.5f}, {0.62f, 0.52f}, {0.56f, 0.64f}, {0.34f, 0.6f}});
    p.Line({0.16f, 0.55f}, {0.34f, 0.56f}, 0.07f);
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& HelmetIcon() {
  static const auto s = [] {
    Painter p(192);
    p.Disc({0.48f, 0.5f}, 0.34f);
    // Flattens the disc, which reaches down to 0.16, at y = 0.3. The bar along the bottom goes
    // down to 0.22, so it has to be painted after this cut.
    p.Erase().RoundRect({0.0f, 0.0f}, {1.0f, 0.3f}, 0.0f);
    p.Erase().RoundRect({0.52f, 0.36f}, {0.86f, 0.56f}, 0.06f);
    p.Erase(false);
    p.RoundRect({0.14f, 0.22f}, {0.56f, 0.34f}, 0.05f);
    p.Polygon({{0.2f, 0.74f}, {0.84f, 0.7f}, {0.8f, 0.78f}, {0.3f, 0.82f}});
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& GridIcon() {
  static const auto s = [] {
    Painter p(192);
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 3; ++c) {
        // Cells of 0.22 by 0.28 on steps of 0.28 and 0.34 leave a gap of 0.06 both ways.
        const glm::vec2 min(0.1f + 0.28f * static_cast<float>(c), 0.18f + 0.34f * static_cast<float>(r));
        p.RoundRect(min, min + glm::vec2(0.22f, 0.28f), 0.05f);
      }
    }
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& LockIcon() {
  static const auto s = [] {
    Painter p(192);
    p.Arc({0.5f, 0.58f}, 0.2f, 0.09f, 0.0f, 180.0f);
    // The legs start at the arc's two ends (0.5 ± 0.2) and run below the body's top edge at 0.52,
    // so no gap shows.
    p.Line({0.3f, 0.58f}, {0.3f, 0.46f}, 0.09f).Line({0.7f, 0.58f}, {0.7f, 0.46f}, 0.09f);
    p.RoundRect({0.18f, 0.1f}, {0.82f, 0.52f}, 0.08f);
    p.Erase().Disc({0.5f, 0.34f}, 0.07f).Line({0.5f, 0.34f}, {0.5f, 0.2f}, 0.06f);
    return p.Sprite();
  }();
  return s;
}

const std::shared_ptr<engine::Sprite>& TickIcon() {
  static const auto s = [] {
    Painter p(192);
    p.Line({0.18f, 0.5f}, {0.42f, 0.26f}, 0.14f).Line({0.42f, 0.26f}, {0.84f, 0.72f}, 0.14f);
    return p.Sprite();
  }();
  return s;
}

namespace {
std::shared_ptr<engine::Sprite> Arrow(bool left) {
  Painter p(192);
  // The tip is at a and both open ends are at b; the right arrow's values are one minus the
  // left's.
  const float a = left ? 0.3f : 0.7f, b = left ? 0.66f : 0.34f;
  p.Line({b, 0.2f}, {a, 0.5f}, 0.13f).Line({a, 0.5f}, {b, 0.8f}, 0.13f);
  return p.Sprite();
}
}  // namespace

const std::shared_ptr<engine::Sprite>& ArrowLeftIcon() {
  static const auto s = Arrow(true);
  return s;
}

const std::shared_ptr<engine::Sprite>& ArrowRightIcon() {
  static const auto s = Arrow(false);
  return s;
}

const std::shared_ptr<engine::Sprite>& BackIcon() {
  static const auto s = [] {
    Painter p(192);
    p.Arc({0.52f, 0.44f}, 0.28f, 0.11f, -90.0f, 90.0f);
    p.Line({0.52f, 0.16f}, {0.3f, 0.16f}, 0.11f);
    // The head's base is centred on the arc's upper end, (0.52, 0.44 + 0.28).
    p.Polygon({{0.52f, 0.9f}, {0.52f, 0.54f}, {0.24f, 0.72f}});
    return p.Sprite();
  }();
  return s;
}

}  // namespace content::ui::art
