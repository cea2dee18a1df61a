#pragma once

// A fresh run for the HUD, panel and countdown tests: a preference store holding only the
// language (Chinese, whatever this machine's locale), the built content, a 1920×1080 screen
// (canvas units equal window coordinates), the log captured, a seeded generator, the
// services switched off and a sound manager with a small table of silent clips.

#include "content/register_content.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/resources.h"
#include "engine/render/render_service.h"
#include "engine/ui/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "game/audio/audio_clip_data.h"
#include "game/audio/music_manager.h"
#include "game/controls/controls.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/flow/startup_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("RAMPLINE_AUDIO", "null", 1);
    ResetStatics();
    engine::Resources::Reset();
    engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
    RegisterContent();
    engine::Resources::RegisterAsset(std::string(AudioClipData::kResourcePath), ClipTable());
    store = engine::PrefsStore::CreateInMemory();
    store->SetString("Language", "zh");
    engine::PlayerPrefs::Use(store);
    engine::Random::InitState(7);
    log = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(log);
    rt = std::make_unique<engine::Runtime>();
    rt->GetService<engine::RenderService>().SetScreenSize({1920, 1080});
    rt->GetService<engine::AudioService>();
  }
  void TearDown() override {
    rt.reset();
    engine::Log::RemoveSink(log);
    engine::Resources::Reset();
    ResetStatics();
  }
  static void ResetStatics() {
    GlobalValuesManager::ResetStaticState();
    MusicManager::ResetStaticState();
    KxUtils::ResetStaticState();
    Controls::ResetStaticState();
  }

  // The start-up objects (services off, game state, sound manager) and their first frame.
  void BootServices() {
    KxUtils::SetOpenADSetting(false);
    BuildStartupObjects();
    Frames(1);
    GlobalValuesManager::soundOn = true;
  }

  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) rt->Tick(dt);
  }
  void Seconds(double s, double dt = 1.0 / 60.0) { Frames(static_cast<int>(std::lround(s / dt)), dt); }
  template <class F>
  int FramesUntil(F done, int limit = 1200, double dt = 1.0 / 60.0) {
    int n = 0;
    while (!done() && n < limit) {
      rt->Tick(dt);
      ++n;
    }
    return n;
  }

  engine::GameObject* Instantiate(const char* path) {
    auto templ = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(templ) << path;
    return templ ? rt->Instantiate(*templ) : nullptr;
  }

  static engine::GameObject* Find(const std::string& path, bool includeInactive = true) {
    return engine::GameObject::Find(path, includeInactive);
  }
  template <class T>
  static T* Get(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Every text drawn under `path` in the last frame: none runs out of its box, and each of
  // its characters has a font that draws it. Returns how many texts were looked at.
  static int ExpectTextsFit(const std::string& path) {
    engine::GameObject* root = Find(path, false);
    EXPECT_NE(root, nullptr) << path;
    if (!root) return 0;
    int n = 0;
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
      if (t->text.empty()) continue;
      ++n;
      EXPECT_FALSE(t->overflowing()) << t->gameObject().Path() << " \"" << t->text << "\" at "
                                     << t->cachedFontSize();
      for (const char32_t c : engine::DecodeUtf8(t->text)) {
        EXPECT_GE(engine::FontLibrary::Get().FontFor(c, 32), 0)
            << t->gameObject().Path() << " \"" << t->text << "\": no font has U+" << std::hex
            << static_cast<std::uint32_t>(c);
      }
    }
    return n;
  }
  static glm::vec2 AnchoredPos(const std::string& path) {
    auto* r = Get<engine::RectTransform>(path);
    return r ? r->anchoredPosition : glm::vec2(NAN);
  }

  // Fingers: a pointer goes down on (or up at) the centre of an object; delivered at the
  // start of the next frame.
  void Touch(int finger, engine::GameObject& target) {
    const auto at = engine::UiScreenCentre(target);
    ASSERT_TRUE(at.has_value()) << target.Path();
    pointerAt_[finger] = *at;
    rt->input().QueuePointer({engine::PointerEvent::Type::Down, finger, *at});
  }
  void Touch(int finger, const std::string& path) {
    engine::GameObject* go = Find(path, false);
    ASSERT_NE(go, nullptr) << path;
    Touch(finger, *go);
  }
  void Lift(int finger) { rt->input().QueuePointer({engine::PointerEvent::Type::Up, finger, pointerAt_[finger]}); }
  void Tap(const std::string& path) {
    Touch(9, path);
    Frames(1);
    Lift(9);
    Frames(1);
  }

  // Whether the sound manager's effect objects hold a playing source with this clip.
  static bool PlayingClip(const char* objectName, const std::string& clip) {
    engine::GameObject* go = engine::GameObject::Find(objectName);
    if (!go) return false;
    for (auto* s : go->GetComponents<engine::AudioSource>()) {
      if (s->clip() && s->clip()->name == clip && s->isPlaying()) return true;
    }
    return false;
  }
  // Sources started on "Sound" with this clip (a source per play).
  static int SoundsStarted(const std::string& clip) {
    engine::GameObject* go = engine::GameObject::Find("Sound");
    if (!go) return 0;
    int n = 0;
    for (auto* s : go->GetComponents<engine::AudioSource>()) n += (s->clip() && s->clip()->name == clip) ? 1 : 0;
    return n;
  }

  static engine::AudioClipPtr Clip(const std::string& name, double seconds) {
    const int rate = 8000;
    return engine::AudioClip::FromPcm(name, std::vector<std::int16_t>(static_cast<size_t>(seconds * rate), 900), 1,
                                      rate);
  }
  static std::shared_ptr<AudioClipData> ClipTable() {
    auto t = std::make_shared<AudioClipData>();
    t->_MainSceneBgm = Clip("BGM_Main", 10.0);
    t->_GameSceneBgm = {Clip("BGM_Ride", 10.0)};
    t->audioClips = {Clip("UI_Click_Button", 0.2), Clip("UI_Coin", 0.5), Clip("UI_Start_CountDown", 4.0),
                     Clip("UI_Clock", 1.0)};
    t->_Brake = {Clip("Bike_Brake", 1.0)};
    t->_GasUP = {Clip("Bike_GasUP", 0.5)};
    t->_Drive = {Clip("Bike_Drive_1", 2.0)};
    t->_EngineUP = {Clip("Bike_EngineUP", 1.0)};
    return t;
  }

  std::unique_ptr<engine::Runtime> rt;
  std::shared_ptr<engine::PrefsStore> store;
  std::shared_ptr<engine::CaptureSink> log;

 private:
  std::map<int, glm::vec2> pointerAt_;
};
