#include "content/backgrounds/backgrounds.h"

#include "content/backgrounds/track_palettes.h"
#include "engine/platform/resources.h"

#include <memory>

namespace content::bg {
namespace {

using MakeArt = Art (*)();

// The art is painted on first use and shared by every instance of the template.
void RegisterTheme(const char* path, MakeArt make) {
  auto art = std::make_shared<std::shared_ptr<const Art>>();
  engine::Resources::RegisterTemplate(path, [art, make](engine::GameObject& root) {
    if (!*art) *art = std::make_shared<const Art>(make());
    BuildBackground(root, **art);
  });
}

}  // namespace

void RegisterBackgrounds() {
  RegisterTheme(kSnowPath, &MakeSnowArt);
  RegisterTheme(kSandPath, &MakeSandArt);
  RegisterTheme(kGrassPath, &MakeGrassArt);
  RegisterTheme(kVolcanicPath, &MakeVolcanicArt);
  RegisterTheme(kBeachPath, &MakeBeachArt);
  RegisterTheme(kRacePath, &MakeRaceArt);
  RegisterTrackBackgrounds();
}

}  // namespace content::bg
