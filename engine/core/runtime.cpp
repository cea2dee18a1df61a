/*
 * Runs a game frame by frame: Tick advances the clocks, then calls components, routines, deferred
 * calls and hooks in a fixed order. Game callbacks may create, disable or destroy things at almost
 * any point, so the loops bound their range up front, work on moved-out batches, or hold Refs that
 * go null. Removal during a frame mostly just marks: live_ gets null holes, and routine and invoke
 * entries get flags. EndOfFrame then performs queued destroys and scene loads and compacts those
 * lists. RefreshComponent is where Awake, OnEnable and entry into live_ happen, and
 * ConstructionScope delays it while a tree is being built.
 */
#include "engine/core/runtime.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace engine {
namespace {
// One pointer for the whole process. The constructor and Tick both set it, so with several
// runtimes the last one built or ticked is the one static helpers reach.
Runtime* current = nullptr;
// Waits are asked for in float seconds (0.3f is a hair above 0.3); without some slack a
// wait would slip a whole frame past the time it names.
constexpr double kTimeSlack = 1e-5;
}

// Held by unique_ptr in routines_, so a reference to an entry stays valid when a resumed routine
// starts others and the vector grows.
struct Runtime::RoutineEntry {
  RoutineHandle id = 0;
  Routine::Handle handle{};
  Ref<Component> owner;
  const Component* ownerKey = nullptr;  // identity even after the owner is gone
  bool running = false;
  // Set instead of destroying the coroutine while its body is executing; ResumeEntry acts on it
  // once the body suspends.
  bool stopRequested = false;
  // The coroutine frame is gone, but the entry keeps its slot until EndOfFrame so that index loops
  // over routines_ do not shift.
  bool finished = false;
};

struct Runtime::InvokeEntry {
  Ref<Component> owner;
  const Component* ownerKey = nullptr;
  std::string method;
  double due = 0.0;
  // Seconds between calls; zero or less means the call happens once.
  float repeat = -1.0f;
  bool cancelled = false;
};

struct Runtime::PendingLoad {
  std::string name;
  std::int64_t dueFrame = 0;
  // Null for a plain LoadScene, which has nobody to report progress to.
  AsyncOperationPtr op;
};

Runtime::Runtime() {
  // Build index -1 marks a scene that does not come from the registry, matching what BuildIndexOf
  // returns for an unknown name.
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->loaded_ = true;
  active_ = std::make_unique<Scene>("Untitled", -1);
  active_->loaded_ = true;
  current = this;
}

// Becomes current for the duration so that OnDisable and OnDestroy reach this runtime through the
// static helpers, then hands the role back to whichever runtime had it.
Runtime::~Runtime() {
  Runtime* previous = current;
  current = this;
  // Components get their OnDisable/OnDestroy while every engine system still exists.
  for (Scene* s : {active_.get(), persistent_.get()}) {
    // Loops because a callback may create new root objects. The local vector owns the old roots,
    // so their memory is released only after every tree in the batch has been torn down.
    while (!s->roots_.empty()) {
      auto roots = std::move(s->roots_);
      s->roots_.clear();
      for (auto& r : roots) TeardownTree(*r);
    }
  }
  // FinishEntry nulls the handle, so only coroutines that are still suspended get destroyed here.
  // Services go after them, last created first.
  for (auto& e : routines_) {
    if (e->handle) e->handle.destroy();
  }
  routines_.clear();
  while (!services_.empty()) services_.pop_back();
  current = previous == this ? nullptr : previous;
}

Runtime& Runtime::Current() {
  if (!current) {
    Log::Error("engine: no current runtime");
    std::abort();
  }
  return *current;
}

Runtime* Runtime::CurrentOrNull() { return current; }

void Runtime::MakeCurrent() { current = this; }

// --- Frame ------------------------------------------------------------------------------

std::int64_t Runtime::RequestFrame() const {
  // Between two ticks the next tick is the frame a request belongs to.
  return inTick_ ? time_.frameCount : time_.frameCount + 1;
}

// Real time counts in full, game time is capped and scaled. With maximumDeltaTime 0.1 and
// timeScale 0.5, a 0.5 s frame adds 0.5 to realtimeSinceStartup, 0.1 to unscaledTime and 0.05 to
// time. Negative input or a negative timeScale counts as zero, so clocks do not run backwards.
void Runtime::Tick(double unscaledSeconds) {
  MakeCurrent();
  inTick_ = true;
  TimeState& t = time_;
  ++t.frameCount;
  const double raw = std::max(0.0, unscaledSeconds);
  t.realtimeSinceStartup += raw;
  const double capped = std::min(raw, static_cast<double>(t.maximumDeltaTime));
  t.unscaledDeltaTime = static_cast<float>(capped);
  t.unscaledTime += capped;
  const double scaled = capped * std::max(0.0f, t.timeScale);

  input_.BeginFrame();
  RunHooks(Phase::FrameStart);
  RunPendingStarts();

  // What is left over carries to later frames: with a 0.02 step, a 0.05 s frame runs two steps and
  // keeps 0.01.
  accumulator_ += scaled;
  // A small tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
  const double step = t.fixedDeltaTime;
  // A zero step would never drain the accumulator and the loop would not end.
  if (step > 0.0) {
    while (accumulator_ + 1e-9 >= step) {
      accumulator_ -= step;
      RunFixedStep();
    }
  }

  // Set only after the fixed steps, so FrameStart hooks, Starts and fixed steps of this frame
  // still see the previous frame's time.
  t.deltaTime = static_cast<float>(scaled);
  t.time += scaled;

  // The count is taken up front: components enabled during the loop are appended beyond n and
  // wait. Those disabled become null, so nothing shifts under the index. An entry whose Start is
  // still pending is passed over.
  for (size_t i = 0, n = live_.size(); i < n; ++i) {
    if (Component* c = live_[i]; c && c->started_ && !c->skipUpdate_) c->Update();
  }
  ResumeRoutines(false);
  RunInvokes();
  RunHooks(Phase::Deferred);
  // The count is taken again, so a component that had already started and was re-enabled during
  // Update gets its LateUpdate this frame, while a brand new one waits for Start.
  for (size_t i = 0, n = live_.size(); i < n; ++i) {
    if (Component* c = live_[i]; c && c->started_ && !c->skipLateUpdate_) c->LateUpdate();
  }
  EndOfFrame();
  RunHooks(Phase::Render);
  inTick_ = false;
}

void Runtime::RunFixedStep() {
  TimeState& t = time_;
  t.inFixedStep = true;
  // Code in the step reads deltaTime as the step length; the frame's value is put back afterwards.
  const float savedDelta = t.deltaTime;
  t.deltaTime = t.fixedDeltaTime;
  t.fixedTime += t.fixedDeltaTime;
  for (size_t i = 0, n = live_.size(); i < n; ++i) {
    if (Component* c = live_[i]; c && c->started_ && !c->skipFixedUpdate_) c->FixedUpdate();
  }
  RunHooks(Phase::FixedStep);
  ResumeRoutines(true);
  t.deltaTime = savedDelta;
  t.inFixedStep = false;
  // Objects spawned in this step get their Start before the next step or Update.
  RunPendingStarts();
}

void Runtime::RunHooks(Phase phase) {
  const double started = phaseClock_ ? phaseClock_() : 0.0;
  // Index loop: a hook may add hooks; new ones wait for the next frame.
  for (size_t i = 0, n = hooks_.size(); i < n && i < hooks_.size(); ++i) {
    if (hooks_[i].phase == phase && hooks_[i].fn) {
      auto fn = hooks_[i].fn;  // the hook may remove itself
      fn();
    }
  }
  // The phase's enum value is the slot, and the array has five slots for five phases; adding a
  // phase means enlarging it.
  if (phaseClock_) hookSeconds_[static_cast<int>(phase)] += phaseClock_() - started;
}

// Hooks of one phase run in the order they were added. Ids start at 1 and are not reused, so
// removing an old id cannot hit a newer hook.
Runtime::HookId Runtime::AddHook(Phase phase, std::function<void()> fn) {
  hooks_.push_back({nextHookId_, phase, std::move(fn)});
  return nextHookId_++;
}

void Runtime::RemoveHook(HookId id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }),
               hooks_.end());
}

void Runtime::RunPendingStarts() {
  while (!pendingStarts_.empty()) {
    // Moving the batch out lets Start enable more components without disturbing this loop; the
    // outer loop then starts those too, before the frame goes on.
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      // A component disabled and enabled again before its Start is queued twice, so the second
      // entry is dropped here. One that is disabled now stays unstarted and is queued again when
      // it is next enabled.
      if (!c || c->started_ || !c->enabledCalled_) continue;
      // Set before the call so that toggling itself inside Start does not queue a second Start.
      c->started_ = true;
      c->Start();
    }
  }
}

void Runtime::EndOfFrame() {
  const double now = time_.time;
  for (size_t i = 0; i < delayedDestroys_.size();) {
    // On a match the index stays put, because the erase moves the next entry into this slot.
    if (delayedDestroys_[i].due <= now + kTimeSlack) {
      destroyQueue_.push_back(delayedDestroys_[i].target);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Repeats because OnDestroy may queue further objects, which then go in this same frame. An
  // object queued twice is destroyed once, since the second pass finds it gone.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue) {
      if (Object* o = ref.Get()) DestroyImmediate(o);
    }
  }
  ProcessSceneLoads();
  RunHooks(Phase::EndOfFrame);

  // Compacts only when holes are numerous, keeping the enable order. For 100 slots the limit is
  // 100 / 4 + 16 = 41, so the 42nd hole triggers it. It has to happen outside the update loops, as
  // it moves components and rewrites their liveIndex_.
  if (liveHoles_ > live_.size() / 4 + 16) {
    size_t w = 0;
    for (Component* c : live_) {
      if (!c) continue;
      c->liveIndex_ = static_cast<int>(w);
      live_[w++] = c;
    }
    live_.resize(w);
    liveHoles_ = 0;
  }
  // Finished entries can go now that ResumeRoutines is no longer indexing the vector.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& e) { return e->finished; }),
                  routines_.end());
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                 invokes_.end());
}

// Includes components that are enabled but have not had their Start yet.
int Runtime::liveComponentCount() const { return static_cast<int>(live_.size() - liveHoles_); }

// --- Components and objects ---------------------------------------------------------------

void Runtime::RefreshComponent(Component& c) {
  if (!c.IsAlive() || !c.gameObject_) return;
  GameObject& go = *c.gameObject_;
  // Awake needs only an active object; OnEnable also needs the component itself enabled. A
  // disabled component on an active object therefore awakes but is not enabled.
  const bool wantAwake = go.activeInHierarchy_;
  const bool wantEnabled = wantAwake && c.enabled_;

  if (!wantEnabled && c.enabledCalled_) {
    // Cleared before OnDisable so a nested refresh does not send it twice. Routines stop here, but
    // pending invokes stay and still fire on a disabled component; only destruction or an explicit
    // cancel drops them.
    c.enabledCalled_ = false;
    RemoveFromLive(c);
    StopRoutinesOf(c);
    c.OnDisable();
    return;
  }
  if ((wantAwake && !c.awoken_) || (wantEnabled && !c.enabledCalled_)) {
    if (constructionDepth_ > 0) {
      // May be queued more than once; the awoken_ and enabledCalled_ flags make repeats harmless
      // when the scope closes.
      pendingWake_.emplace_back(&c);
      return;
    }
    if (!c.awoken_) {
      // Set before the call, so a refresh triggered from inside Awake does not run Awake again.
      c.awoken_ = true;
      c.Awake();
      // Awake may have disabled, deactivated or destroyed its own object.
      if (!c.IsAlive() || c.destroyQueued_ || !go.activeInHierarchy_ || !c.enabled_) return;
    }
    // Checked afresh because a nested refresh during Awake may already have enabled the component.
    if (c.enabled_ && !c.enabledCalled_) {
      c.enabledCalled_ = true;
      // A re-enabled component goes to the end of live_, so it updates after those that stayed
      // enabled. Start is queued only if it has never run.
      c.liveIndex_ = static_cast<int>(live_.size());
      live_.push_back(&c);
      if (!c.started_) pendingStarts_.emplace_back(&c);
      c.OnEnable();
    }
  }
}

void Runtime::RemoveFromLive(Component& c) {
  // The slot must still hold this component, so a repeated removal neither clears someone else's
  // slot nor counts a hole twice.
  if (c.liveIndex_ >= 0 && static_cast<size_t>(c.liveIndex_) < live_.size() && live_[c.liveIndex_] == &c) {
    live_[c.liveIndex_] = nullptr;
    ++liveHoles_;
  }
  c.liveIndex_ = -1;
}

void Runtime::UpdateActiveState(GameObject& go) {
  const bool parentActive = go.parent_ ? go.parent_->activeInHierarchy_ : true;
  // An object whose own flag is on is still inactive under an inactive parent. This object's
  // components are refreshed before its children are visited.
  const bool now = go.activeSelf_ && parentActive;
  if (now != go.activeInHierarchy_) {
    go.activeInHierarchy_ = now;
    // Copy: a callback may add or remove components on this object.
    std::vector<Ref<Component>> comps;
    comps.reserve(go.components_.size());
    for (auto& c : go.components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      if (Component* c = ref.Get()) RefreshComponent(*c);
    }
  }
  // Collected after the callbacks above, so children they added are included. Refs skip those that
  // a sibling's callback destroys.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(go.children_.size());
  for (auto& k : go.children_) kids.emplace_back(k.get());
  for (auto& ref : kids) {
    if (GameObject* k = ref.Get()) UpdateActiveState(*k);
  }
}

void Runtime::ObjectCreated(GameObject& go) {
  // Sets the flag directly, with no callbacks; components added later go through RefreshComponent.
  go.activeInHierarchy_ = go.activeSelf_ && (go.parent_ ? go.parent_->activeInHierarchy_ : true);
}

// The new object is owned by its parent's children_ or by its scene's roots_; the returned pointer
// is only borrowed and dies with that entry.
GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* go = owned.get();
  if (parent) {
    GameObject& p = parent->gameObject();
    go->parent_ = &p;
    go->scene_ = p.scene_;
    p.children_.push_back(std::move(owned));
  } else {
    Scene* s = buildingScene_ ? buildingScene_ : active_.get();
    go->scene_ = s;
    s->roots_.push_back(std::move(owned));
  }
  ObjectCreated(*go);
  return go;
}

Runtime::ConstructionScope::ConstructionScope(Runtime& rt) : rt_(rt) { ++rt_.constructionDepth_; }

// Only the outermost scope wakes anything. The depth is already zero by then, so RefreshComponent
// calls Awake instead of queuing again.
Runtime::ConstructionScope::~ConstructionScope() {
  if (--rt_.constructionDepth_ == 0) rt_.EndConstruction();
}

void Runtime::EndConstruction() {
  while (!pendingWake_.empty()) {
    // An Awake that instantiates something opens its own scope, and that scope's end wakes only
    // the new tree, because the rest of this batch has been moved out of pendingWake_.
    auto batch = std::move(pendingWake_);
    pendingWake_.clear();
    for (auto& ref : batch) {
      if (Component* c = ref.Get()) RefreshComponent(*c);
    }
  }
}

GameObject* Runtime::Instantiate(const Template& templ, Transform* parent) {
  GameObject* root = nullptr;
  {
    ConstructionScope scope(*this);
    root = CreateObject(templ.name, parent);
    templ.Build(*root);
    // Renamed while the scope is still open, so Awake already sees the final name.
    root->name = templ.name + "(Clone)";
  }
  return root && root->IsAlive() ? root : nullptr;
}

GameObject* Runtime::Instantiate(const Template& templ, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent) {
  GameObject* root = nullptr;
  {
    ConstructionScope scope(*this);
    root = CreateObject(templ.name, parent);
    templ.Build(*root);
    root->name = templ.name + "(Clone)";
    // Placed before the scope closes, so Awake and OnEnable read the requested position and
    // rotation.
    root->transform().SetPositionAndRotation(position, rotation);
  }
  return root && root->IsAlive() ? root : nullptr;
}

void Runtime::Destroy(Object* target, float delaySeconds) {
  if (!target || !target->IsAlive()) return;
  if (delaySeconds > 0.0f) {
    // Measured in game time, so a timeScale of 0 holds it back. A delay of 0.5 asked for at time
    // 2.0 falls due at the end of the first frame whose time reaches 2.5.
    delayedDestroys_.push_back({Ref<Object>(target), time_.time + delaySeconds});
    return;
  }
  // The mark makes RefreshComponent stop short of OnEnable when Awake destroys its own component.
  // Delayed destroys do not set it.
  if (auto* c = dynamic_cast<Component*>(target)) c->destroyQueued_ = true;
  if (auto* g = dynamic_cast<GameObject*>(target)) g->destroyQueued_ = true;
  destroyQueue_.emplace_back(target);
}

// Works in passes: disable the tree, send OnDestroy, then mark everything dead. Objects therefore
// still find each other alive during OnDestroy. Memory is not released here; the caller owns the
// root and frees it afterwards.
void Runtime::TeardownTree(GameObject& go) {
  // Disable bottom-up state first so no component of the tree runs during OnDestroy.
  go.destroyQueued_ = true;
  go.activeSelf_ = false;
  UpdateActiveState(go);
  std::vector<Ref<GameObject>> order;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    order.emplace_back(&o);
    for (auto& k : o.children_) collect(*k);
  };
  collect(go);
  for (auto& ref : order) {
    GameObject* o = ref.Get();
    if (!o) continue;
    // Indexed, with the size read each time, because OnDestroy may add components.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->IsAlive()) continue;
      StopRoutinesOf(*c);
      CancelInvokes(*c, nullptr);
      // OnDestroy pairs with Awake: a component that never awoke gets neither.
      if (c->awoken_) c->OnDestroy();
    }
  }
  for (auto& ref : order) {
    GameObject* o = ref.Get();
    if (!o) continue;
    for (auto& c : o->components_) {
      // Repeated because an OnDestroy in the pass above may have scheduled new calls on a
      // component already dealt with.
      StopRoutinesOf(*c);
      CancelInvokes(*c, nullptr);
      c->MarkDead();
    }
    o->MarkDead();
  }
}

void Runtime::DestroyComponentImmediate(Component& c) {
  c.destroyQueued_ = true;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    RemoveFromLive(c);
    StopRoutinesOf(c);
    c.OnDisable();
  }
  StopRoutinesOf(c);
  CancelInvokes(c, nullptr);
  if (c.awoken_) c.OnDestroy();
  c.MarkDead();
  // Read before the erase below, which frees the component; c must not be touched after it.
  GameObject* go = c.gameObject_;
  if (!go) return;
  auto& v = go->components_;
  auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != v.end()) v.erase(it);
}

void Runtime::DestroyImmediate(Object* target) {
  if (!target || !target->IsAlive()) return;
  if (auto* c = dynamic_cast<Component*>(target)) {
    DestroyComponentImmediate(*c);
    return;
  }
  auto* go = dynamic_cast<GameObject*>(target);
  // Objects that are neither components nor GameObjects are left alone.
  if (!go) return;
  TeardownTree(*go);
  // Release the memory: take the object out of whatever owns it.
  auto& owner = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& p) { return p.get() == go; });
  // Frees the object together with the children it owns. A root whose scene is being torn down is
  // not found, since roots_ was moved to a local vector, and that vector frees it.
  if (it != owner.end()) owner.erase(it);
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  if (object->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  // Besides saving work, this keeps the push_back below from growing the very vector that the
  // iterator points into.
  if (object->scene_ == persistent_.get()) return;
  auto& from = object->scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == object; });
  if (it == from.end()) return;
  persistent_->roots_.push_back(std::move(*it));
  from.erase(it);
  object->SetSceneRecursive(persistent_.get());
}

// --- Scenes -----------------------------------------------------------------------------

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
  for (auto& r : sceneRegistry_) {
    if (r.name == name) {
      // Replacing the builder in place keeps the scene's build index.
      r.builder = std::move(builder);
      return;
    }
  }
  sceneRegistry_.push_back({std::move(name), std::move(builder)});
}

bool Runtime::HasScene(std::string_view name) const { return BuildIndexOf(name) >= 0; }

int Runtime::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < sceneRegistry_.size(); ++i) {
    if (sceneRegistry_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Runtime::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Errorf("Scene '{}' couldn't be loaded because it has not been registered", name);
    return false;
  }
  auto load = std::make_unique<PendingLoad>();
  load->name = std::string(name);
  // Asked for during frame 10, the load is due at the end of frame 10; asked for between frames 10
  // and 11, at the end of 11.
  load->dueFrame = RequestFrame();
  pendingLoads_.push_back(std::move(load));
  return true;
}

bool Runtime::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneRegistry_.size())) {
    Log::Errorf("Scene with build index {} couldn't be loaded: no such scene", buildIndex);
    return false;
  }
  return LoadScene(sceneRegistry_[static_cast<size_t>(buildIndex)].name);
}

AsyncOperationPtr Runtime::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!HasScene(name)) {
    Log::Errorf("Scene '{}' couldn't be loaded because it has not been registered", name);
    return nullptr;
  }
  auto load = std::make_unique<PendingLoad>();
  load->name = std::string(name);
  // One frame later than LoadScene: asked for during frame 10, progress goes from 0.1 to 0.9 at
  // the end of 10, and the load runs at the end of 11.
  load->dueFrame = RequestFrame() + 1;
  load->op = op;
  op->SetProgress(0.1f);
  pendingLoads_.push_back(std::move(load));
  return op;
}

// The initial "Untitled" scene is not in the registry unless the game registers that name;
// otherwise LoadScene logs an error and nothing changes.
void Runtime::ReloadActiveScene() { LoadScene(active_->name()); }

void Runtime::ProcessSceneLoads() {
  while (true) {
    auto it = std::find_if(pendingLoads_.begin(), pendingLoads_.end(),
                           [&](const auto& l) { return l->dueFrame <= time_.frameCount; });
    if (it == pendingLoads_.end()) break;
    // Taken out of the list before loading, because callbacks may queue more loads. Those due this
    // frame run in this same loop, so several requests are carried out in order and the last one
    // stays active.
    std::unique_ptr<PendingLoad> load = std::move(*it);
    pendingLoads_.erase(it);
    PerformSceneLoad(load->name, load->op);
  }
  for (auto& l : pendingLoads_) {
    if (l->op) l->op->SetProgress(0.9f);
  }
}

void Runtime::PerformSceneLoad(const std::string& name, const AsyncOperationPtr& op) {
  const int index = BuildIndexOf(name);
  if (index < 0) return;
  Scene& old = *active_;
  // Teardown callbacks may create objects in the dying scene; loop until it is empty.
  while (!old.roots_.empty()) {
    auto roots = std::move(old.roots_);
    old.roots_.clear();
    for (auto& r : roots) TeardownTree(*r);
  }
  old.loaded_ = false;
  active_ = std::make_unique<Scene>(name, index);
  Scene& scene = *active_;
  {
    ConstructionScope scope(*this);
    buildingScene_ = &scene;
    // Copied because the builder may register scenes, which can reallocate the registry it lives
    // in.
    SceneBuilder builder = sceneRegistry_[static_cast<size_t>(index)].builder;
    if (builder) builder(scene);
    // Cleared before the scope closes. Objects created from Awake then go to active_, which is
    // already this scene.
    buildingScene_ = nullptr;
  }
  scene.loaded_ = true;
  // Listeners run on a copy, so they may add or remove listeners. By now Awake and OnEnable have
  // run, while Start waits for the next tick.
  auto listeners = sceneListeners_;
  for (auto& [id, fn] : listeners) fn(scene);
  if (op) op->Complete();
}

std::vector<Scene*> Runtime::LoadedScenes() { return {active_.get(), persistent_.get()}; }

Runtime::SceneListenerId Runtime::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
  sceneListeners_.push_back({nextListenerId_, std::move(fn)});
  return nextListenerId_++;
}

void Runtime::RemoveSceneLoadedListener(SceneListenerId id) {
  sceneListeners_.erase(std::remove_if(sceneListeners_.begin(), sceneListeners_.end(),
                                       [&](const auto& p) { return p.first == id; }),
                        sceneListeners_.end());
}

// --- Queries ----------------------------------------------------------------------------

void Runtime::ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) {
  std::function<bool(GameObject&)> visit = [&](GameObject& go) {
    // True means carry on with the search, even though this object was passed over.
    if (!go.IsAlive()) return true;
    // Skips the whole subtree, as nothing below an inactive object is active in the hierarchy.
    if (!includeInactive && !go.activeInHierarchy_) return true;
    if (!fn(go)) return false;
    for (size_t i = 0; i < go.children_.size(); ++i) {
      if (!visit(*go.children_[i])) return false;
    }
    return true;
  };
  for (Scene* s : LoadedScenes()) {
    for (size_t i = 0; i < s->roots_.size(); ++i) {
      if (!visit(*s->roots_[i])) return;
    }
  }
}

// Returns the first match in visiting order. "A/B" finds an object B whose parent is A at any
// depth; "/A/B" also requires A to be a root.
GameObject* Runtime::Find(std::string_view path, bool includeInactive) {
  const bool rootOnly = !path.empty() && path.front() == '/';
  if (rootOnly) path.remove_prefix(1);
  std::vector<std::string_view> parts;
  while (true) {
    const size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& go) {
        // Match the path's names against this object and its ancestors, last part first.
        const GameObject* o = &go;
        for (size_t i = parts.size(); i-- > 0;) {
          if (!o || o->name != parts[i]) return true;
          o = o->parent_;
        }
        // After all parts matched, o is the parent of the topmost one; non-null means the path did
        // not begin at a root.
        if (rootOnly && o) return true;
        found = &go;
        return false;
      },
      includeInactive);
  return found;
}

// Only records the flag and tells components, including those still waiting for Start; Tick does
// not look at it.
void Runtime::SetApplicationPaused(bool paused) {
  paused_ = paused;
  for (size_t i = 0, n = live_.size(); i < n; ++i) {
    if (Component* c = live_[i]) c->OnApplicationPause(paused);
  }
}

// --- Routines ---------------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
  // Release hands over ownership of the coroutine, so a path that does not store it in an entry
  // must destroy it. Handle 0 means no routine was started.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!owner.isActiveAndEnabled()) {
    Log::Errorf("Coroutine couldn't be started because the game object '{}' is inactive or the component is disabled",
                owner.name());
    h.destroy();
    return 0;
  }
  // Must be in place before the first resume, when the body may already use them.
  h.promise().runtime = this;
  h.promise().owner = &owner;
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->handle = h;
  entry->owner = Ref<Component>(&owner);
  entry->ownerKey = &owner;
  RoutineEntry& e = *entry;
  routines_.push_back(std::move(entry));
  const RoutineHandle id = e.id;
  // Runs the body up to its first wait inside this call. The entry is stored beforehand so that
  // the body can be stopped from within, and the routine may already be finished when its id is
  // returned.
  ResumeEntry(e);
  return id;
}

void Runtime::ResumeEntry(RoutineEntry& e) {
  if (e.finished || !e.handle) return;
  e.running = true;
  e.handle.resume();
  e.running = false;
  // A stop asked for while the body ran takes effect here, so the body still continues to its next
  // suspension point.
  if (e.stopRequested || e.handle.done()) FinishEntry(e);
}

void Runtime::FinishEntry(RoutineEntry& e) {
  if (e.finished) return;
  // Set before destroying the coroutine, so destructors of its locals that stop routines again
  // return early.
  e.finished = true;
  if (e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
}

void Runtime::StopRoutine(RoutineHandle handle) {
  for (auto& e : routines_) {
    if (e->id != handle || e->finished) continue;
    if (e->running) {
      e->stopRequested = true;
    } else {
      FinishEntry(*e);
    }
  }
}

void Runtime::StopRoutinesOf(const Component& owner) {
  // A routine that disables its own component is running at this moment, so it is only flagged and
  // ResumeEntry ends it.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.ownerKey != &owner || e.finished) continue;
    if (e.running) {
      e.stopRequested = true;
    } else {
      FinishEntry(e);
    }
  }
}

// Entries that have been erased count as not running, so a parent waiting for a child that ended
// long ago goes on.
bool Runtime::IsRoutineRunning(RoutineHandle handle) const {
  for (auto& e : routines_) {
    if (e->id == handle) return !e->finished;
  }
  return false;
}

bool Runtime::WaitSatisfied(const RoutineEntry& e) const {
  const detail::WaitState& w = e.handle.promise().wait;
  using K = detail::WaitState::Kind;
  switch (w.kind) {
    // With w.frame at 10, the routine resumes in frame 11 at the earliest.
    case K::NextFrame: return time_.frameCount > w.frame;
    case K::Seconds: return time_.time + kTimeSlack >= w.until;
    // Uses the capped unscaled clock, so timeScale does not affect the wait but a very long frame
    // counts only up to the cap.
    case K::Realtime: return time_.unscaledTime + kTimeSlack >= w.until;
    // ResumeRoutines picks these by kind inside a fixed step and does not ask here.
    case K::FixedUpdate: return false;
    case K::Until: return !w.predicate || w.predicate();
    case K::Async: return !w.op || w.op->isDone();
    case K::Child: return !IsRoutineRunning(w.child);
  }
  return true;
}

void Runtime::ResumeRoutines(bool fixedStep) {
  // Routines started during this pass have already run to their first wait and lie beyond n, so
  // they are not resumed twice.
  for (size_t i = 0, n = routines_.size(); i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.finished || e.running) continue;
    // The owner is gone, so nothing of the body may run any more; only its frame is released.
    if (!e.owner) {
      FinishEntry(e);
      continue;
    }
    const auto kind = e.handle.promise().wait.kind;
    const bool ready = fixedStep ? kind == detail::WaitState::Kind::FixedUpdate
                                 : kind != detail::WaitState::Kind::FixedUpdate && WaitSatisfied(e);
    if (ready) ResumeEntry(e);
  }
}

// --- Deferred calls ----------------------------------------------------------------------

void Runtime::AddInvoke(Component& owner, const std::string& method, double due, float repeat) {
  invokes_.push_back({Ref<Component>(&owner), &owner, method, due, repeat, false});
}

// A null method cancels every call of the owner. Entries are only flagged, as RunInvokes may be in
// the middle of the list.
void Runtime::CancelInvokes(const Component& owner, const std::string* method) {
  for (auto& e : invokes_) {
    if (e.ownerKey == &owner && (!method || e.method == *method)) e.cancelled = true;
  }
}

bool Runtime::HasInvoke(const Component& owner, const std::string* method) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
    return !e.cancelled && e.ownerKey == &owner && (!method || e.method == *method);
  });
}

void Runtime::RunInvokes() {
  const double now = time_.time;
  // Entries are reached by index each time, since a called method may add invokes and reallocate
  // the vector; the new ones wait for the next frame.
  for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
    if (invokes_[i].cancelled) continue;
    if (invokes_[i].due > now + kTimeSlack) continue;
    Component* c = invokes_[i].owner.Get();
    if (!c) {
      invokes_[i].cancelled = true;
      continue;
    }
    // A copy, because the entry's own string may move during the call.
    const std::string method = invokes_[i].method;
    if (invokes_[i].repeat > 0.0f) {
      // Rescheduled before the call so the method can cancel its own repetition. Each entry fires
      // at most once per frame: due at 1.0 with repeat 0.5, at time 1.7 it fires once and becomes
      // due at 1.5, so it catches up in the next frame.
      invokes_[i].due += invokes_[i].repeat;
    } else {
      invokes_[i].cancelled = true;
    }
    if (!c->CallNamed(method)) {
      Log::Errorf("Trying to Invoke method: {}.{} couldn't be called.", c->name(), method);
    }
  }
}

}  // namespace engine
