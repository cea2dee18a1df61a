// Rewarded videos with the services on: the host's answer grants or fails the pending
// reward once; an answer that does not read, a repeat and a stray are logged and change
// nothing. The answer comes back the way a phone's host sends it: by method name to the
// facade's object.
#include <fmt/format.h>

#include "ad_fixture.h"
#include "engine/core/game_object.h"

namespace {

class RewardVideoTest : public AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    engine::GameObject::Create("KxUtils")->AddComponent<KxUtils>();  // switched off: just the entry point
    Start(KxJson::object());
  }
  // Asks for a video whose outcome lands in `granted` / `failure`.
  void Ask() {
    KxUtils::adManager->showReardVideoAd(RewardVideoCallBack([this] { ++granted; },
                                                             [this](const std::string& m) { failure.push_back(m); }));
  }
  int granted = 0;
  std::vector<std::string> failure;
};

TEST_F(RewardVideoTest, CodeOneGrantsTheRewardAndAnyOtherCodeFailsItWithTheMessage) {
  Ask();
  EXPECT_EQ(host->calls, (std::vector<std::string>{"showVideo"}));
  EXPECT_EQ(granted, 0) << "nothing until the host answers";
  engine::ScopedLogCapture cap;
  host->AnswerVideo(R"({"code": 1, "msg": "ok"})");
  EXPECT_EQ(granted, 1);
  EXPECT_TRUE(cap->Contains("[KxCommon]:rewardVideoAdCallBack result：{\"code\": 1, \"msg\": \"ok\"}"));
  EXPECT_TRUE(cap->Contains("[KxCommon]:rewardVideoAdCallBack #code=1 #msg=ok"));

  for (const char* answer : {R"({"code": 0, "msg": "closed early"})", R"({"code": -3, "msg": "closed early"})"}) {
    SCOPED_TRACE(answer);
    failure.clear();
    Ask();
    host->AnswerVideo(answer);
    EXPECT_EQ(failure, (std::vector<std::string>{"closed early"}));
  }
  EXPECT_EQ(granted, 1);
}

TEST_F(RewardVideoTest, ARepeatedAnswerAndAStrayAnswerGrantNothing) {
  Ask();
  host->AnswerVideo(R"({"code": 1, "msg": ""})");
  engine::ScopedLogCapture cap;
  host->AnswerVideo(R"({"code": 1, "msg": ""})");
  EXPECT_EQ(granted, 1) << "one video, one reward";
  EXPECT_TRUE(cap->Contains("没有等待中的激励视频"));
  host->AnswerVideo(R"({"code": 0, "msg": "late"})");
  EXPECT_TRUE(failure.empty());
}

TEST_F(RewardVideoTest, AnswersThatDoNotReadAreIgnoredAndTheVideoStaysPending) {
  const char* answers[] = {
      "",
      "granted",
      "{\"code\": 1",
      "[1]",
      "null",
      R"({"msg": "no code"})",
      R"({"code": "1", "msg": "text code"})",
      R"({"code": 1.5, "msg": "half"})",
      R"({"code": true})",
      R"({"code": 1e30})",
      R"({"code": 99999999999})",
      R"({"code": 1, "msg": 7})",
      "{\"code\": 1, \"msg\": \"\xff\xfe\"}",
  };
  Ask();
  for (const char* a : answers) {
    SCOPED_TRACE(a);
    engine::ScopedLogCapture cap;
    host->AnswerVideo(a);
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(failure.empty());
    EXPECT_TRUE(cap->Contains("rewardVideoAdCallBack 无法解析，已忽略")) << a;
    EXPECT_TRUE(KxUtils::adManager->rewardVideoCallBackObj) << "still waiting for a real answer";
  }
  // A missing message, or a whole number written as a float, still reads.
  host->AnswerVideo(R"({"code": 1.0})");
  EXPECT_EQ(granted, 1);
}

TEST_F(RewardVideoTest, TheNewestRequestReceivesTheOneAnswer) {
  int first = 0;
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { ++first; }, nullptr));
  Ask();
  KxUtils::adManager->showReardVideoAd();  // without a callback: the pending one stays
  host->AnswerVideo(R"({"code": 1, "msg": ""})");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(host->Count("showVideo"), 3);
}

TEST_F(RewardVideoTest, ARewardThatStartsAnotherVideoKeepsThatOnePending) {
  int second = 0;
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
      [&] { KxUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { ++second; }, nullptr)); }, nullptr));
  host->AnswerVideo(R"({"code": 1, "msg": ""})");
  ASSERT_TRUE(KxUtils::adManager->rewardVideoCallBackObj);
  host->AnswerVideo(R"({"code": 1, "msg": ""})");
  EXPECT_EQ(second, 1);
}

TEST_F(RewardVideoTest, HostCallsToAnythingButTheFacadesEntryPointsAreDropped) {
  Ask();
  engine::ScopedLogCapture cap;
  host->Send("NoSuchObject", "rewardVideoAdCallBack", R"({"code": 1})");
  host->Send("KxUtils", "grantEverything", R"({"code": 1})");
  host->Send("KxUtils", "KyxEventAd", R"({"code": 1})");
  EXPECT_EQ(granted, 0);
  EXPECT_TRUE(cap->Contains("原生端回调的对象不存在：NoSuchObject"));
  EXPECT_TRUE(cap->Contains("原生端回调的方法不存在：grantEverything"));
}

TEST_F(RewardVideoTest, BeforeServerInitTheVideoFailsAtOnceWithoutAskingTheHost) {
  KxUtils::commonIsInit = false;
  Ask();
  EXPECT_EQ(failure, (std::vector<std::string>{"激励视频加载失败！"}));
  EXPECT_TRUE(host->calls.empty());
}

}  // namespace
