#pragma once

// A small attack-sustain-release envelope that turns an on/off input into a value that
// rises over the attack and falls over the release. The bike uses three: the air-lean
// strength, the brake kick window and the exhaust thinning.
class InputASR {
 public:
  enum class Phase { Idle, Attack, Sustain, Release };

  // Attack and release start from (and end at) the off value; sustain holds the on value.
  InputASR(float offValue, float onValue, float attackDuration, float releaseDuration, bool initiallyOn);

  float AttackDurationInSec = 0.0f;
  float AttackValue = 0.0f;
  float SustainValue = 1.0f;
  float ReleaseDurationInSec = 0.0f;
  float ReleaseValue = 0.0f;
  // The input: set it, then Update once a frame.
  bool On = false;

  float Value() const { return _value; }
  float OneMinusValue() const { return 1.0f - _value; }
  Phase phase() const { return _phase; }

  // Advances the envelope by one frame of `deltaTime` seconds.
  void Update(float deltaTime);
  // Back to the value and timing it was created with; the input `On` is left alone.
  void Reset();

 private:
  float _value = 0.0f;
  Phase _phase = Phase::Idle;
  float _attackTime = 0.0f;
  float _releaseTime = 0.0f;
  bool initiallyOn_ = false;
};
