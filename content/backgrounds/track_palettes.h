#pragma once

#include <string>
#include <vector>

#include "content/backgrounds/background_art.h"

// The race tracks from 7 on bring their own background: the solo backgrounds repainted
// in a palette of their own (a colour mix applied to every vertex of every layer), so the
// race tracks read as places of their own while sharing the hand-built scenery.
namespace content::bg {

inline constexpr const char* kTrackDuskPath = "Prefabs/PVE/Background/Bg_DuskMeadow";
inline constexpr const char* kTrackMoonPath = "Prefabs/PVE/Background/Bg_MoonDunes";
inline constexpr const char* kTrackDawnPath = "Prefabs/PVE/Background/Bg_FrostDawn";
inline constexpr const char* kTrackEmberPath = "Prefabs/PVE/Background/Bg_EmberCoast";

/// A colour mix: out = clamp(mix × in + add), alpha kept.
struct Palette {
  glm::vec3 row0{1, 0, 0};
  glm::vec3 row1{0, 1, 0};
  glm::vec3 row2{0, 0, 1};
  glm::vec3 add{0.0f};
  engine::Color Apply(const engine::Color& c) const;
};

/// `art` repainted: every layer's mesh copied with its colours mixed, the ground colours too.
Art Repaint(const Art& art, const Palette& palette, const std::string& themeName);

Art MakeDuskMeadowArt();
Art MakeMoonDunesArt();
Art MakeFrostDawnArt();
Art MakeEmberCoastArt();

// The backgrounds of tracks 11-32, two tracks to each: a solo background repainted.
struct TrackBackgroundEntry {
  const char* path;
  const char* themeName;
  Art (*base)();
  Palette palette;
};

/// Tracks 11-32's backgrounds, in track order (entry i serves tracks 11 + 2i and 12 + 2i).
const std::vector<TrackBackgroundEntry>& LaterTrackBackgrounds();

/// The background path race track `track` (11-32) names, "" outside that range.
std::string LaterTrackBackgroundPath(int track);

/// Registers every track background: the four above and LaterTrackBackgrounds().
void RegisterTrackBackgrounds();

}  // namespace content::bg
