#include "content/backgrounds/track_palettes.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <memory>

#include "content/backgrounds/backgrounds.h"
#include "engine/platform/resources.h"

namespace content::bg {

engine::Color Palette::Apply(const engine::Color& c) const {
  const glm::vec3 in(c.r, c.g, c.b);
  const glm::vec3 out =
      glm::clamp(glm::vec3(glm::dot(row0, in), glm::dot(row1, in), glm::dot(row2, in)) + add, 0.0f, 1.0f);
  return {out.r, out.g, out.b, c.a};
}

Art Repaint(const Art& art, const Palette& palette, const std::string& themeName) {
  Art out{themeName, palette.Apply(art.groundColor), palette.Apply(art.groundTopColor), {}};
  for (const Layer& layer : art.layers) {
    auto mesh = std::make_shared<engine::Mesh>(*layer.mesh);
    for (glm::vec4& c : mesh->colors) c = palette.Apply(c);
    mesh->MarkChanged();
    out.layers.push_back({layer.name, layer.depth, mesh});
  }
  return out;
}

// Evening over the meadow: reds lifted, blues sunk, a violet cast on the far hills.
Art MakeDuskMeadowArt() {
  Palette p;
  p.row0 = {0.95f, 0.25f, 0.05f};
  p.row1 = {0.10f, 0.65f, 0.05f};
  p.row2 = {0.20f, 0.05f, 0.70f};
  p.add = {0.04f, 0.0f, 0.06f};
  return Repaint(MakeGrassArt(), p, "DuskMeadow");
}

// The dunes by moonlight: dark, cool and blue.
Art MakeMoonDunesArt() {
  Palette p;
  p.row0 = {0.35f, 0.10f, 0.05f};
  p.row1 = {0.10f, 0.45f, 0.10f};
  p.row2 = {0.15f, 0.25f, 0.75f};
  p.add = {0.02f, 0.04f, 0.10f};
  return Repaint(MakeSandArt(), p, "MoonDunes");
}

// Snow at sunrise: a pink sky and rose-tinted slopes.
Art MakeFrostDawnArt() {
  Palette p;
  p.row0 = {1.00f, 0.15f, 0.00f};
  p.row1 = {0.00f, 0.80f, 0.05f};
  p.row2 = {0.05f, 0.10f, 0.80f};
  p.add = {0.06f, 0.0f, 0.04f};
  return Repaint(MakeSnowArt(), p, "FrostDawn");
}

// The beach under a burning sunset: warm oranges, a deep purple sea.
Art MakeEmberCoastArt() {
  Palette p;
  p.row0 = {0.90f, 0.30f, 0.10f};
  p.row1 = {0.15f, 0.55f, 0.05f};
  p.row2 = {0.25f, 0.00f, 0.55f};
  p.add = {0.05f, 0.01f, 0.04f};
  return Repaint(MakeBeachArt(), p, "EmberCoast");
}

// Each palette is a colour mix (rows: red, green, blue out of the base's red, green, blue)
// and a lift; the pairs of tracks that share one are neighbours in difficulty.
const std::vector<TrackBackgroundEntry>& LaterTrackBackgrounds() {
  static const std::vector<TrackBackgroundEntry> entries = {
      // A cool green valley: yellows pulled to teal.
      {"Prefabs/PVE/Background/Bg_JadeValley", "JadeValley", &MakeGrassArt,
       {{0.45f, 0.15f, 0.05f}, {0.10f, 0.85f, 0.15f}, {0.05f, 0.35f, 0.55f}, {0.0f, 0.03f, 0.04f}}},
      // Red rock under a hot sky.
      {"Prefabs/PVE/Background/Bg_CopperCanyon", "CopperCanyon", &MakeSandArt,
       {{1.00f, 0.20f, 0.05f}, {0.25f, 0.45f, 0.05f}, {0.10f, 0.10f, 0.35f}, {0.06f, 0.0f, 0.0f}}},
      // Snow under a night sky: deep blues, the slopes pale.
      {"Prefabs/PVE/Background/Bg_GlacierNight", "GlacierNight", &MakeSnowArt,
       {{0.30f, 0.10f, 0.05f}, {0.10f, 0.45f, 0.10f}, {0.10f, 0.20f, 0.80f}, {0.0f, 0.02f, 0.08f}}},
      // Cold ash: the volcano with its fire gone grey.
      {"Prefabs/PVE/Background/Bg_AshFields", "AshFields", &MakeVolcanicArt,
       {{0.40f, 0.35f, 0.20f}, {0.35f, 0.40f, 0.20f}, {0.30f, 0.35f, 0.30f}, {0.08f, 0.08f, 0.09f}}},
      // A shallow lagoon: turquoise water, pink sand.
      {"Prefabs/PVE/Background/Bg_CoralLagoon", "CoralLagoon", &MakeBeachArt,
       {{0.95f, 0.15f, 0.05f}, {0.05f, 0.80f, 0.20f}, {0.10f, 0.30f, 0.80f}, {0.04f, 0.02f, 0.05f}}},
      // The stadium at night in neon: magenta and cyan.
      {"Prefabs/PVE/Background/Bg_NeonArena", "NeonArena", &MakeRaceArt,
       {{0.80f, 0.10f, 0.40f}, {0.05f, 0.45f, 0.35f}, {0.30f, 0.10f, 0.90f}, {0.04f, 0.0f, 0.06f}}},
      // The meadow in autumn: greens turned to orange and brown.
      {"Prefabs/PVE/Background/Bg_AutumnHills", "AutumnHills", &MakeGrassArt,
       {{0.70f, 0.60f, 0.05f}, {0.20f, 0.45f, 0.05f}, {0.05f, 0.10f, 0.45f}, {0.05f, 0.02f, 0.0f}}},
      // Salt flats: bleached and pale, a washed-out sky.
      {"Prefabs/PVE/Background/Bg_SaltFlats", "SaltFlats", &MakeSandArt,
       {{0.55f, 0.25f, 0.10f}, {0.25f, 0.55f, 0.15f}, {0.25f, 0.30f, 0.45f}, {0.22f, 0.22f, 0.24f}}},
      // Peaks under the aurora: a green glow in a dark sky.
      {"Prefabs/PVE/Background/Bg_AuroraPeaks", "AuroraPeaks", &MakeSnowArt,
       {{0.25f, 0.10f, 0.05f}, {0.20f, 0.70f, 0.10f}, {0.10f, 0.25f, 0.55f}, {0.0f, 0.05f, 0.04f}}},
      // The volcano awake: everything pushed to red and gold.
      {"Prefabs/PVE/Background/Bg_MagmaRift", "MagmaRift", &MakeVolcanicArt,
       {{1.20f, 0.30f, 0.10f}, {0.30f, 0.50f, 0.05f}, {0.05f, 0.05f, 0.25f}, {0.08f, 0.01f, 0.0f}}},
      // The beach before a storm: dark water, grey-green sky.
      {"Prefabs/PVE/Background/Bg_StormBay", "StormBay", &MakeBeachArt,
       {{0.40f, 0.20f, 0.10f}, {0.20f, 0.45f, 0.15f}, {0.20f, 0.30f, 0.40f}, {0.02f, 0.03f, 0.04f}}},
  };
  return entries;
}

std::string LaterTrackBackgroundPath(int track) {
  const auto& entries = LaterTrackBackgrounds();
  if (track < 11) return {};
  const size_t i = static_cast<size_t>(track - 11) / 2;
  return i < entries.size() ? entries[i].path : std::string();
}

namespace {

using MakeArt = Art (*)();

void RegisterTrackTheme(const char* path, MakeArt make) {
  auto art = std::make_shared<std::shared_ptr<const Art>>();
  engine::Resources::RegisterTemplate(path, [art, make](engine::GameObject& root) {
    if (!*art) *art = std::make_shared<const Art>(make());
    BuildBackground(root, **art);
  });
}

}  // namespace

void RegisterTrackBackgrounds() {
  RegisterTrackTheme(kTrackDuskPath, &MakeDuskMeadowArt);
  RegisterTrackTheme(kTrackMoonPath, &MakeMoonDunesArt);
  RegisterTrackTheme(kTrackDawnPath, &MakeFrostDawnArt);
  RegisterTrackTheme(kTrackEmberPath, &MakeEmberCoastArt);
  for (const TrackBackgroundEntry& e : LaterTrackBackgrounds()) {
    auto art = std::make_shared<std::shared_ptr<const Art>>();
    engine::Resources::RegisterTemplate(e.path, [art, &e](engine::GameObject& root) {
      if (!*art) *art = std::make_shared<const Art>(Repaint(e.base(), e.palette, e.themeName));
      BuildBackground(root, **art);
    });
  }
}

}  // namespace content::bg
