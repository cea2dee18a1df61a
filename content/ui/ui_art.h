#pragma once

#include "engine/render/bitmap.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

// The code-drawn art of the riding HUD, the pause panel, the countdown and the coin
// effect: icons painted from distance fields (so edges stay smooth at any size) and the
// rounded panels they sit on.
namespace content::ui::art {

// Paints shapes into a square bitmap with anti-aliased edges. Coordinates are fractions
// of the side, y up, (0, 0) the bottom-left corner; widths too.
class Painter {
 public:
  explicit Painter(int size);

  Painter& Colour(engine::Color c);
  // Shapes after this clear what is under them instead of painting.
  Painter& Erase(bool on = true);

  Painter& Disc(glm::vec2 centre, float radius);
  Painter& Ring(glm::vec2 centre, float radius, float width);
  // An arc of a ring from `fromDeg` to `toDeg` (counter-clockwise, 0 = +x), round ends.
  Painter& Arc(glm::vec2 centre, float radius, float width, float fromDeg, float toDeg);
  // A stroke with round ends.
  Painter& Line(glm::vec2 a, glm::vec2 b, float width);
  Painter& Polygon(const std::vector<glm::vec2>& points);
  Painter& RoundRect(glm::vec2 min, glm::vec2 max, float radius);
  // Outline only.
  Painter& RoundRectFrame(glm::vec2 min, glm::vec2 max, float radius, float width);

  engine::Bitmap Finish() const;
  std::shared_ptr<engine::Sprite> Sprite() const;

 private:
  template <class Sdf>
  void Shape(glm::vec2 min, glm::vec2 max, Sdf sdf);

  int size_;
  engine::Color colour_{1.0f};
  bool erase_ = false;
  std::vector<glm::vec4> px_;  // premultiplied
};

// Shared sprites, painted once per run. White unless said otherwise: tint them by colour.
const std::shared_ptr<engine::Sprite>& Rounded();     // 9-sliced rounded rectangle
const std::shared_ptr<engine::Sprite>& Shadow();      // 9-sliced soft shadow
const std::shared_ptr<engine::Sprite>& Disc();
const std::shared_ptr<engine::Sprite>& Ring();        // thick ring, for radial gauges
const std::shared_ptr<engine::Sprite>& SoftGlow();    // radial fade to transparent
const std::shared_ptr<engine::Sprite>& Streak();      // a horizontal wind streak, faded ends

const std::shared_ptr<engine::Sprite>& PauseIcon();
const std::shared_ptr<engine::Sprite>& HomeIcon();
const std::shared_ptr<engine::Sprite>& RestartIcon();
const std::shared_ptr<engine::Sprite>& PlayIcon();
const std::shared_ptr<engine::Sprite>& CloseIcon();        // a cross
const std::shared_ptr<engine::Sprite>& GearIcon();         // settings
const std::shared_ptr<engine::Sprite>& SoundOnIcon();
const std::shared_ptr<engine::Sprite>& SoundOffIcon();
const std::shared_ptr<engine::Sprite>& VibrationOnIcon();
const std::shared_ptr<engine::Sprite>& VibrationOffIcon();
const std::shared_ptr<engine::Sprite>& LeanBackIcon();     // counter-clockwise arrow
const std::shared_ptr<engine::Sprite>& LeanForwardIcon();  // clockwise arrow
const std::shared_ptr<engine::Sprite>& PedalIcon();        // ribbed foot pedal
const std::shared_ptr<engine::Sprite>& BoltIcon();         // the boost's lightning bolt
const std::shared_ptr<engine::Sprite>& VideoIcon();        // film camera: "costs a video"
const std::shared_ptr<engine::Sprite>& ClockIcon();
const std::shared_ptr<engine::Sprite>& Swirl();            // three arcs of wind around the boost
const std::shared_ptr<engine::Sprite>& Coin();             // full colour
const std::shared_ptr<engine::Sprite>& Trophy();           // the race invitation's badge, full colour
const std::shared_ptr<engine::Sprite>& Starburst();        // rays behind a countdown number

const std::shared_ptr<engine::Sprite>& StarIcon();         // a gold star, full colour
const std::shared_ptr<engine::Sprite>& StarSlot();         // a star's outline shape, for empty slots
const std::shared_ptr<engine::Sprite>& FlipIcon();         // a looping arrow

// The colours of one area of the ladder, for its picture on the progress screen.
struct AreaPalette {
  engine::Color sky, sun, far, near, road;
};
// A landscape of the area, painted fresh (callers keep it).
std::shared_ptr<engine::Sprite> AreaPicture(const AreaPalette& colours);

}  // namespace content::ui::art
