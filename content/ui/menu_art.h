#pragma once

#include "engine/render/sprite.h"

#include <memory>

// Icons of the main menu, the level select and the garage, painted like the HUD's (white,
// tinted by the button), once per run.
namespace content::ui::art {

const std::shared_ptr<engine::Sprite>& CalendarIcon();  // the daily sign-in
const std::shared_ptr<engine::Sprite>& WheelIcon();     // the lucky wheel
const std::shared_ptr<engine::Sprite>& BikeIcon();      // the garage
const std::shared_ptr<engine::Sprite>& HelmetIcon();    // the rider shop
const std::shared_ptr<engine::Sprite>& GridIcon();      // the level select
const std::shared_ptr<engine::Sprite>& LockIcon();
const std::shared_ptr<engine::Sprite>& TickIcon();
const std::shared_ptr<engine::Sprite>& ArrowLeftIcon();
const std::shared_ptr<engine::Sprite>& ArrowRightIcon();
const std::shared_ptr<engine::Sprite>& BackIcon();      // a curved arrow home

}  // namespace content::ui::art
