/*
 * Takes a fresh snapshot of the riders in the scene on each call, then sorts it and numbers the
 * places. It keeps nothing between calls and changes nothing in the scene.
 */
#include "game/race/race_standings.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/results/finish.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/character.h"

// The table's order matters: the stable sort below falls back on it for riders level on x.
std::vector<RiderStanding> CurrentStandings() {
  constexpr std::array<std::pair<const char*, const char*>, 5> kRiders{{{"Player", "BikeAndCharacter"},
                                                                        {"EnemyBlue", "EnemyBlue"},
                                                                        {"EnemyPurple", "EnemyPurple"},
                                                                        {"EnemyYellow", "EnemyYellow"},
                                                                        {"EnemyWhite", "EnemyWhite"}}};
  const Finish* line = Finish::instance.Get();
  const std::vector<std::string> none;
  // With no finish line the list is empty, so nobody counts as finished and x alone decides.
  const std::vector<std::string>& crossed = line ? line->finalRankList : none;

  std::vector<RiderStanding> riders;
  for (const auto& [name, root] : kRiders) {
    engine::GameObject* go = engine::GameObject::Find(root);
    engine::Transform* bike = go ? go->transform().Find("Bike") : nullptr;
    if (!bike) continue;
    RiderStanding s;
    s.name = name;
    s.x = bike->position().x;
    const float z = bike->eulerAngles().z;
    // Brings the angle into the signed range: 350 becomes -10, while 90 stays 90.
    s.angle = z > 180.0f ? z - 360.0f : z;
    s.finished = std::find(crossed.begin(), crossed.end(), s.name) != crossed.end();
    if (const BikeAndCharacter* assembly = go->GetComponent<BikeAndCharacter>()) {
      const Character* rider = assembly->Character.Get();
      // A root without a BikeAndCharacter, or one whose rider reference is empty, leaves down
      // false.
      s.down = rider && !rider->IsConnectedToBike();
    }
    riders.push_back(std::move(s));
  }
  // Gives the position in the crossing order. It is asked only about finished riders, whose names
  // are in the list.
  auto crossedAt = [&](const std::string& name) {
    return std::find(crossed.begin(), crossed.end(), name) - crossed.begin();
  };
  std::stable_sort(riders.begin(), riders.end(), [&](const RiderStanding& a, const RiderStanding& b) {
    if (a.finished != b.finished) return a.finished;
    if (a.finished) return crossedAt(a.name) < crossedAt(b.name);
    return a.x > b.x;
  });
  // Places run without gaps over the riders found: with three in the scene they are 1 to 3.
  for (std::size_t i = 0; i < riders.size(); ++i) riders[i].place = static_cast<int>(i) + 1;
  return riders;
}
