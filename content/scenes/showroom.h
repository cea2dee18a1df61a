#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class MainCameraControl;
class ShopCharacters;
class ShopMotorcycle;

// The lit corner of the "Main" scene where the chosen bike and rider stand on show: two
// walls, a floor under a spotlight, a turntable, the five bikes and five riders (one of
// each shown), the menu camera with its three poses and the two cameras that film the
// models for the skin offer.
namespace content::scenes {

struct Showroom {
  MainCameraControl* camera = nullptr;
  ShopMotorcycle* bikes = nullptr;
  ShopCharacters* riders = nullptr;
};

// World units: the turntable's centre is the origin; y is up.
Showroom BuildShowroom(engine::GameObject& root);

}  // namespace content::scenes
