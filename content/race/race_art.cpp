/*
 * Paints the race pictures from shapes in a unit square with y pointing up and hands them out as
 * sprites. Screens call the drawing functions directly or load by path through the loader that
 * RegisterRaceSprites installs, which uses the same functions and caches what they return.
 * Portraits, bike pictures and badges are painted anew on each direct call, while the triangle,
 * flag and padlocks are painted once and shared. The numbered drawing functions clamp a number
 * outside their range; the loader answers null instead. Later shapes cover earlier ones, so the
 * order of calls matters.
 */
#include "content/race/race_art.h"

#include "content/riders/bike_art.h"
#include "content/riders/rider_models.h"
#include "content/ui/ui_art.h"
#include "engine/platform/resources.h"
#include "game/race/race_sprites.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string>
#include <string_view>

namespace content::race::art {

namespace {

using engine::Color;
using engine::ColorFromHex;
using glm::vec2;
using ui::art::Painter;

// Gives the garage riders and the extra looks one shape, so Portrait need not know which table a
// rider came from.
struct Look {
  Color suit, trim, helmet, helmetTrim, visor;
};

// Looks 6 to 13, for the portraits past the garage's five riders.
const std::array<Look, 8> kExtraLooks{{
    {ColorFromHex(0x3A0CA3), ColorFromHex(0xF72585), ColorFromHex(0xF72585), ColorFromHex(0x3A0CA3), ColorFromHex(0x4CC9F0)},
    {ColorFromHex(0x264653), ColorFromHex(0xE9C46A), ColorFromHex(0xE9C46A), ColorFromHex(0x264653), ColorFromHex(0x2A9D8F)},
    {ColorFromHex(0x8D0801), ColorFromHex(0xF4D58D), ColorFromHex(0x1B1B1B), ColorFromHex(0xBF0603), ColorFromHex(0xF4D58D)},
    {ColorFromHex(0x00798C), ColorFromHex(0xEDAE49), ColorFromHex(0xFFFFFF), ColorFromHex(0x00798C), ColorFromHex(0x30638E)},
    {ColorFromHex(0x6A994E), ColorFromHex(0xF2E8CF), ColorFromHex(0xBC4749), ColorFromHex(0xF2E8CF), ColorFromHex(0x386641)},
    {ColorFromHex(0x5E548E), ColorFromHex(0xE0B1CB), ColorFromHex(0xE0B1CB), ColorFromHex(0x231942), ColorFromHex(0x9F86C0)},
    {ColorFromHex(0xFFB703), ColorFromHex(0x023047), ColorFromHex(0x023047), ColorFromHex(0xFFB703), ColorFromHex(0x8ECAE6)},
    {ColorFromHex(0x495057), ColorFromHex(0xF8F9FA), ColorFromHex(0xADB5BD), ColorFromHex(0xE63946), ColorFromHex(0x212529)},
}};

// Clamps first, so any int yields a look: 0 counts as 1 and 20 as 13. With five rider models, 13
// becomes k 12 and entry 7, the last of kExtraLooks. Raising kPortraits therefore needs a new
// entry there too.
Look LookOf(int number) {
  const int k = std::clamp(number, 1, kPortraits) - 1;
  if (k < riders::kRiderModelCount) {
    const riders::RiderLook& r = riders::RiderLookOf(k);
    return {r.suit, r.trim, r.helmet, r.helmetTrim, r.visor};
  }
  return kExtraLooks[static_cast<std::size_t>(k - riders::kRiderModelCount)];
}

// Linear blend: t 0 gives a, t 1 gives b. The result is opaque whatever the alphas of a and b, and
// t is not clamped.
Color Mix(Color a, Color b, float t) { return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f); }

// A digit from 1 to 5 drawn in strokes, `h` tall around `centre`.
void Digit(Painter& p, int d, vec2 c, float h, float w) {
  // Half extents of the glyph, so strokes between c.y - y and c.y + y span the full height. For
  // the badge's h of 0.3 that is x 0.084 and y 0.15.
  const float x = h * 0.28f, y = h * 0.5f;
  switch (d) {
    case 1:
      p.Line({c.x - x * 0.6f, c.y + y * 0.55f}, {c.x, c.y + y}, w).Line({c.x, c.y + y}, {c.x, c.y - y}, w);
      break;
    case 2:
      // Angles are degrees, counter-clockwise from the right. The bowl starts at -30, and 0.87 is
      // the cosine of 30, so the diagonal picks up about where the arc ends.
      p.Arc({c.x, c.y + y * 0.45f}, x, w, -30.0f, 170.0f)
          .Line({c.x + x * 0.87f, c.y + y * 0.2f}, {c.x - x, c.y - y}, w)
          .Line({c.x - x, c.y - y}, {c.x + x, c.y - y}, w);
      break;
    case 3:
      p.Arc({c.x, c.y + y * 0.5f}, x * 0.9f, w, -90.0f, 160.0f).Arc({c.x, c.y - y * 0.45f}, x, w, -160.0f, 90.0f);
      break;
    case 4:
      p.Line({c.x + x * 0.4f, c.y - y}, {c.x + x * 0.4f, c.y + y}, w)
          .Line({c.x + x * 0.4f, c.y + y}, {c.x - x, c.y - y * 0.25f}, w)
          .Line({c.x - x, c.y - y * 0.25f}, {c.x + x, c.y - y * 0.25f}, w);
      break;
    // Draws the 5, and also any number without a case of its own, so callers clamp first.
    default:
      p.Line({c.x + x, c.y + y}, {c.x - x * 0.8f, c.y + y}, w)
          .Line({c.x - x * 0.8f, c.y + y}, {c.x - x * 0.9f, c.y + y * 0.1f}, w)
          .Arc({c.x, c.y - y * 0.38f}, x * 1.0f, w, -150.0f, 130.0f);
      break;
  }
}

// Renames the sprite in place and returns the same pointer. Pass only a freshly painted sprite; a
// shared one would change its name for all its holders.
std::shared_ptr<engine::Sprite> Named(std::shared_ptr<engine::Sprite> s, std::string name) {
  s->name = std::move(name);
  return s;
}

// Returns -1 unless the path is the prefix followed by a whole number and nothing else.
// "NewImage/Match/R12" with prefix "NewImage/Match/R" gives 12.
int NumberAfter(std::string_view path, std::string_view prefix) {
  if (path.substr(0, prefix.size()) != prefix) return -1;
  const std::string_view rest = path.substr(prefix.size());
  int n = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  // An empty rest or an overflowing number sets ec; trailing characters, as in "3a", leave end
  // short of the end.
  if (ec != std::errc() || end != rest.data() + rest.size()) return -1;
  return n;
}

}  // namespace

// Shares the clamp in LookOf with Portrait, so the colour belongs to the picture shown even for a
// number out of range.
Color PortraitColour(int number) { return LookOf(number).suit; }

std::shared_ptr<engine::Sprite> Portrait(int number) {
  const Look l = LookOf(number);
  Painter p(160);
  const vec2 c{0.5f, 0.5f};
  p.Colour(Mix(l.suit, Color(1.0f), 0.55f)).Disc(c, 0.5f);
  p.Colour(Mix(l.suit, Color(1.0f), 0.75f)).Disc({0.5f, 0.62f}, 0.34f);
  // Shoulders in the suit, a stripe of its trim.
  p.Colour(l.suit).RoundRect({0.14f, -0.1f}, {0.86f, 0.32f}, 0.16f);
  // The helmet painted next hides the upper end of this stripe.
  p.Colour(l.trim).RoundRect({0.44f, -0.1f}, {0.56f, 0.3f}, 0.04f);
  // The helmet, its stripe and the visor.
  p.Colour(Mix(l.helmet, Color(0.0f), 0.25f)).Disc({0.5f, 0.53f}, 0.3f);
  // The darker disc before it reaches down to 0.23 and this one only to 0.28, which leaves a
  // shaded crescent under the helmet.
  p.Colour(l.helmet).Disc({0.5f, 0.56f}, 0.28f);
  p.Colour(l.helmetTrim).Arc({0.5f, 0.56f}, 0.2f, 0.07f, 40.0f, 140.0f);
  p.Colour(Mix(l.visor, Color(0.0f), 0.35f)).RoundRect({0.27f, 0.42f}, {0.75f, 0.6f}, 0.08f);
  p.Colour(Color(1.0f, 1.0f, 1.0f, 0.55f)).Line({0.34f, 0.55f}, {0.46f, 0.55f}, 0.03f);
  // Round: the rim, and nothing outside it.
  p.Erase().Ring(c, 0.6f, 0.2f).Erase(false);
  // Strokes are centred on their radius: the erasing ring clears from 0.5 to 0.7 and this rim
  // fills 0.44 to 0.5. Erasing has to be off by now, or the rim would be cut out instead of
  // painted.
  p.Colour(Color(1.0f)).Ring(c, 0.47f, 0.06f);
  return p.Sprite();
}

std::shared_ptr<engine::Sprite> BikePicture(int number) {
  // The table in riders::art counts from 0, so picture 1 reads look 0.
  const riders::art::BikeLook& b = riders::art::LookOf(std::clamp(number, 1, 5) - 1);
  Painter p(160);
  p.Colour(Color(1.0f, 1.0f, 1.0f, 0.9f)).RoundRect({0.02f, 0.12f}, {0.98f, 0.88f}, 0.14f);
  for (float x : {0.24f, 0.76f}) {
    p.Colour(b.tyre).Disc({x, 0.32f}, 0.15f);
    p.Colour(b.rim).Ring({x, 0.32f}, 0.1f, 0.03f);
    p.Colour(b.metal).Disc({x, 0.32f}, 0.03f);
  }
  // Both lines start at the wheel centres, so they must follow the wheels to show over the hubs.
  p.Colour(b.frame).Line({0.24f, 0.32f}, {0.48f, 0.42f}, 0.04f).Line({0.76f, 0.32f}, {0.66f, 0.66f}, 0.04f);
  p.Colour(b.metal).RoundRect({0.4f, 0.34f}, {0.58f, 0.48f}, 0.03f);
  p.Colour(b.paint).Polygon({{0.3f, 0.5f}, {0.5f, 0.46f}, {0.66f, 0.6f}, {0.58f, 0.66f}, {0.36f, 0.62f}});
  p.Colour(b.paintDark).Polygon({{0.2f, 0.5f}, {0.36f, 0.56f}, {0.3f, 0.6f}, {0.16f, 0.56f}});
  p.Colour(b.seat).RoundRect({0.22f, 0.57f}, {0.46f, 0.63f}, 0.03f);
  p.Colour(b.accent).Line({0.4f, 0.56f}, {0.6f, 0.58f}, 0.025f);
  // Starts at the top of the fork, (0.66, 0.66), so the handlebar joins it.
  p.Colour(b.frame).Line({0.66f, 0.66f}, {0.6f, 0.74f}, 0.03f);
  return p.Sprite();
}

std::shared_ptr<engine::Sprite> PlaceBadge(int place) {
  static const std::array<Color, 5> kMetal{ColorFromHex(0xFFC62E), ColorFromHex(0xC9D3DD), ColorFromHex(0xD98E4A),
                                           ColorFromHex(0x5B7DB1), ColorFromHex(0x6C757D)};
  // Keeps the index into the five colours valid and the digit drawable: place 0 becomes 1, place 9
  // becomes 5.
  const int k = std::clamp(place, 1, 5);
  const Color m = kMetal[static_cast<std::size_t>(k - 1)];
  Painter p(200);
  if (k <= 3) {
    // Ribbon tails behind a medal.
    p.Colour(ColorFromHex(0xE8392E)).Polygon({{0.3f, 0.45f}, {0.45f, 0.45f}, {0.36f, 0.0f}, {0.26f, 0.1f}, {0.18f, 0.02f}});
    p.Colour(ColorFromHex(0x2E8FEA)).Polygon({{0.55f, 0.45f}, {0.7f, 0.45f}, {0.82f, 0.02f}, {0.74f, 0.1f}, {0.64f, 0.0f}});
  } else {
    // Twelve petals of 20 degrees, one each 30, leave gaps of 10. The disc painted next covers
    // their inner half, so only the outer scallops show.
    for (int i = 0; i < 12; ++i) {
      const float a = static_cast<float>(i) * 30.0f;
      p.Colour(Mix(m, Color(0.0f), 0.2f)).Arc({0.5f, 0.56f}, 0.38f, 0.1f, a, a + 20.0f);
    }
  }
  p.Colour(Mix(m, Color(0.0f), 0.3f)).Disc({0.5f, 0.56f}, 0.38f);
  // Sits 0.01 higher than the dark disc and is smaller, so the dark rim is thicker below (0.05)
  // than above (0.03).
  p.Colour(m).Disc({0.5f, 0.57f}, 0.34f);
  p.Colour(Mix(m, Color(1.0f), 0.45f)).Ring({0.5f, 0.57f}, 0.28f, 0.03f);
  p.Colour(k <= 3 ? Mix(m, Color(0.0f), 0.55f) : Color(1.0f));
  Digit(p, k, {0.5f, 0.57f}, 0.3f, 0.07f);
  return p.Sprite();
}

// Painted on the first call and kept for the run, so the returned reference stays valid. It is
// white so that the image showing it can supply the colour, as the standings do with gold.
const std::shared_ptr<engine::Sprite>& LeftTriangle() {
  static const auto s = Painter(64).Colour(Color(1.0f)).Polygon({{0.08f, 0.5f}, {0.9f, 0.08f}, {0.9f, 0.92f}}).Sprite();
  return s;
}

const std::shared_ptr<engine::Sprite>& FinishFlag() {
  static const auto s = [] {
    Painter p(96);
    p.Colour(ColorFromHex(0x1B2233)).Line({0.18f, 0.04f}, {0.18f, 0.96f}, 0.07f);
    p.Colour(Color(1.0f)).RoundRect({0.2f, 0.46f}, {0.94f, 0.94f}, 0.03f);
    p.Colour(ColorFromHex(0x1B2233));
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) {
        // Odd cells stay as the white cloth. Four columns of 0.185 and three rows of 0.16 fill it
        // exactly, from 0.2 to 0.94 across and 0.46 to 0.94 up.
        if ((r + c) % 2) continue;
        const vec2 lo{0.2f + 0.185f * c, 0.46f + 0.16f * r};
        p.RoundRect(lo, lo + vec2(0.185f, 0.16f), 0.0f);
      }
    }
    return p.Sprite();
  }();
  return s;
}

// The first call paints both states, whichever is asked for. The body is painted over the shackle
// to hide the ends of the legs; in the open one the right leg stops at 0.6, above the body's top
// at 0.52.
const std::shared_ptr<engine::Sprite>& Padlock(bool open) {
  static const auto closed = [] {
    Painter p(160);
    p.Colour(ColorFromHex(0xC9D3DD)).Arc({0.5f, 0.6f}, 0.2f, 0.08f, 0.0f, 180.0f).Line({0.3f, 0.6f}, {0.3f, 0.45f}, 0.08f).Line({0.7f, 0.6f}, {0.7f, 0.45f}, 0.08f);
    p.Colour(ColorFromHex(0xFFC62E)).RoundRect({0.18f, 0.08f}, {0.82f, 0.52f}, 0.08f);
    p.Colour(ColorFromHex(0x7A5200)).Disc({0.5f, 0.33f}, 0.06f).Line({0.5f, 0.3f}, {0.5f, 0.18f}, 0.05f);
    return p.Sprite();
  }();
  static const auto opened = [] {
    Painter p(160);
    p.Colour(ColorFromHex(0xC9D3DD)).Arc({0.72f, 0.72f}, 0.2f, 0.08f, 0.0f, 180.0f).Line({0.92f, 0.72f}, {0.92f, 0.6f}, 0.08f).Line({0.52f, 0.72f}, {0.52f, 0.5f}, 0.08f);
    p.Colour(ColorFromHex(0x37C24A)).RoundRect({0.18f, 0.08f}, {0.82f, 0.52f}, 0.08f);
    p.Colour(ColorFromHex(0x145A1E)).Disc({0.5f, 0.33f}, 0.06f).Line({0.5f, 0.3f}, {0.5f, 0.18f}, 0.05f);
    return p.Sprite();
  }();
  return open ? opened : closed;
}

void RegisterRaceSprites() {
  engine::Resources::RegisterLoader<SpriteAsset>([](const std::string& path) -> std::shared_ptr<engine::Asset> {
    // Painted once per run: every row, icon and panel that shows one gets its own copy.
    static std::map<std::string, std::shared_ptr<engine::Sprite>> painted;
    // Adds an empty slot for a new path. The reference stays good while the slot is filled because
    // map entries do not move.
    std::shared_ptr<engine::Sprite>& slot = painted[path];
    if (!slot) {
      int n = -1;
      // Each test overwrites n, and the lower bound also rejects the -1 of a path that does not
      // match.
      if ((n = NumberAfter(path, "NewImage/InGame/R")) >= 1 && n <= kPortraits) {
        slot = Named(Portrait(n), "R" + std::to_string(n));
      } else if ((n = NumberAfter(path, "NewImage/Match/R")) >= 1 && n <= kPortraits) {
        slot = Named(Portrait(n), "R" + std::to_string(n));
      } else if ((n = NumberAfter(path, "NewImage/Match/M")) >= 1 && n <= 5) {
        slot = Named(BikePicture(n), "M" + std::to_string(n));
      } else if ((n = NumberAfter(path, "NewImage/Match/TouXiang/")) >= 0 && n < kPortraits) {
        // Numbered by the player's bike from 0, shown as the portrait one higher.
        slot = Named(Portrait(n + 1), std::to_string(n));
      }
    }
    if (!slot) {
      // Drops the empty slot so unknown paths do not pile up in the map. The slot reference is
      // dead after this, hence the immediate return.
      painted.erase(path);
      return nullptr;
    }
    // The asset is new on each load, but its sprite is the cached one, so a change made to the
    // sprite shows wherever that path is used.
    auto asset = std::make_shared<SpriteAsset>();
    asset->sprite = slot;
    return asset;
  });
}

}  // namespace content::race::art
