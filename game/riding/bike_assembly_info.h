#pragma once

// What a bike asks of the rider-and-bike assembly it belongs to when it loads its
// configuration: which garage bike it is (to pick that bike's tuning and, in a race, its
// torque bonus) and whether an AI rides it. The assembly root's SkinManager implements it;
// a bike with no such component above it is garage bike 0 ridden by the player.
class BikeAssemblyInfo {
 public:
  virtual ~BikeAssemblyInfo() = default;
  // 0-based garage bike of this assembly, read from the global values.
  virtual int GetbikeIndex() = 0;
  // True on the AI riders' assemblies.
  virtual bool IsEnemyAssembly() const = 0;
};
