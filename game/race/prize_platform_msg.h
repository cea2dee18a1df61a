#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/riding/enemy_color_type.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
}  // namespace engine

// The podium: three places dressed as the first three riders across the line. A place
// shows its standard figure, its head and body (and limbs) in the rider's look, or for a
// skin number past 13 one of its special figures.
//
// Skin numbers are 1-based: rider model k - 1 for the standard figure.
class PrizePlatformMsg : public engine::Component {
 public:
  static constexpr int kStandardSkins = 13;
  static constexpr int kLimbParts = 4;

  // Looks by skin number - 1.
  std::vector<std::shared_ptr<engine::Mesh>> characterHead;
  std::vector<std::shared_ptr<engine::Mesh>> characterBody;
  // Upper arm, lower arm, upper leg, lower leg, by skin number - 1.
  std::vector<std::array<std::shared_ptr<engine::Mesh>, kLimbParts>> characterLimbs;
  // Places 1, 2, 3.
  std::array<engine::Ref<engine::MeshRenderer>, 3> headMesh;
  std::array<engine::Ref<engine::MeshRenderer>, 3> bodyMesh;
  std::array<std::vector<engine::Ref<engine::MeshRenderer>>, 3> limbMesh;
  // Per place: entry 0 the standard figure, entry n the special figure of skin 13 + n.
  std::vector<engine::Ref<engine::GameObject>> numberOneList;
  std::vector<engine::Ref<engine::GameObject>> numberTwoList;
  std::vector<engine::Ref<engine::GameObject>> numberThreeList;
  // The holder shown for a place's special figure.
  std::array<engine::Ref<engine::GameObject>, 3> X_characterList;
  EnemyColorType numberOneEnemyColor = EnemyColorType::EnemyBlue;

  // Dresses the podium from the finish line's order.
  void ChangeSkin();
  // Dresses `place` (1 to 3) with skin number `number`.
  void Dress(int place, int number);
  // The skin number of a rider of the race by its name in the finishing order.
  static int SkinNumberOf(const std::string& rider);
  // The AI colour that stands with `colour` when only two have finished.
  static EnemyColorType Partner(EnemyColorType colour);
  // The colour after `colour`: blue, purple, yellow, white, and round again.
  static EnemyColorType Next(EnemyColorType colour);
  // The skin number place `place` (1 to 3) shows, 0 before it is dressed.
  int ShownNumber(int place) const { return place >= 1 && place <= 3 ? shown_[static_cast<std::size_t>(place - 1)] : 0; }

 protected:
  void OnEnable() override;

 private:
  std::vector<engine::Ref<engine::GameObject>>& ListOf(int place);
  std::array<int, 3> shown_{};
};
