// The services' log rule, the server-init event and the time and identity helpers.
#include <chrono>
#include <regex>
#include <set>

#include "game/sdk/kx_tool.h"
#include "sdk_fixture.h"

namespace {

class LogAndInitTest : public SdkTest {};

// One row of the rule: the platform, the message level and the four flags go in, and printed says
// whether a line must come out.
struct PrintCase {
  const char* what;
  KxPlatform platform;
  KxLogType level;
  bool initialised;
  bool consoleSwitch;
  bool direct;
  bool shangbao;
  bool printed;
};

TEST_F(LogAndInitTest, ShowLogPrintsOnlyWhereTheRuleAllows) {
  const PrintCase cases[] = {
      {"desktop info", KxPlatform::Desktop, KxLogType::Info, false, false, false, false, false},
      {"desktop warn", KxPlatform::Desktop, KxLogType::Warn, false, false, false, false, false},
      {"errors always", KxPlatform::Desktop, KxLogType::Error, false, false, false, false, true},
      {"editor prints all", KxPlatform::Editor, KxLogType::Info, false, false, false, false, true},
      {"android before init", KxPlatform::AndroidSim, KxLogType::Info, false, true, false, false, false},
      {"android after init, switch on", KxPlatform::AndroidSim, KxLogType::Info, true, true, false, false, true},
      {"android after init, switch off", KxPlatform::AndroidSim, KxLogType::Info, true, false, false, false, false},
      {"report test forces it", KxPlatform::AndroidSim, KxLogType::Info, false, false, false, true, true},
      {"direct forces it", KxPlatform::Desktop, KxLogType::Warn, false, false, true, false, true},
  };
  for (const PrintCase& c : cases) {
    // The reset comes before the row's own flags are set. After them it would wipe them, and
    // without it a flag such as shangbaoTest would carry over into the next row.
    KxUtils::ResetStaticState();
    PlatUtils::platform = c.platform;
    KxUtils::commonIsInit = c.initialised;
    KxUtils::show_log_to_console = c.consoleSwitch;
    KxUtils::directShowLog = c.direct;
    KxUtils::shangbaoTest = c.shangbao;
    engine::ScopedLogCapture cap;
    KxUtils::showLog("hello", c.level);
    // Has to stop the test on a mismatch, because the checks below index the first line.
    ASSERT_EQ(cap->Lines().size(), c.printed ? 1u : 0u) << c.what;
    if (!c.printed) continue;
    EXPECT_EQ(cap->Lines()[0].text, "[KxCommon]:hello") << c.what;
    // Warnings go to the error log too: the engine's warning level is not used by the services.
    EXPECT_EQ(cap->Lines()[0].level, c.level == KxLogType::Info ? engine::LogLevel::Info : engine::LogLevel::Error)
        << c.what;
  }
}

TEST_F(LogAndInitTest, ShowLogWritesRecordsAndJsonByTheirTextForm) {
  PlatUtils::platform = KxPlatform::Editor;
  engine::ScopedLogCapture cap;
  // The output keeps b before a, so keys are written in the order they were read, not sorted.
  KxUtils::showLog(KxJson::parse(R"({"b": 1, "a": [true]})"));
  KxUtils::showLog(KxAdParame(KxAdLocation::Over));
  EXPECT_TRUE(cap->Contains(R"([KxCommon]:{"b":1,"a":[true]})"));
  // Over prints as 6, a record without a parent leaves nothing after #parent=, and an unset margin
  // prints as -1. Only the start of the record's text is compared.
  EXPECT_TRUE(cap->Contains("[KxCommon]:adParame: #location=6  #parent= #left=-1"));
}

// A platform tool whose methods do nothing. The test below only needs kxTool to be set, since
// registration treats a missing tool as basic setup not done.
class CountingTool final : public KxTool {
 public:
  void init(const KxJson&) override {}
  void jumpMoreGame() override {}
  void jumpPravicy() override {}
  void exitGame() override {}
  void vibrate(VibrateType) override {}
  void getDeviceInfo(const KxJson&, std::function<void(bool, const std::string&)>) override {}
  void showKxRealNameAuthPanel() override {}
};

TEST_F(LogAndInitTest, SwitchedOffServerInitActionsRunAtOnce) {
  int runs = 0;
  // With the services off there is no server init to wait for, so the action runs inside this call
  // and is not stored.
  KxUtils::registerServerInitEvent([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(KxUtils::serverInitEvents.empty());
}

TEST_F(LogAndInitTest, SwitchedOnActionsWaitForServerInitInRegistrationOrder) {
  PlatUtils::platform = KxPlatform::Editor;
  KxUtils::openAd = true;
  std::vector<int> order;

  {
    engine::ScopedLogCapture cap;
    // This action is refused, not postponed: 0 must not turn up in the order checked after init.
    KxUtils::registerServerInitEvent([&] { order.push_back(0); });
    EXPECT_TRUE(cap->Contains("组件未完成基础初始化，不执行回调监听"));
    EXPECT_TRUE(KxUtils::serverInitEvents.empty()) << "without a platform tool the action is dropped";
  }

  // From here on a tool exists, so actions are kept until the server init is announced.
  KxUtils::kxTool = std::make_shared<CountingTool>();
  KxUtils::registerServerInitEvent([&] { order.push_back(1); });
  KxUtils::registerServerInitEvent([&] {
    order.push_back(2);
    // Registered while init is being announced: runs at once, not lost in the cleared list.
    KxUtils::registerServerInitEvent([&] { order.push_back(3); });
  });
  // Registration alone runs nothing; both outer actions are still waiting.
  EXPECT_TRUE(order.empty());
  {
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(KxUtils::checkCommonIsInit());
    EXPECT_TRUE(cap->Contains("组件未初始化成功！"));
  }

  engine::ScopedLogCapture cap;
  KxUtils::emitServerInit();
  EXPECT_TRUE(cap->Contains("[KxCommon]:组件初始化成功！"));
  // 1 and 2 run in the order they were registered, and 3 is added by the second action while it
  // runs. The 0 from before the tool existed is absent.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(KxUtils::serverInitEvents.empty());
  EXPECT_TRUE(KxUtils::checkCommonIsInit());

  // After init has been announced an action runs inside the call again, just as it does with the
  // services off.
  KxUtils::registerServerInitEvent([&] { order.push_back(4); });
  EXPECT_EQ(order.back(), 4);
}

TEST_F(LogAndInitTest, ConvertDateTimeToLongIsUnixMilliseconds) {
  using namespace std::chrono;
  EXPECT_EQ(KxUtils::ConvertDateTimeToLong(system_clock::time_point{}), 0);
  // Midnight UTC on 1 January 2024 is 1704067200000 ms. One hour adds 3600000 and the odd 234 ms
  // shows that nothing is rounded to seconds: 1704070800234 in all.
  const auto newYear2024 = sys_days{year{2024} / January / 1} + hours{1} + milliseconds{234};
  EXPECT_EQ(KxUtils::ConvertDateTimeToLong(newYear2024), 1704067200000 + 3600000 + 234);
  // The call is bracketed by two readings of the system clock. The comparisons allow equality
  // because all three may fall in the same millisecond.
  const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const auto now = KxUtils::ConvertDateTimeToLong();
  const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

TEST_F(LogAndInitTest, UuidsAre32LowercaseHexDigitsAndDiffer) {
  const std::regex form("^[0-9a-f]{32}$");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = KxUtils::agenerteUUID();
    ASSERT_TRUE(std::regex_match(id, form)) << id;
    // In a version 4 UUID written without dashes, the version digit follows the first 8 + 4
    // digits, which puts it at index 12.
    EXPECT_EQ(id[12], '4') << "random-kind identifier";
    seen.insert(id);
  }
  // A set drops duplicates, so 200 entries after 200 calls means that no two were the same.
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
