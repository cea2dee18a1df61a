#pragma once

#include "engine/render/color.h"
#include "engine/render/sprite.h"

#include <memory>

// The race screens' pictures, drawn from code: rider portraits, bike pictures, place
// badges and the small marks of the standings and the progress bar.
namespace content::race::art {

// Portrait count: the five riders of the garage and eight more looks.
inline constexpr int kPortraits = 13;

// Rider portrait `number` (1 to 13) in a round frame.
std::shared_ptr<engine::Sprite> Portrait(int number);
// Bike picture `number` (1 to 5), the garage bike number - 1.
std::shared_ptr<engine::Sprite> BikePicture(int number);
// The badge of place `place` (1 to 5): gold, silver and bronze medals, then plain rosettes.
std::shared_ptr<engine::Sprite> PlaceBadge(int place);
// A triangle pointing left (the standings' player marker).
const std::shared_ptr<engine::Sprite>& LeftTriangle();
// A chequered flag, the finish end of the progress bar.
const std::shared_ptr<engine::Sprite>& FinishFlag();
// A padlock, the race lock screen.
const std::shared_ptr<engine::Sprite>& Padlock(bool open);
// The colour a portrait is framed in: the rider's suit.
engine::Color PortraitColour(int number);

// Registers the loader of "NewImage/InGame/R<n>", "NewImage/Match/R<n>", "NewImage/Match/M<n>"
// and "NewImage/Match/TouXiang/<n>" (SpriteAsset).
void RegisterRaceSprites();

}  // namespace content::race::art
