/*
 * Moves a value between an off and an on level as a switch is pressed and let go. Update()
 * advances one of two clocks, attack while On is set and release otherwise, and clears the other.
 * A change of direction midway converts one clock into the other, so the value does not jump.
 */
#include "game/riding/input_asr.h"

#include <cmath>

namespace {

bool NearlyZero(float v) { return std::fabs(v) < 1e-6f; }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

InputASR::InputASR(float offValue, float onValue, float attackDuration, float releaseDuration, bool initiallyOn)
    : AttackDurationInSec(attackDuration),
      AttackValue(offValue),
      SustainValue(onValue),
      ReleaseDurationInSec(releaseDuration),
      ReleaseValue(offValue),
      initiallyOn_(initiallyOn) {
  On = initiallyOn;
  Reset();
}

// Leaves On alone, so the next Update() follows the switch as it stands. The idle case sets a full
// release clock, which makes the next press start from zero.
void InputASR::Reset() {
  if (initiallyOn_) {
    _value = SustainValue;
    _attackTime = AttackDurationInSec;
    _releaseTime = 0.0f;
    _phase = Phase::Sustain;
  } else {
    _value = AttackValue;
    _attackTime = 0.0f;
    _releaseTime = ReleaseDurationInSec;
    _phase = Phase::Idle;
  }
}

void InputASR::Update(float deltaTime) {
  if (On) {
    // Pressed again mid-release: pick the attack up at the level the release had fallen to.
    if (!NearlyZero(_releaseTime) && _releaseTime < ReleaseDurationInSec) {
      // With attack 0.2 and release 0.4, a press 0.1 into the release gives 0.3 / 0.4 * 0.2 =
      // 0.15, and both clocks stand for 75% of the on level.
      _attackTime = (ReleaseDurationInSec - _releaseTime) / ReleaseDurationInSec * AttackDurationInSec;
    }
    _attackTime += deltaTime;
    _releaseTime = 0.0f;
    // Tested before the division, so a duration of 0 jumps straight to the on level.
    if (_attackTime >= AttackDurationInSec) {
      _value = SustainValue;
      _phase = Phase::Sustain;
    } else {
      _value = Lerp(AttackValue, SustainValue, _attackTime / AttackDurationInSec);
      _phase = Phase::Attack;
    }
  } else {
    if (!NearlyZero(_attackTime) && _attackTime < AttackDurationInSec) {
      // The mirror case: let go 0.05 into a 0.2 attack, a 0.4 release starts at 0.3, with 25% left
      // to fall.
      _releaseTime = (AttackDurationInSec - _attackTime) / AttackDurationInSec * ReleaseDurationInSec;
    }
    _attackTime = 0.0f;
    _releaseTime += deltaTime;
    if (_releaseTime >= ReleaseDurationInSec) {
      _value = ReleaseValue;
      _phase = Phase::Idle;
    } else {
      _value = Lerp(SustainValue, ReleaseValue, _releaseTime / ReleaseDurationInSec);
      _phase = Phase::Release;
    }
  }
}
