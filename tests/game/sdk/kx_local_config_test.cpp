// The local configuration file and its validation per platform.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/resources.h"
#include "game/sdk/kx_common_config.h"
#include "scripted_host.h"
#include "sdk_fixture.h"

namespace fs = std::filesystem;

namespace {

// Tests that need their own configuration file call UseConfigFile, which may be called several
// times in one test. TearDown points the resources back at the normal folder for whichever test
// comes next.
class LocalConfigTest : public SdkTest {
 protected:
  // The resources are moved off the temporary folder before it is deleted, and the base class
  // cleans up last.
  void TearDown() override {
    engine::Resources::SetRoot("resources");
    engine::Resources::Reset();
    // dir_ stays empty in tests that never called UseConfigFile, and then there is nothing to
    // delete.
    if (!dir_.empty()) fs::remove_all(dir_);
    SdkTest::TearDown();
  }
  // Points the resources at a folder holding only this configuration file.
  void UseConfigFile(const std::string& text) {
    // The process id keeps test processes running side by side out of each other's folders. Within
    // one process the name is the same each time, so the old folder is removed first.
    dir_ = fs::temp_directory_path() / ("rampline_kxconfig_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "KxConfig");
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before anything loads it.
    std::ofstream(dir_ / "KxConfig" / "configs.json") << text;
    engine::Resources::Reset();
    engine::Resources::SetRoot(dir_.string());
  }
  fs::path dir_;
};

TEST_F(LocalConfigTest, TheShippedConfigurationIsValidAndHoldsTheGamesPeriods) {
  // A relative path, so this test has to run from the folder that contains resources.
  engine::Resources::SetRoot("resources");
  engine::ScopedLogCapture cap;
  const KxJson active = KxUtils::loadConfig();
  ASSERT_TRUE(active.is_object()) << "resources/KxConfig/configs.json";
  EXPECT_FALSE(KxUtils::config->otherConfig->vr_app_id.empty());
  EXPECT_TRUE(KxUtils::config->init_local_config(active));
  // The capture spans both loading and validation, so an error logged by either of them fails the
  // test.
  for (const auto& line : cap->Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

  SwitchOnWith(active, true);
  // The fallbacks here differ from the expected values, -5 against 1, 2 and 3, and true against
  // false below, so a missing key cannot pass for a correct one.
  EXPECT_EQ(KxUtils::getConfigIntValue("shinTrialOpenChance", -5), 1);
  EXPECT_EQ(KxUtils::getConfigIntValue("battleJumpChance", -5), 2);
  EXPECT_EQ(KxUtils::getConfigIntValue("carTrialOpenChance", -5), 3);
  EXPECT_FALSE(KxUtils::getConfigBooleanValue("show_log_to_console", true));
  EXPECT_EQ(KxUtils::getConfigStrValue("auto_video_type"), "full_video");
}

// One broken file: a label for failure output, the file's text, and a piece of the log line it
// must cause.
struct BadFile {
  const char* what;
  const char* text;
  const char* message;
};

TEST_F(LocalConfigTest, ABrokenFileIsReportedAndLeavesNoConfiguration) {
  // Only the first text fails to parse. The other four are valid JSON that gives no vr_app_id,
  // whether other is missing, empty, a string, or the whole document is a list, and all four end
  // in the same message.
  const BadFile cases[] = {
      {"not JSON", R"({"other": )", "本地配置文件不是有效的JSON"},
      {"no other", R"({"test": {}})", "vr_app_id 未配置！组件不执行初始化！"},
      {"other without the id", R"({"other": {}, "test": {}})", "vr_app_id 未配置！组件不执行初始化！"},
      {"other not an object", R"({"other": "x", "test": {}})", "vr_app_id 未配置！组件不执行初始化！"},
      {"a list", R"([1, 2])", "vr_app_id 未配置！组件不执行初始化！"},
  };
  for (const BadFile& c : cases) {
    // Clears what the previous case loaded, so a leftover configuration cannot hide a failure to
    // read this one.
    KxUtils::ResetStaticState();
    UseConfigFile(c.text);
    engine::ScopedLogCapture cap;
    KxJson active;
    // The assignment sits inside the macro, so an exception from loading is reported with the
    // case's label.
    ASSERT_NO_THROW(active = KxUtils::loadConfig()) << c.what;
    EXPECT_TRUE(active.is_null()) << c.what;
    EXPECT_TRUE(cap->Contains(c.message)) << c.what;
  }
}

TEST_F(LocalConfigTest, NumbersPastAnyRangeAndDeepNestingAreReportedAndLeaveNoConfiguration) {
  // 200000 opening brackets and as many closing ones: balanced and valid, but far past the 64
  // levels named in the expected message. A reader that recursed once per level could run out of
  // stack.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // 1e400 is beyond the largest double, about 1.8e308. Each expected message names the file and
  // the two keys leading to the bad value, so a maintainer can find it. The text is a std::string
  // because the deep cases are assembled at run time.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"other": {"vr_app_id": "a"}, "test": {"banner_refresh_time": 1e400}})",
       "KxConfig/configs: \"test\" \"banner_refresh_time\": number overflow parsing '1e400'"},
      {R"({"other": {"vr_app_id": "a"}, "test": {"ad_location_configs": )" + deep + "}}",
       "KxConfig/configs: \"test\" \"ad_location_configs\": nested deeper than 64 levels"},
      {R"({"other": {"vr_app_id": )" + deep + "}}", "KxConfig/configs: \"other\" \"vr_app_id\": nested deeper than 64 levels"},
  };
  for (const auto& [text, reason] : cases) {
    KxUtils::ResetStaticState();
    UseConfigFile(text);
    engine::ScopedLogCapture cap;
    KxJson active;
    ASSERT_NO_THROW(active = KxUtils::loadConfig()) << reason;
    EXPECT_TRUE(active.is_null()) << reason;
    // Two things are required of the log: the general line with the file's name, and the exact
    // reason with its place.
    EXPECT_TRUE(cap->Contains("本地配置文件不是有效的JSON：KxConfig/configs")) << reason;
    EXPECT_TRUE(cap->Contains(reason)) << reason;
  }
}

TEST_F(LocalConfigTest, AMissingOrMalformedActiveObjectFailsValidation) {
  // All three files have a good other object, so only the active object, here under test, is at
  // fault: absent, a number, or null.
  for (const char* text : {R"({"other": {"vr_app_id": "a"}})", R"({"other": {"vr_app_id": "a"}, "test": 5})",
                           R"({"other": {"vr_app_id": "a"}, "test": null})"}) {
    KxUtils::ResetStaticState();
    UseConfigFile(text);
    const KxJson active = KxUtils::loadConfig();
    // The id is read from other even when the active object is unusable, so loading gets that far
    // and the refusal is left to init_local_config.
    EXPECT_EQ(KxUtils::config->otherConfig->vr_app_id, "a") << text;
    // Opened after loading, so the message has to come from the validation call below.
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(KxUtils::config->init_local_config(active)) << text;
    EXPECT_TRUE(cap->Contains("[KxCommon]:本地配置为空，验证失败！")) << text;
  }
}

TEST_F(LocalConfigTest, AMissingFileLeavesNoConfiguration) {
  // Writes a file and then deletes it, which leaves the KxConfig folder in place with nothing in
  // it.
  UseConfigFile("{}");
  fs::remove(dir_ / "KxConfig" / "configs.json");
  EXPECT_TRUE(KxUtils::loadConfig().is_null());
}

TEST_F(LocalConfigTest, DesktopAndEditorAcceptAnyObject) {
  for (KxPlatform p : {KxPlatform::Desktop, KxPlatform::Editor}) {
    PlatUtils::platform = p;
    KxCommonConfig config;
    // An empty object is enough on these two platforms. It creates debugConfig and leaves
    // androidConfig unset.
    EXPECT_TRUE(config.init_local_config(KxJson::object()));
    EXPECT_TRUE(config.debugConfig);
    EXPECT_FALSE(config.androidConfig);
    ASSERT_TRUE(config.otherConfig) << "created with the configuration";
  }
}

TEST_F(LocalConfigTest, AndroidCopiesTheHostKeysThatArePresent) {
  PlatUtils::platform = KxPlatform::AndroidSim;
  KxCommonConfig full;
  ASSERT_TRUE(full.init_local_config(KxJson::parse(R"({"app_id": "A1", "version": "2.0", "channel": "store"})")));
  EXPECT_EQ(full.androidConfig->appId, "A1");
  EXPECT_EQ(full.androidConfig->version, "2.0");
  EXPECT_EQ(full.androidConfig->channel, "store");
  // The channel goes to two places, the Android record and the static native_channel. It is
  // cleared below so that the second half can tell whether a missing key writes to it.
  EXPECT_EQ(PlatUtils::native_channel, "store");

  PlatUtils::native_channel.clear();
  KxCommonConfig bare;
  ASSERT_TRUE(bare.init_local_config(KxJson::object()));
  EXPECT_EQ(bare.androidConfig->appId, "");
  EXPECT_EQ(bare.androidConfig->version, "1.0.0");
  // Without a channel key the record keeps its default, which is the same text as the default
  // version. That default is not passed on: native_channel stays empty.
  EXPECT_EQ(bare.androidConfig->channel, "1.0.0");
  EXPECT_EQ(PlatUtils::native_channel, "");
  EXPECT_FALSE(bare.debugConfig);

  // The host supplies the configuration on Android, as JSON text; what does not read as a
  // JSON object is no configuration at all.
  auto host = ScriptedHost::Install();
  host->configText = R"({"app_id": "A2", "first_show_ad_time": 5})";
  const KxJson loaded = KxUtils::loadConfig();
  // Loading asks the host once, for its configuration, and calls nothing else on it.
  EXPECT_EQ(host->calls, (std::vector<std::string>{"getLocalConfig"}));
  EXPECT_EQ(loaded, KxJson::parse(host->configText));
  // "[1, 2]" and "\"text\"" are valid JSON but not objects, and they are refused with the same
  // message as text that does not parse.
  for (const char* text : {"", "not json", "[1, 2]", "\"text\"", "{\"a\": 1"}) {
    SCOPED_TRACE(text);
    host->configText = text;
    engine::ScopedLogCapture cap;
    EXPECT_TRUE(KxUtils::loadConfig().is_null());
    EXPECT_TRUE(cap->Contains("原生端服务器配置不是有效的JSON对象"));
  }
}

TEST_F(LocalConfigTest, TheMiniGameObjectNeedsEveryKeyAndNamesTheFirstMissing) {
  PlatUtils::isWechat = true;
  const KxJson full = KxJson::parse(R"({"app_id": "wx1", "banner_configs": [1], "version": "3.1",
                                        "reward_video_pos_id": "rv", "interstitial_configs": {"a": 2}})");
  {
    KxCommonConfig config;
    ASSERT_TRUE(config.init_local_config(full));
    EXPECT_EQ(config.wechatConfig->appId, "wx1");
    EXPECT_EQ(config.wechatConfig->version, "3.1");
    EXPECT_EQ(config.wechatConfig->reward_video_pos_id, "rv");
    EXPECT_EQ(config.wechatConfig->bannerAdConfigs, KxJson::parse("[1]"));
    EXPECT_EQ(config.wechatConfig->intersitialAdConfigs["a"], 2);
  }
  // The order matters: it has to match the order in which validation looks for the keys, because
  // the test expects the first gap to be the one named.
  const std::vector<std::string> keys = {"app_id", "banner_configs", "version", "reward_video_pos_id",
                                         "interstitial_configs"};
  for (size_t i = 0; i < keys.size(); ++i) {
    KxJson partial = full;
    partial.erase(keys[i]);
    // For i = 0 both app_id and interstitial_configs are gone and app_id must be named. For i = 4
    // only the last key is missing, so nothing more is erased.
    if (i + 1 < keys.size()) partial.erase(keys.back());  // a later gap too: only the first is named
    KxCommonConfig config;
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(config.init_local_config(partial)) << keys[i];
    // Exactly one line shows that validation stops at the first gap and does not go on to list the
    // later one.
    ASSERT_EQ(cap->Lines().size(), 1u) << keys[i];
    EXPECT_EQ(cap->Lines()[0].text, "本地配置数据不包含‘" + keys[i] + "’字段，联系运营获取并配置");
    EXPECT_EQ(cap->Lines()[0].level, engine::LogLevel::Error);
  }
}

}  // namespace
