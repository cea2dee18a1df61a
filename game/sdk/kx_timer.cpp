#include "game/sdk/kx_timer.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

KxTimer::State& KxTimer::S() {
  static State* state = new State();
  return *state;
}

int KxTimer::SetInterval(float interval, std::function<void()> callback, int times) {
  auto e = std::make_shared<Entry>();
  e->timer.tm = 0;
  e->timer.life = interval;
  e->timer.count = times;
  e->timer.func = std::move(callback);
  S()._tagCount += 1;
  e->timer.tag = S()._tagCount;
  S()._components.push_back(std::move(e));
  Init();
  return S()._tagCount;
}

int KxTimer::SetTimeout(float delay, std::function<void()> callback) { return SetInterval(delay, std::move(callback), 1); }

void KxTimer::CallerLate(float delay, const LateCallback& callback) {
  if (!callback || S().lateChannel.count(callback)) return;
  S().lateChannel.insert(callback);
  // The channel holds the callback until its entry is removed, so run a copy of the call.
  SetTimeout(delay, [callback] {
    if (*callback) (*callback)();
  });
  // The entry just made knows which late callback it serves.
  S()._components.back()->late = callback;
}

const KxTimer::TimerComponent* KxTimer::GetTimer(int id) {
  for (const auto& e : S()._components) {
    if (!e->removed && e->timer.tag == id) return &e->timer;
  }
  return nullptr;
}

void KxTimer::ClearTimer(int id) {
  for (const auto& e : S()._components) {
    if (!e->removed && e->timer.tag == id) {
      e->removed = true;
      if (e->late) S().lateChannel.erase(e->late);
      break;
    }
  }
  if (!S().passing) Compact();
}

void KxTimer::ClearTimers() {
  for (const auto& e : S()._components) e->removed = true;
  S().lateChannel.clear();
  if (!S().passing) Compact();
}

int KxTimer::liveCount() {
  return static_cast<int>(std::count_if(S()._components.begin(), S()._components.end(), [](const auto& e) { return !e->removed; }));
}

void KxTimer::ResetStaticState() { S() = State(); }

void KxTimer::Init() {
  // The node goes with its runtime; a later runtime (a test, a new run) needs its own.
  if (S()._inited && S().node) return;
  if (!engine::Runtime::CurrentOrNull()) return;
  engine::GameObject* go = engine::GameObject::Create("TimerNode");
  go->AddComponent<KxTimer>();
  S().node = go;
  S()._inited = true;
}

void KxTimer::Start() { engine::DontDestroyOnLoad(&gameObject()); }

void KxTimer::OnApplicationPause(bool paused) {
  if (!isBackground) paused_ = paused;
}

void KxTimer::Update() {
  if (paused_) return;
  // A second KxTimer placed in a scene would otherwise serve every timer twice a frame.
  const std::int64_t frame = engine::Time::frameCount();
  if (frame == S().lastPassFrame) return;
  S().lastPassFrame = frame;
  Pass(engine::Time::deltaTime());
}

void KxTimer::Pass(float dt) {
  if (S()._components.empty()) return;
  S().passing = true;
  // The length is read again at every step: timers added by a callback are served in the
  // same pass. Entries are held by pointer so a callback that adds or clears cannot move
  // the one being served.
  for (size_t index = 0; index < S()._components.size(); ++index) {
    const std::shared_ptr<Entry> e = S()._components[index];
    if (e->removed) continue;
    TimerComponent& t = e->timer;
    t.tm += dt;
    if (t.tm < t.life) continue;
    // The remainder carries over: a long frame fires once now and counts the rest.
    t.tm -= t.life;
    if (t.count == 1) {
      e->removed = true;
      if (e->late) S().lateChannel.erase(e->late);
    }
    t.count -= 1;
    if (t.func) {
      const std::function<void()> f = t.func;
      f();
    }
  }
  S().passing = false;
  Compact();
}

void KxTimer::Compact() {
  std::erase_if(S()._components, [](const auto& e) { return e->removed; });
}
