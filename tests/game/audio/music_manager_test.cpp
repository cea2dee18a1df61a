/*
 * Exercises the manager that plays the game's music, effects and rider voices, checking which
 * object a sound lives on, its clip, volume and loop flag, and how it reacts to the sound switch,
 * scene loads and pauses. A typical test boots a manager, calls it through `manager`, moves time
 * on with Frames or Run, then finds the audio sources again by the name of their object. The sound
 * switch and the brake and voice flags are static and outlast a single call, so tests set them
 * again wherever one case would block the next. A table of sound families feeds the tests of rules
 * that the families share.
 */
#include <functional>
#include <set>

#include "audio_fixture.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "game/audio/self_audio_check.h"

namespace {

using engine::AudioSource;

// One way to start a sound. `object` names the game object whose source must play it, and
// `survives` tells whether that object is still there after a scene load.
struct FamilyCase {
  const char* label;
  std::function<void(MusicManager&)> play;
  const char* object;
  bool survives;
};

// Several rows share an object: the three effect rows use "Sound" and the three voice rows use
// "CharacterSoundObj". A row may therefore find an object that an earlier row left behind. The
// table is static, so it is built on the first call and shared by the tests that loop over it.
const std::vector<FamilyCase>& Families() {
  static const std::vector<FamilyCase> cases{
      {"menu music", [](MusicManager& m) { m.PlayBkMusic(); }, "BkMusic", false},
      {"riding music", [](MusicManager& m) { m.PlayEvnMusic(); }, "EvnMusic", false},
      {"click", [](MusicManager& m) { m.PlayClickSound(); }, "ClickSound", true},
      {"named effect", [](MusicManager& m) { m.PlaySound("SFX_Explosion", false, 0.5f); }, "Sound", false},
      {"effect by clip", [](MusicManager& m) { m.PlaySound(m.FindClip("SFX_Explosion")); }, "Sound", false},
      {"effect by index", [](MusicManager& m) { m.PlaySound(7, false); }, "Sound", false},
      {"coin jingle", [](MusicManager& m) { m.PlayCoinCountingSound(1.0f); }, "coinCounting", false},
      {"flip voice", [](MusicManager& m) { m.PlayFlipSound(false); }, "CharacterSoundObj", true},
      {"flight voice", [](MusicManager& m) { m.PlayFlySound(false); }, "CharacterSoundObj", true},
      {"voice by index", [](MusicManager& m) { m.PlayLoudSound(12, false); }, "CharacterSoundObj", true},
      {"clock", [](MusicManager& m) { m.PlayCountingSound(); }, "TimeCounterSound", false},
      {"heartbeat", [](MusicManager& m) { m.PlayHeartbeat(); }, "HeartbeatSound", false},
      {"engine", [](MusicManager& m) { m.PlayEngineSound(); }, "engineObj", false},
      {"brake", [](MusicManager& m) { m.PlayBrakeSound(); }, "brakeObj", false},
      {"gas", [](MusicManager& m) { m.PlayGasSound(); }, "gasObj", false},
      {"cheer", [](MusicManager& m) { m.PlayCheerSound(); }, "cheerSoundObj", true},
      {"boost voice", [](MusicManager& m) { m.PlayDangQiSpeedUpSound(); }, "dangQiSpeedUpSoundObj", true},
  };
  return cases;
}

TEST_F(AudioTest, WithSoundOffNoFamilyStartsAnything) {
  GlobalValuesManager::soundOn = false;
  Boot();
  for (const FamilyCase& c : Families()) {
    SCOPED_TRACE(c.label);
    // The brake also needs this flag. Setting it makes sure the brake row stays silent because of
    // the sound switch and not for lack of ground contact.
    MusicManager::canPlayBrakeSound = true;
    c.play(*manager);
    Frames(1);
    EXPECT_EQ(Object(c.object), nullptr);
    EXPECT_EQ(PlayingVoices(), 0);
  }
  manager->PlayCheerSound(engine::GameObject::Create("Crowd"), nullptr);
  EXPECT_EQ(manager->cheerSoundObj.Get(), nullptr) << "a crowd is not adopted while sound is off";
}

TEST_F(AudioTest, FamiliesLiveOnTheirNamedObjectsAndComeBackAfterASceneLoad) {
  Boot();
  for (const FamilyCase& c : Families()) {
    SCOPED_TRACE(c.label);
    MusicManager::canPlayBrakeSound = true;
    // The voice rows share one lockout and no time passes between calls here. Without this reset,
    // the flight voice would be refused because the flip voice had just played.
    MusicManager::hasLoudSound = false;
    c.play(*manager);
    engine::GameObject* first = Object(c.object);
    ASSERT_NE(first, nullptr);
    // The ID is kept by value because a family that does not survive loses its object in the load
    // below, after which `first` must not be read.
    const auto firstId = first->GetInstanceID();

    LoadScene(c.survives ? "Game" : "Main");
    engine::GameObject* afterLoad = Object(c.object);
    EXPECT_EQ(afterLoad != nullptr, c.survives);

    MusicManager::hasLoudSound = false;
    c.play(*manager);
    engine::GameObject* again = Object(c.object);
    ASSERT_NE(again, nullptr) << "recreated on next use";
    // The same ID means the old object was reused, and a different one means a new object was
    // made. Survivors must show the first, the others the second.
    EXPECT_EQ(again->GetInstanceID() == firstId, c.survives);
    EXPECT_EQ(again->parentObject(), nullptr);
  }
}

TEST_F(AudioTest, SoundOffPausesTheFirstEffectSourceAndAddsNone) {
  Boot();
  manager->PlaySound("SFX_Machine_Loop", true, 0.7f);
  Frames(1);
  ASSERT_EQ(Sources("Sound").size(), 1u);
  ASSERT_TRUE(Source("Sound")->isPlaying());

  GlobalValuesManager::soundOn = false;
  // With sound off this call is not simply ignored. It pauses the first source on "Sound", which
  // is how the machine loop falls silent, and returns without adding a second source.
  manager->PlaySound("SFX_Explosion", false, 0.5f);
  EXPECT_FALSE(Source("Sound")->isPlaying());
  EXPECT_EQ(Sources("Sound").size(), 1u);
  manager->PlayClickSound();
  EXPECT_EQ(Object("ClickSound"), nullptr);
}

TEST_F(AudioTest, EffectNamesThatPlayNothing) {
  Boot();
  struct Case {
    const char* name;
    bool warns;
  };
  for (const Case& c : {Case{"", false}, Case{"SFX_NotInTheTable", true}}) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture log;
    manager->PlaySound(c.name, true, 1.0f);
    EXPECT_EQ(Object("Sound"), nullptr);
    EXPECT_EQ(PlayingVoices(), 0);
    // The name is looked up together with its quotes, the way the warning prints it. An unknown
    // name is reported, yet it creates no object and starts no voice.
    EXPECT_EQ(log->Contains(std::string("\"") + c.name + "\""), c.warns);
  }
}

// Effects do not share a source. Every call here adds one to the "Sound" object, in call order, so
// sources[0] is the explosion and sources[2] the cheer. The third call gives no volume and gets
// 1.0.
TEST_F(AudioTest, EachEffectGetsItsOwnSourceWithItsLoopAndVolume) {
  Boot();
  manager->PlaySound("SFX_Explosion", false, 0.5f);
  manager->PlaySound("SFX_Machine_Loop", true, 0.7f);
  manager->PlaySound(manager->FindClip("SFX_Cheer"), false);
  auto sources = Sources("Sound");
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(ClipOf(sources[0]), "SFX_Explosion");
  EXPECT_FALSE(sources[0]->loop());
  EXPECT_FLOAT_EQ(sources[0]->volume(), 0.5f);
  EXPECT_TRUE(sources[1]->loop());
  EXPECT_FLOAT_EQ(sources[1]->volume(), 0.7f);
  EXPECT_FLOAT_EQ(sources[2]->volume(), 1.0f);
  // Long enough for the explosion to run out, while the machine loop has to go on.
  Run(1.2);
  EXPECT_FALSE(sources[0]->isPlaying()) << "a one-shot effect ends";
  EXPECT_TRUE(sources[1]->isPlaying());
}

// PauseAuSound and UnPauseSound hold and resume the first effect. PauseSound does something else
// despite its name: it takes the loop flag away and lets the source play to its end.
TEST_F(AudioTest, PausePanelPausesResumesAndReleasesTheFirstEffect) {
  Boot();
  manager->PlaySound("SFX_Machine_Loop", true, 1.0f);
  AudioSource* first = Source("Sound");
  manager->PauseAuSound();
  Run(0.5);
  EXPECT_FALSE(first->isPlaying());
  const float heldAt = first->time();
  manager->UnPauseSound();
  EXPECT_TRUE(first->isPlaying());
  EXPECT_FLOAT_EQ(first->time(), heldAt) << "resumes where it was";

  // Sound switched off while paused keeps it paused.
  manager->PauseAuSound();
  GlobalValuesManager::soundOn = false;
  manager->UnPauseSound();
  EXPECT_FALSE(first->isPlaying());
  GlobalValuesManager::soundOn = true;
  // Gets the source going again before the release is tested. If it were still paused, the last
  // check would pass without PauseSound having done anything.
  manager->UnPauseSound();

  manager->PauseSound();
  EXPECT_FALSE(first->loop());
  Run(1.1);
  EXPECT_FALSE(first->isPlaying()) << "ends at the end of its pass";
}

TEST_F(AudioTest, MusicOfTheMenusAndOfTheRide) {
  Boot();
  manager->PlayBkMusic();
  AudioSource* bk = Source("BkMusic");
  ASSERT_NE(bk, nullptr);
  EXPECT_EQ(ClipOf(bk), "BGM_Main");
  EXPECT_TRUE(bk->loop());
  EXPECT_FLOAT_EQ(bk->volume(), 0.2f);
  EXPECT_TRUE(bk->isPlaying());
  manager->StopBKMusic();
  EXPECT_FALSE(bk->isPlaying());

  manager->PlayEvnMusic();
  AudioSource* evn = Source("EvnMusic");
  ASSERT_NE(evn, nullptr);
  EXPECT_EQ(ClipOf(evn), "BGM_Ride");
  EXPECT_TRUE(evn->loop());
  EXPECT_FLOAT_EQ(evn->volume(), 0.8f);
  manager->PauseEvnMusic();
  EXPECT_FALSE(evn->isPlaying());
  GlobalValuesManager::soundOn = false;
  // PlayOnEvnMusic reads the sound switch at the moment of resuming, not when the music was
  // paused. The refused call leaves the source paused, so the same call works once sound is back
  // on.
  manager->PlayOnEvnMusic();
  EXPECT_FALSE(evn->isPlaying()) << "sound switched off during the pause stays off";
  GlobalValuesManager::soundOn = true;
  manager->PlayOnEvnMusic();
  EXPECT_TRUE(evn->isPlaying());
  manager->StopEvnMusic();
  EXPECT_FALSE(evn->isPlaying());
}

TEST_F(AudioTest, ClickRestartsWhenPressedAgain) {
  Boot();
  manager->PlayClickSound();
  AudioSource* click = Source("ClickSound");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(ClipOf(click), "UI_Click_Button");
  EXPECT_FALSE(click->loop());
  Frames(3);
  // Makes sure the clip has moved on before the second press. Otherwise the near-zero position
  // checked below would not prove a restart.
  ASSERT_GT(click->time(), 0.04f);
  manager->PlayClickSound();
  EXPECT_LT(click->time(), 0.001f);
  // A click reuses its one source, unlike an effect, which adds a source per call.
  EXPECT_EQ(Sources("ClickSound").size(), 1u);
}

// hasLoudSound is the lockout shared by the rider's voices. It is set when a voice starts and
// cleared after a time that, by the checks here, is longer than 1.0 s and no longer than 1.6 s.
TEST_F(AudioTest, TwoFlipsWithinTheLockoutGiveOneVoice) {
  Boot();
  manager->PlayFlipSound(false);
  AudioSource* voice = Source("CharacterSoundObj");
  ASSERT_NE(voice, nullptr);
  EXPECT_TRUE(voice->isPlaying());
  Run(1.0);
  manager->PlayFlipSound(false);
  manager->PlayFlySound(false);
  EXPECT_EQ(ClipOf(voice), "Voice_Male_Flip") << "the flight voice waits for the lockout too";
  EXPECT_NEAR(voice->time(), 1.0f, 0.02f) << "the first voice was not restarted";

  // The two refused calls at 1.0 s must not start the lockout afresh. If they did, only 0.6 s of
  // it would have passed by now and the flag would still be set.
  Run(0.6);  // 1.6 s since the first voice
  EXPECT_FALSE(MusicManager::hasLoudSound);
  manager->PlayFlySound(false);
  EXPECT_EQ(ClipOf(voice), "Voice_Male_Fly");
  EXPECT_LT(voice->time(), 0.001f);
}

TEST_F(AudioTest, RiderVoicesFollowTheRidersGender) {
  Boot();
  struct Case {
    int gender;
    bool flight;
    bool loop;
    const char* clip;
  };
  const Case cases[] = {{0, false, false, "Voice_Male_Flip"},
                        {1, false, true, "Voice_Female_Flip"},
                        {0, true, false, "Voice_Male_Fly"},
                        {1, true, false, "Voice_Female_Fly"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // The four cases follow each other with no time between them, so the lockout has to be lifted
    // by hand or just the first voice would play.
    MusicManager::hasLoudSound = false;
    GlobalValuesManager::gender = c.gender;
    c.flight ? manager->PlayFlySound(c.loop) : manager->PlayFlipSound(c.loop);
    AudioSource* voice = Source("CharacterSoundObj");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(ClipOf(voice), c.clip);
    EXPECT_EQ(voice->loop(), c.loop);
    EXPECT_TRUE(MusicManager::hasLoudSound);
  }
  AudioSource* voice = Source("CharacterSoundObj");
  // This stops the voice instead of setting its mute flag, so isPlaying is what turns false.
  manager->MutePlayerLoudSound();
  EXPECT_FALSE(voice->isPlaying());
  voice->SetVolume(0.3f);
  voice->SetMute(true);
  // The volume goes to 1.0 whatever it was before: 0.3 is set above and is not what comes back.
  // The mute flag is cleared as well.
  manager->RestoreOriginalVolume();
  EXPECT_FALSE(voice->mute());
  EXPECT_FLOAT_EQ(voice->volume(), 1.0f);
}

TEST_F(AudioTest, VoicesByIndexAlternateForMaleRidersAndSwitchForFemaleOnes) {
  Boot();
  struct Call {
    int gender;
    int index;
    const char* clip;
  };
  // The 12 alternation runs for male riders only.
  const Call calls[] = {{0, 12, "Slot_12"}, {0, 12, "Slot_18"}, {1, 12, "Slot_33"}, {0, 12, "Slot_12"},
                        {0, 13, "Slot_13"}, {1, 13, "Slot_36"}, {0, 5, "Slot_5"}};
  for (const Call& c : calls) {
    SCOPED_TRACE(c.clip);
    // Outlasts the lockout from the previous voice, so every call in the table is heard. The call
    // after the loop has no such wait and is refused.
    Run(1.6);
    GlobalValuesManager::gender = c.gender;
    manager->PlayLoudSound(c.index, false);
    EXPECT_EQ(ClipOf(Source("CharacterSoundObj")), c.clip);
  }
  manager->PlayLoudSound(13, false);
  EXPECT_EQ(ClipOf(Source("CharacterSoundObj")), "Slot_5") << "the lockout holds for voices by index too";
}

TEST_F(AudioTest, EffectsByIndexCarryTheirSlotsVolume) {
  Boot();
  struct Case {
    int index;
    float given;
    float expected;
  };
  // Some slots have a fixed volume that overrides the caller's: 6 plays at 0.6 though 1.0 is
  // given, and 39 plays at 1.0 though 0.2 is given. Slot 7 has none and keeps the given 0.45.
  const Case cases[] = {{6, 1.0f, 0.6f}, {19, 1.0f, 0.3f}, {39, 0.2f, 1.0f}, {40, 0.2f, 1.0f}, {7, 0.45f, 0.45f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    manager->PlaySound(c.index, true, c.given);
    // New sources go to the end of the list, so the last one belongs to the call just made.
    AudioSource* last = Sources("Sound").back();
    EXPECT_EQ(ClipOf(last), "Slot_" + std::to_string(c.index));
    EXPECT_FLOAT_EQ(last->volume(), c.expected);
    EXPECT_TRUE(last->loop());
  }
}

TEST_F(AudioTest, EffectByIndexNineDrawsOneOfThreeClipsAtFullVolume) {
  Boot();
  std::set<std::string> drawn;
  // With even odds, the chance that 60 draws miss one of the three clips is about one in ten
  // billion. Comparing whole sets also catches a fourth clip that should not be drawn.
  for (int i = 0; i < 60; ++i) {
    manager->PlaySound(9, false, 0.3f);
    AudioSource* last = Sources("Sound").back();
    drawn.insert(ClipOf(last));
    EXPECT_FLOAT_EQ(last->volume(), 1.0f);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"Slot_9", "Slot_10", "Slot_11"}));
}

TEST_F(AudioTest, IndexesOutsideTheClipListPlayNothing) {
  Boot();
  // The list has 41 clips, indexes 0 to 40, so -1 and 41 lie just outside its two ends.
  for (int index : {-1, 41, 1000}) {
    SCOPED_TRACE(index);
    engine::ScopedLogCapture log;
    manager->PlaySound(index, false);
    manager->PlayLoudSound(index, false);
    EXPECT_EQ(Object("Sound"), nullptr);
    EXPECT_EQ(Object("CharacterSoundObj"), nullptr);
    // Two lines are expected because PlaySound and PlayLoudSound each report the index once. The
    // capture is new for every index, so counts do not add up across rounds.
    EXPECT_EQ(log->Count("no clip at " + std::to_string(index)), 2);
  }
}

// hasPlayBrakeSound remembers that the brake is held. PlayBrakeSound sets it and then ignores
// further presses, and MuteBrakeSound, which acts as the release, clears it.
TEST_F(AudioTest, BrakePlaysOncePerPressAndNotAgainUntilReleased) {
  Boot();
  MusicManager::canPlayBrakeSound = true;
  manager->PlayBrakeSound();
  AudioSource* brake = Source("brakeObj");
  ASSERT_NE(brake, nullptr);
  EXPECT_EQ(ClipOf(brake), "Bike_Brake");
  EXPECT_FALSE(brake->loop()) << "the first brake plays once";
  EXPECT_TRUE(MusicManager::hasPlayBrakeSound);
  Run(0.5);
  manager->PlayBrakeSound();
  EXPECT_NEAR(brake->time(), 0.5f, 0.02f) << "a second press without release does nothing";

  // The release mutes the source and keeps it. The next press has to unmute that same source, set
  // it looping and start it from the beginning.
  manager->MuteBrakeSound();
  EXPECT_TRUE(brake->mute());
  EXPECT_FALSE(MusicManager::hasPlayBrakeSound);
  manager->PlayBrakeSound();
  EXPECT_FALSE(brake->mute());
  EXPECT_TRUE(brake->loop()) << "later presses loop";
  EXPECT_LT(brake->time(), 0.001f);
  EXPECT_EQ(Sources("brakeObj").size(), 1u);
}

TEST_F(AudioTest, BrakeNeedsSoundAndGroundContact) {
  Boot();
  struct Case {
    const char* label;
    bool sound;
    bool contact;
  };
  for (const Case& c : {Case{"sound off", false, true}, Case{"wheels in the air", true, false}}) {
    SCOPED_TRACE(c.label);
    GlobalValuesManager::soundOn = c.sound;
    MusicManager::canPlayBrakeSound = c.contact;
    manager->PlayBrakeSound();
    EXPECT_EQ(Object("brakeObj"), nullptr);
    // A refused press must leave the flag alone. If it were set here, the next press with sound
    // and contact would be taken for a repeat and ignored.
    EXPECT_FALSE(MusicManager::hasPlayBrakeSound);
  }
}

TEST_F(AudioTest, ABrakeLeftPlayingByTheLastSceneDoesNotSilenceTheNext) {
  Boot();
  MusicManager::canPlayBrakeSound = true;
  manager->PlayBrakeSound();
  // Nothing releases the brake before the load, and the source goes away with the scene. The press
  // that follows must still make a new source and play it, so the held flag alone cannot decide.
  LoadScene("Game");  // the level ends with the brake held
  ASSERT_EQ(Object("brakeObj"), nullptr);
  manager->PlayBrakeSound();
  ASSERT_NE(Source("brakeObj"), nullptr);
  EXPECT_TRUE(Source("brakeObj")->isPlaying());
}

TEST_F(AudioTest, GasPlaysOncePerBoost) {
  Boot();
  manager->PlayGasSound();
  AudioSource* gas = Source("gasObj");
  ASSERT_NE(gas, nullptr);
  EXPECT_EQ(ClipOf(gas), "Bike_GasUP");
  EXPECT_FALSE(gas->loop());
  Run(0.6);
  EXPECT_FALSE(gas->isPlaying());
  // Muted by hand to show that the next boost clears the flag itself. The gas needs no release
  // between two calls and keeps using one source.
  gas->SetMute(true);
  manager->PlayGasSound();
  EXPECT_FALSE(gas->mute());
  EXPECT_TRUE(gas->isPlaying());
  EXPECT_EQ(Sources("gasObj").size(), 1u);
}

TEST_F(AudioTest, CoinJingleStopsLoopingAfterItsDuration) {
  Boot();
  manager->PlayCoinCountingSound(2.0f, true);
  AudioSource* jingle = manager->coinCountingSound.Get();
  ASSERT_NE(jingle, nullptr);
  EXPECT_EQ(ClipOf(jingle), "UI_CoinCounting_Text");
  // The clip lasts 0.5 s and the jingle is asked for 2.0 s. At 1.9 s it still loops; at 2.05 s the
  // loop flag is gone but the pass begun at 2.0 s goes on until 2.5 s, so by 2.6 s it is silent.
  Run(1.9);
  EXPECT_TRUE(jingle->loop());
  EXPECT_TRUE(jingle->isPlaying()) << "loops past the clip's 0.5 s";
  Run(0.15);
  EXPECT_FALSE(jingle->loop());
  EXPECT_TRUE(jingle->isPlaying()) << "the current pass plays out";
  Run(0.55);
  EXPECT_FALSE(jingle->isPlaying());
}

// The race rewards count three amounts one after the other, each with its own jingle.
class RewardCount : public engine::Component {
 public:
  float countTime = 1.0f;

 protected:
  void Start() override { StartCoroutine(Count()); }

 private:
  // The wait equals the jingle's own duration, so a new jingle starts about when the previous one
  // should stop looping, while its last pass can still be heard.
  engine::Routine Count() {
    for (int i = 0; i < 3; ++i) {
      MusicManager::instance->PlayCoinCountingSound(countTime, true);
      co_await engine::WaitForSeconds{countTime};
    }
  }
};

TEST_F(AudioTest, BackToBackCoinCountsEachEndTheirOwnJingle) {
  Boot();
  engine::GameObject::Create("Rewards")->AddComponent<RewardCount>();
  Run(0.1);
  ASSERT_EQ(Sources("coinCounting").size(), 1u);
  // By 3.1 s jingles have started at about 0, 1 and 2 s, and the duration of the third is over
  // too. Each must end the loop of its own source: if the end acted on the latest source instead,
  // an earlier one would be left looping.
  Run(3.0);
  ASSERT_EQ(Sources("coinCounting").size(), 3u);
  for (AudioSource* s : Sources("coinCounting")) EXPECT_FALSE(s->loop());
  Run(0.6);
  EXPECT_EQ(PlayingVoices(), 0) << "no jingle is left looping on the results screen";
}

TEST_F(AudioTest, CheerAdoptsTheFirstCrowdOfTheLevel) {
  Boot();
  auto* crowd = engine::GameObject::Create("Crowd");
  auto* crowdSource = crowd->AddComponent<AudioSource>();
  crowdSource->SetVolume(0.3f);
  engine::ScopedLogCapture log;
  manager->PlayCheerSound(crowd, crowdSource);
  EXPECT_TRUE(log->Contains("播放庆祝音效"));
  EXPECT_EQ(ClipOf(crowdSource), "SFX_Cheer");
  EXPECT_FLOAT_EQ(crowdSource->volume(), 1.0f);
  EXPECT_FALSE(crowdSource->loop());
  EXPECT_TRUE(crowdSource->isPlaying());

  auto* second = engine::GameObject::Create("Crowd2");
  auto* secondSource = second->AddComponent<AudioSource>();
  // The first crowd keeps the role as long as it exists, so this call neither replaces it nor
  // starts the second source.
  manager->PlayCheerSound(second, secondSource);
  EXPECT_EQ(manager->cheerSoundObj.Get(), crowd);
  EXPECT_FALSE(secondSource->isPlaying());

  // The cheer is silenced through its volume, not its mute flag or by stopping it.
  manager->MuteCheerSound();
  EXPECT_FLOAT_EQ(crowdSource->volume(), 0.0f);

  // Destroys the adopted crowd, which empties cheerSoundObj and lets the next level's crowd be
  // adopted.
  LoadScene("Game");
  auto* next = engine::GameObject::Create("Crowd");
  auto* nextSource = next->AddComponent<AudioSource>();
  manager->PlayCheerSound(next, nextSource);
  EXPECT_EQ(manager->cheerSoundObj.Get(), next) << "the crowd of the last level went with it";
  EXPECT_TRUE(nextSource->isPlaying());
}

TEST_F(AudioTest, MutingACheerThatIsNotThereSaysWhatIsMissing) {
  Boot();
  struct Case {
    const char* label;
    std::function<void(MusicManager&)> setUp;
    const char* error;
  };
  // The order matters because both cases run on one manager. The first needs no cheer object at
  // all; the second adopts a crowd with a null source, which leaves cheerSoundObj set and
  // cheerSound empty.
  const Case cases[] = {
      {"no cheer yet", [](MusicManager&) {}, "cheerSoundObj为空"},
      {"crowd without a source",
       [](MusicManager& m) { m.PlayCheerSound(engine::GameObject::Create("Crowd"), nullptr); }, "cheerSound为空"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.setUp(*manager);
    // Opened after setUp, so lines logged while the crowd is adopted are not counted.
    engine::ScopedLogCapture log;
    manager->MuteCheerSound();
    EXPECT_TRUE(log->Contains("静音"));
    ASSERT_EQ(log->Count(c.error), 1);
    for (const auto& line : log->Lines()) {
      if (line.text == c.error) {
        EXPECT_EQ(line.level, engine::LogLevel::Error);
      }
    }
  }
}

TEST_F(AudioTest, ClockTicksUntilTheHudLetsItGo) {
  Boot();
  manager->PlayCountingSound();
  AudioSource* clock = Source("TimeCounterSound");
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(ClipOf(clock), "UI_Clock");
  EXPECT_TRUE(clock->loop());
  manager->MuteCounterSound();
  EXPECT_TRUE(clock->mute());
  manager->recoveyCounterSound();
  EXPECT_FALSE(clock->mute());
  Run(1.5);
  EXPECT_TRUE(clock->isPlaying());
  // Like PauseSound, this drops the loop flag and does not pause. The clock finishes its current
  // pass, here within the next second.
  manager->PauseCountingSound();
  EXPECT_FALSE(clock->loop());
  Run(1.0);
  EXPECT_FALSE(clock->isPlaying());
}

// Both families still create their object and source, but with no clip they skip playing. The
// source has to exist because muting works on it all the same.
TEST_F(AudioTest, HeartbeatAndBoostVoiceHaveNoClipYet) {
  Boot();
  engine::ScopedLogCapture log;
  manager->PlayHeartbeat();
  manager->PlayDangQiSpeedUpSound();
  ASSERT_NE(Source("HeartbeatSound"), nullptr);
  ASSERT_NE(manager->dangQiSpeedUpSound.Get(), nullptr);
  EXPECT_EQ(PlayingVoices(), 0);
  EXPECT_TRUE(log->Lines().empty()) << "quietly, without a play-with-no-clip warning";
  manager->MuteDangQiSpeedUpSound();
  EXPECT_TRUE(manager->dangQiSpeedUpSound->mute());
}

TEST_F(AudioTest, LoudLockoutStandsStillWhileTheGameIsPaused) {
  Boot();
  manager->PlayFlipSound(false);
  // The lockout counts game time, which stands still at scale 0. The 3.0 s run here is well past
  // the usual end of the lockout, yet it must not clear the flag.
  engine::Time::SetTimeScale(0.0f);
  Run(3.0);
  EXPECT_TRUE(MusicManager::hasLoudSound);
  engine::Time::SetTimeScale(1.0f);
  Run(1.6);
  EXPECT_FALSE(MusicManager::hasLoudSound);
  EXPECT_FLOAT_EQ(manager->countLoudSound, 0.0f);
}

TEST_F(AudioTest, OneManagerPerRunOnItsOwnSurvivingRoot) {
  // Set before the manager exists, as if left over from an earlier run. Creating the manager has
  // to clear both.
  MusicManager::hasPlayBrakeSound = true;
  MusicManager::flipSoundChange = true;
  Boot();
  EXPECT_EQ(MusicManager::instance.Get(), manager);
  EXPECT_FALSE(MusicManager::hasPlayBrakeSound) << "cleared when the manager is created";
  EXPECT_FALSE(MusicManager::flipSoundChange);
  EXPECT_EQ(manager->gameObject().name, "MusicManager");
  EXPECT_EQ(manager->gameObject().parentObject(), nullptr);
  EXPECT_EQ(CreateMusicManager(), manager) << "the start-up scene loaded again makes no second one";

  LoadScene("Game");
  LoadScene("Main");
  EXPECT_EQ(MusicManager::instance.Get(), manager);
  EXPECT_EQ(manager->clipList.size(), 41u) << "by-index clips come from the table";
  EXPECT_EQ(manager->FindClip("SFX_Cheer"), table->audioClips[2]);

  engine::ScopedLogCapture log;
  // Held through a Ref because the second manager removes itself. A Ref then reads as null,
  // whereas a plain pointer would be left dangling.
  engine::Ref<MusicManager> stray = engine::GameObject::Create("Stray")->AddComponent<MusicManager>();
  Frames(1);
  EXPECT_TRUE(log->Contains("already running"));
  EXPECT_EQ(MusicManager::instance.Get(), manager);
  EXPECT_EQ(stray.Get(), nullptr) << "the second manager removed itself";
}

TEST_F(AudioTest, AMissingClipTableLeavesEverySoundSilent) {
  // Has to happen before Boot, so that the manager already finds no table when it starts. The rows
  // below then also cover FindClip with nothing to search.
  table = nullptr;
  engine::ScopedLogCapture log;
  Boot();
  EXPECT_TRUE(log->Contains("Configs/AudioClipData"));
  MusicManager::canPlayBrakeSound = true;
  for (const FamilyCase& c : Families()) {
    SCOPED_TRACE(c.label);
    c.play(*manager);
  }
  Frames(2);
  EXPECT_EQ(PlayingVoices(), 0);
}

TEST_F(AudioTest, SceneSourcesFollowTheSoundSwitch) {
  Boot();
  auto* hum = engine::GameObject::Create("Hum");
  auto* source = hum->AddComponent<AudioSource>();
  // The component does not scale or remember this 0.4. It writes 1.0 with sound on and 0.0 with
  // sound off, as the steps show.
  source->SetVolume(0.4f);
  hum->AddComponent<selfAudioCheck>();
  struct Step {
    bool sound;
    float volume;
  };
  for (const Step& s : {Step{true, 1.0f}, Step{false, 0.0f}, Step{true, 1.0f}}) {
    GlobalValuesManager::soundOn = s.sound;
    Frames(1);
    EXPECT_FLOAT_EQ(source->volume(), s.volume);
  }

  // A source added after the check is picked up too.
  auto* late = engine::GameObject::Create("Late");
  late->AddComponent<selfAudioCheck>();
  auto* lateSource = late->AddComponent<AudioSource>();
  GlobalValuesManager::soundOn = false;
  Frames(1);
  EXPECT_FLOAT_EQ(lateSource->volume(), 0.0f);
}

}  // namespace
