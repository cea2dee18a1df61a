#pragma once

#include "engine/core/asset.h"
#include "engine/core/async_operation.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// Points of the frame where engine systems (physics, tweens, UI, rendering) plug in.
enum class Phase {
  FrameStart,   ///< after input is latched, before any game code
  FixedStep,    ///< inside each fixed step, after FixedUpdate: physics step and contacts
  Deferred,     ///< after Update, routines and deferred calls: tweens
  EndOfFrame,   ///< after LateUpdate and the frame's deletions and scene loads: async completions
  Render,       ///< last: draw the frame
};

/// Per-runtime state of an engine system; created on first use, destroyed after the scenes.
class Service {
 public:
  virtual ~Service() = default;
};

/// One running game: scenes and their objects, clocks, input, routines, deferred calls and
/// the frame loop. Exactly one runtime is current at a time; static helpers (Time, Input,
/// GameObject::Find, SceneManager) act on it.
///
/// Frame order (Tick): latch input → FrameStart hooks → pending Starts → fixed steps
/// (FixedUpdate, FixedStep hooks, WaitForFixedUpdate routines) → Update → routines →
/// deferred calls → Deferred hooks → LateUpdate → end of frame (deletions, scene loads,
/// EndOfFrame hooks) → Render hooks.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The current runtime. @warning Aborts when there is none: engine code needs one.
  static Runtime& Current();
  static Runtime* CurrentOrNull();
  void MakeCurrent();

  /// Runs one frame that took `unscaledSeconds` of real (or virtual) time.
  void Tick(double unscaledSeconds);

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  InputState& input() { return input_; }

  using HookId = int;
  HookId AddHook(Phase phase, std::function<void()> fn);
  /// Game time carried towards the next fixed step, seconds. A recorded run keeps it from
  /// its start, so a replay steps physics on the same frames.
  double fixedAccumulator() const { return accumulator_; }
  void SetFixedAccumulator(double seconds) { accumulator_ = seconds < 0.0 ? 0.0 : seconds; }
  void RemoveHook(HookId id);

  /// Measuring where a frame's time goes (the benchmark mode): with a clock set, the time
  /// spent in each phase's hooks is added up on it until reset; null (the default) measures
  /// nothing and costs nothing. The clock returns seconds on any fixed origin.
  using PhaseClock = double (*)();
  void SetPhaseClock(PhaseClock clock) { phaseClock_ = clock; }
  /// Seconds spent in `phase`'s hooks since the last reset (FixedStep: every step's).
  double hookSeconds(Phase phase) const { return hookSeconds_[static_cast<int>(phase)]; }
  void ResetHookSeconds() { hookSeconds_.fill(0.0); }

  /// The runtime's instance of an engine system, created on first use.
  template <class T>
  T& GetService() {
    if (T* s = FindService<T>()) return *s;
    auto owned = std::make_unique<T>(*this);
    T* raw = owned.get();
    services_.push_back({std::type_index(typeid(T)), std::move(owned)});
    return *raw;
  }
  template <class T>
  T* FindService() {
    for (auto& [type, s] : services_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    }
    return nullptr;
  }

  // --- Objects -------------------------------------------------------------------------
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Builds a template's tree, then wakes it (Awake/OnEnable run only once the whole
  /// tree exists). The root is named "<template>(Clone)".
  GameObject* Instantiate(const Template& templ, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& templ, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  /// Destroys at the end of the frame (or after `delaySeconds` of game time).
  void Destroy(Object* target, float delaySeconds = 0.0f);
  void DestroyImmediate(Object* target);
  void DontDestroyOnLoad(GameObject* object);

  /// While a scope is open, Awake and OnEnable of new objects wait for it to close, so a
  /// tree being assembled is complete before any of its components wakes.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Runtime& rt);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Runtime& rt_;
  };

  // --- Scenes --------------------------------------------------------------------------
  using SceneBuilder = std::function<void(Scene&)>;
  /// Registers a scene; build indexes follow registration order from 0.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  /// Replaces the active scene at the end of this frame. False (and an error log) if unknown.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  /// Replaces the active scene at the end of the next frame; the operation completes then.
  AsyncOperationPtr LoadSceneAsync(std::string_view name);
  void ReloadActiveScene();
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  /// The active scene first, then the persistent one.
  std::vector<Scene*> LoadedScenes();
  using SceneListenerId = int;
  SceneListenerId AddSceneLoadedListener(std::function<void(Scene&)> fn);
  void RemoveSceneLoadedListener(SceneListenerId id);

  // --- Queries -------------------------------------------------------------------------
  /// Visits every object of the loaded scenes depth-first; stops when `fn` returns false.
  void ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive = false);
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
          found = go.GetComponent<T>();
          return found == nullptr;
        },
        includeInactive);
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& go) {
          for (T* t : go.GetComponents<T>()) out.push_back(t);
          return true;
        },
        includeInactive);
    return out;
  }
  GameObject* Find(std::string_view nameOrPath, bool includeInactive = false);

  /// Sends OnApplicationPause to every live component.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }

  // --- Used by Component ---------------------------------------------------------------
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& owner);
  bool IsRoutineRunning(RoutineHandle handle) const;
  void AddInvoke(Component& owner, const std::string& method, double due, float repeat);
  void CancelInvokes(const Component& owner, const std::string* method);
  bool HasInvoke(const Component& owner, const std::string* method) const;
  void RefreshComponent(Component& c);
  void UpdateActiveState(GameObject& go);
  void ObjectCreated(GameObject& go);
  int liveComponentCount() const;

 private:
  struct RoutineEntry;
  struct InvokeEntry;
  struct PendingLoad;
  struct Hook {
    HookId id;
    Phase phase;
    std::function<void()> fn;
  };

  void RunHooks(Phase phase);
  void RunPendingStarts();
  void RunFixedStep();
  void ResumeRoutines(bool fixedStep);
  void ResumeEntry(RoutineEntry& e);
  void FinishEntry(RoutineEntry& e);
  bool WaitSatisfied(const RoutineEntry& e) const;
  void RunInvokes();
  void EndOfFrame();
  void ProcessSceneLoads();
  void PerformSceneLoad(const std::string& name, const AsyncOperationPtr& op);
  void TeardownTree(GameObject& go);
  void DestroyComponentImmediate(Component& c);
  void RemoveFromLive(Component& c);
  void EndConstruction();
  int BuildIndexOf(std::string_view name) const;
  std::int64_t RequestFrame() const;

  TimeState time_;
  InputState input_;
  double accumulator_ = 0.0;
  bool paused_ = false;
  bool inTick_ = false;

  std::vector<Hook> hooks_;
  HookId nextHookId_ = 1;
  PhaseClock phaseClock_ = nullptr;
  std::array<double, 5> hookSeconds_{};
  std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  struct RegisteredScene {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<RegisteredScene> sceneRegistry_;
  std::vector<std::unique_ptr<PendingLoad>> pendingLoads_;
  std::vector<std::pair<SceneListenerId, std::function<void(Scene&)>>> sceneListeners_;
  SceneListenerId nextListenerId_ = 1;
  Scene* buildingScene_ = nullptr;

  std::vector<Component*> live_;  // enabled and active components in enable order; null = removed
  size_t liveHoles_ = 0;
  std::vector<Ref<Component>> pendingStarts_;
  int constructionDepth_ = 0;
  std::vector<Ref<Component>> pendingWake_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineHandle nextRoutineId_ = 1;
  std::vector<InvokeEntry> invokes_;

  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<Object>> destroyQueue_;
};

/// Free helpers in the engine's usual names, acting on the current runtime.
inline GameObject* Instantiate(const Template& t, Transform* parent = nullptr) {
  return Runtime::Current().Instantiate(t, parent);
}
inline GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr) {
  return Runtime::Current().Instantiate(t, position, rotation, parent);
}
inline void Destroy(Object* target, float delaySeconds = 0.0f) { Runtime::Current().Destroy(target, delaySeconds); }
inline void DestroyImmediate(Object* target) { Runtime::Current().DestroyImmediate(target); }
inline void DontDestroyOnLoad(GameObject* object) { Runtime::Current().DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
