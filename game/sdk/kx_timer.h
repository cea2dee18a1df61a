#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

// The services' own timers: one-shot and repeating callbacks counted in seconds of scaled
// frame time (so they stand still at time scale 0 and run at a quarter speed in the finish
// slow motion), served once a frame by the component on the persistent object "TimerNode",
// which the first timer creates. Ids start at 1001.
class KxTimer final : public engine::Component {
 public:
  /// One registered timer.
  struct TimerComponent {
    int tag = 0;        ///< the timer's id
    float tm = 0;       ///< seconds accumulated since the last firing
    float life = 0;     ///< period, seconds
    int count = 1;      ///< firings left; 0 or below repeats forever
    std::function<void()> func;
  };
  /// A callback that CallerLate recognises again: one pending run per object.
  using LateCallback = std::shared_ptr<const std::function<void()>>;

  /// Keep counting while the application is paused (false on the node the service makes).
  bool isBackground = false;

  /// Runs `callback` every `interval` seconds, `times` times (0 or below: forever); the id.
  static int SetInterval(float interval, std::function<void()> callback, int times = 1);
  /// Runs `callback` once after `delay` seconds; the id.
  static int SetTimeout(float delay, std::function<void()> callback);
  /// Runs `callback` after `delay` seconds unless a run of the same object is pending.
  static void CallerLate(float delay, const LateCallback& callback);
  /// The live timer with this id, or null (a one-shot is gone by the time it runs).
  static const TimerComponent* GetTimer(int id);
  /// Forgets the timer; an id that is not registered changes nothing.
  static void ClearTimer(int id);
  static void ClearTimers();

  /// Live timers, in registration order.
  static int liveCount();
  /// Every static back to a process that has just started (tests).
  static void ResetStaticState();

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  struct Entry {
    TimerComponent timer;
    bool removed = false;
    LateCallback late;  ///< set for a CallerLate run
  };
  static void Init();
  static void Pass(float dt);
  static void Compact();

  // The timers outlive everything that may clear one on its way out (the ad manager's
  // agents are destroyed with the process's statics), so they are never torn down.
  struct State {
    std::vector<std::shared_ptr<Entry>> _components;
    int _tagCount = 1000;
    std::set<LateCallback> lateChannel;
    bool _inited = false;
    engine::Ref<engine::GameObject> node;
    std::int64_t lastPassFrame = -1;
    bool passing = false;
  };
  static State& S();

  bool paused_ = false;
};
