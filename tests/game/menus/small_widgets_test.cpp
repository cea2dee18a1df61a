// The small shared pieces: messages, wobble, spin, irregular buttons and the language switch.
#include "ui_fixture.h"

#include "content/ui/ui_art.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/text.h"
#include "game/menus/bu_gui_ze_button.h"
#include "game/menus/language_localization.h"
#include "game/menus/msg_panel.h"
#include "game/menus/ui_animate.h"
#include "game/menus/ui_spin_rotate.h"
#include "game/menus/video_msg.h"

namespace {

using engine::GameObject;

// Tests small widgets one at a time on a bare canvas, mostly by hiding and showing their object
// and then stepping frames, since several of them start their work when they become active.
// Helpers create the rects and texts, and each test wires them to the widget's public fields by
// hand. Where timing matters, a check just before the expected moment is paired with one just
// after it.
class WidgetTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  // Without a parent the object goes straight under the canvas. It gets its RectTransform here,
  // before the caller adds any graphic or widget.
  GameObject* UiObject(const char* name, GameObject* parent = nullptr, glm::vec2 size = {300, 120}) {
    GameObject* go = GameObject::Create(name, &(parent ? parent : canvas)->transform());
    go->AddComponent<engine::RectTransform>()->sizeDelta = size;
    return go;
  }
  engine::Text* TextOn(GameObject& parent, const char* name) {
    return UiObject(name, &parent)->AddComponent<engine::Text>();
  }

  GameObject* canvas = nullptr;
};

TEST_F(WidgetTest, MsgPanelShowsTheRewardTextForTwoAndAHalfSecondsEachTime) {
  GameObject* go = UiObject("MsgPanel");
  auto* msg = go->AddComponent<MsgPanel>();
  msg->msgTxt = TextOn(*go, "Text");
  // The object was created active, so it is hidden first to make the next SetActive a real showing
  // that finds the text field already wired.
  go->SetActive(false);
  GlobalValuesManager::rewardStr = "Gain 500 Coins!";
  go->SetActive(true);
  EXPECT_EQ(msg->msgTxt->text, "Gain 500 Coins!");
  Seconds(1.5);
  // Shown again before it went: the new message gets its own full time.
  go->SetActive(false);
  GlobalValuesManager::rewardStr = "Get A Rider!";
  go->SetActive(true);
  EXPECT_EQ(msg->msgTxt->text, "Get A Rider!");
  // If the first showing's timer had survived, it would end 1.0 s into this one. Still visible at
  // 2.4 s and gone at 2.55 s puts the end at the full 2.5 s.
  Seconds(2.4);
  EXPECT_TRUE(go->activeSelf());
  Seconds(0.15);
  EXPECT_FALSE(go->activeSelf());

  // Without a text it still comes and goes.
  msg->msgTxt = nullptr;
  go->SetActive(true);
  Seconds(2.55);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(WidgetTest, VideoMsgWritesTheTextInTheLanguageFloatsUpAndComesBackToTheCentre) {
  GameObject* go = UiObject("VideoMsg");
  auto* msg = go->AddComponent<VideoMsg>();
  msg->msg_en = TextOn(*go, "EN");
  msg->msg_cn = TextOn(*go, "CN");
  go->SetActive(false);
  auto* rect = go->GetComponent<engine::RectTransform>();

  msg->ShowMsg("Video not ready", true);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(msg->msg_en->text, "Video not ready");
  EXPECT_EQ(msg->msg_cn->text, "");
  Frames(18);  // 0.3 s at 500 units a second
  EXPECT_NEAR(rect->anchoredPosition.y, 150.0f, 0.5f);
  EXPECT_TRUE(log->Contains("150"));
  const int more = FramesUntil([&] { return !go->activeSelf(); }, 120);
  // With the 18 frames already run this makes about 36, or 0.6 s, so the message travels some 300
  // units before it hides. The limit of 120 frames keeps a message that never hides from hanging
  // the test.
  EXPECT_NEAR(more, 18, 1);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(0.0f)) << "back in the middle once hidden";

  msg->ShowMsg("视频未准备好", false);
  EXPECT_EQ(msg->msg_cn->text, "视频未准备好");
  engine::Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_EQ(rect->anchoredPosition.y, 0.0f) << "floats on game time";
}

TEST_F(WidgetTest, UiAnimateWobblesToEachSideAndBackEachTimeItShows) {
  GameObject* go = UiObject("Btn");
  go->SetActive(false);
  // A resting angle other than zero lets the test tell a return to the start from a return to
  // zero.
  go->transform().SetLocalEulerAngles({0, 0, 4});
  auto* wobble = go->AddComponent<UiAnimate>();
  EXPECT_FLOAT_EQ(wobble->shakeAngle, 10.0f);
  EXPECT_FLOAT_EQ(wobble->shakeDuration, 1.0f);
  auto z = [&] {
    const float a = go->transform().localEulerAngles().z;
    // Euler angles are read back between 0 and 360, so a tilt of -10 arrives as 350 and is turned
    // back by subtracting 360.
    return a > 180.0f ? a - 360.0f : a;
  };
  // Each round has three legs of one second: 4 to 10, 10 to -10, and -10 to 4. The extremes are
  // absolute angles; as offsets from the rest they would be 14 and -6.
  for (int round = 0; round < 2; ++round) {
    go->SetActive(true);
    Seconds(1.0);
    EXPECT_NEAR(z(), 10.0f, 0.3f);
    Seconds(1.0);
    EXPECT_NEAR(z(), -10.0f, 0.3f);
    Seconds(1.0);
    EXPECT_NEAR(z(), 4.0f, 0.3f) << "back to where it started";
    Seconds(0.5);
    // Half a second later the angle has not moved, so the wobble runs once per showing and does
    // not loop.
    EXPECT_NEAR(z(), 4.0f, 0.01f);
    go->SetActive(false);
  }
  // Hidden mid-wobble and shown again: it starts from its resting angle, not the tilt.
  go->SetActive(true);
  Seconds(0.5);
  go->SetActive(false);
  go->SetActive(true);
  Seconds(3.1);
  // At 0.5 s the tilt lay between 4 and 10. Had the second showing taken that as its resting
  // angle, it would have ended there.
  EXPECT_NEAR(z(), 4.0f, 0.01f);
}

TEST_F(WidgetTest, UISpinRotateTurnsThreeDegreesClockwiseEveryFrameAtAnyFrameRate) {
  // Ten frames last 0.33 s at the first rate and 0.083 s at the second, yet both must give 30
  // degrees: the turn is counted per frame, not per second.
  for (const double dt : {1.0 / 30.0, 1.0 / 120.0}) {
    GameObject* go = UiObject("Spinner");
    go->AddComponent<UISpinRotate>();
    Frames(10, dt);
    // Clockwise seen from the viewer: the angle about z goes down.
    EXPECT_NEAR(go->transform().localEulerAngles().z, 360.0f - 30.0f, 0.01f);
    engine::DestroyImmediate(go);
  }
}

TEST_F(WidgetTest, BuGuiZeButtonLetsTouchesOnItsSeeThroughCornersThrough) {
  // A round button over a square one: the round one's corners are transparent.
  GameObject* under = UiObject("Under", nullptr, {300, 300});
  under->AddComponent<engine::Image>();
  int underClicks = 0, roundClicks = 0;
  under->AddComponent<engine::Button>()->onClick.AddListener([&] { ++underClicks; });
  GameObject* round = UiObject("Round", nullptr, {300, 300});
  round->AddComponent<engine::Image>()->sprite = content::ui::art::Disc();
  round->AddComponent<engine::Button>()->onClick.AddListener([&] { ++roundClicks; });
  round->AddComponent<BuGuiZeButton>();
  Frames(1);
  EXPECT_FLOAT_EQ(round->GetComponent<engine::Image>()->alphaHitTestMinimumThreshold, 0.5f);

  const glm::vec2 centre = *engine::UiScreenCentre(*round);
  // 140 units out on both axes is still inside the 300-unit square, whose edges are at 150, but
  // about 198 from the centre and so outside the disc.
  const glm::vec2 corner = centre + glm::vec2(-140.0f, -140.0f);
  for (const glm::vec2 at : {centre, corner}) {
    // Down and up at the same spot, a frame apart, make one click for whichever button takes the
    // touch.
    rt->input().QueuePointer({engine::PointerEvent::Type::Down, 3, at});
    Frames(1);
    rt->input().QueuePointer({engine::PointerEvent::Type::Up, 3, at});
    Frames(1);
  }
  EXPECT_EQ(roundClicks, 1);
  EXPECT_EQ(underClicks, 1) << "the corner touch went through";
}

TEST_F(WidgetTest, LanguageLocalizationShowsOneLanguageAndSkeletonsTakeItsSkin) {
  for (const bool english : {true, false}) {
    GlobalValuesManager::isEnglish = english;
    GameObject* root = UiObject("Localised");
    auto* lang = root->AddComponent<LanguageLocalization>();
    GameObject* cn1 = UiObject("CN1", root);
    GameObject* cn2 = UiObject("CN2", root);
    GameObject* en1 = UiObject("EN1", root);
    en1->SetActive(!english);  // starts the wrong way round
    lang->CNobjs = {cn1, cn2};
    // The empty entry checks that a gap in the list does not stop the switch.
    lang->ENobjs = {en1, nullptr};

    GameObject* anim = UiObject("Anim", root);
    // Hidden before the localization component is added, so that its work happens at the SetActive
    // further down, when the skins and the animation are in place.
    anim->SetActive(false);
    auto* skeleton = anim->AddComponent<engine::SkeletonGraphic>();
    skeleton->AddSkin("en", nullptr);
    skeleton->AddSkin("cn", nullptr);
    skeleton->AddAnimation("idle", 2.0f);
    skeleton->SetAnimation(0, "idle", true);
    // Moves the track to 1.0 s of its 2 s, so that a time below 0.1 afterwards can only mean the
    // animation was started again.
    skeleton->Advance(1.0f);
    anim->AddComponent<SkeletonLanguageLocalization>();

    Frames(1);
    EXPECT_EQ(cn1->activeSelf(), !english);
    EXPECT_EQ(cn2->activeSelf(), !english);
    EXPECT_EQ(en1->activeSelf(), english);
    anim->SetActive(true);
    EXPECT_EQ(skeleton->skin(), english ? "en" : "cn");
    ASSERT_NE(skeleton->GetCurrent(0), nullptr);
    EXPECT_EQ(skeleton->GetCurrent(0)->animationName, "idle");
    EXPECT_LT(skeleton->GetCurrent(0)->trackTime, 0.1f) << "re-initialised in the new skin";
    engine::DestroyImmediate(root);
  }
}

}  // namespace
