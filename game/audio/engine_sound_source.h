#pragma once

// What the engine sound needs from the player's bike. The bike component implements it
// next to engine::Component; the sound manager finds it on the object "Bike" under
// "BikeAndCharacter", so the audio code does not depend on the riding code.
class EngineSoundSource {
 public:
  virtual ~EngineSoundSource() = default;
  // The back-wheel motor speed the bike is driving at now (deg/s).
  virtual float EngineMotorSpeed() const = 0;
};
