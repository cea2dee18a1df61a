// Configuration values as the game and the services read them.
#include <cmath>

#include "sdk_fixture.h"

namespace {

class ConfigGettersTest : public SdkTest {};

// Each default differs from the stored value, for example 2 against 7 and false against true, so
// an answer taken from the configuration would be noticed. Without a default argument the integer
// getter answers -1.
TEST_F(ConfigGettersTest, SwitchedOffEveryGetterAnswersTheCallersDefaultSilently) {
  // Even a configuration left in memory must not leak through while the services are off.
  KxUtils::configJsonData = KxJson::parse(R"({"battleJumpChance": 7, "is_privacy": true, "name": "x",
                                              "first_show_ad_time": 3.5, "ad_location_configs": [1]})");
  PlatUtils::platform = KxPlatform::Editor;  // the editor prints every line, so silence is real
  engine::ScopedLogCapture cap;

  EXPECT_EQ(KxUtils::getConfigIntValue("battleJumpChance", 2), 2);
  EXPECT_EQ(KxUtils::getConfigIntValue("missing"), -1);
  EXPECT_FALSE(KxUtils::getConfigBooleanValue("is_privacy", false));
  EXPECT_EQ(KxUtils::getConfigStrValue("name", "fallback"), "fallback");
  EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("first_show_ad_time", 0.0f), 0.0f);
  EXPECT_TRUE(KxUtils::getConfigJsonArryValue("ad_location_configs").is_null());
  // The message calls front(), which needs at least one line. It is evaluated only when the
  // expectation fails, and then the list is not empty.
  EXPECT_TRUE(cap->Lines().empty()) << cap->Lines().front().text;
}

struct IntCase {
  const char* json;
  int expected;
  bool parseComplaint;
};

// The value is turned into text and then parsed as a whole, so 30 and "30" read alike and outer
// spaces or a plus sign are accepted. 30.5 is not cut to 30: the leftover ".5" makes it unreadable
// and the default 9 is returned. 99999999999 is refused because it does not fit a 32-bit int.
TEST_F(ConfigGettersTest, IntegersReadThroughTheirText) {
  const IntCase cases[] = {
      {"30", 30, false},  {R"("30")", 30, false}, {R"(" -4 ")", -4, false}, {R"("+8")", 8, false},
      {"30.5", 9, true},  {R"("ten")", 9, true},  {"true", 9, true},        {R"("99999999999")", 9, true},
      {R"("")", 9, true},
  };
  PlatUtils::platform = KxPlatform::Editor;
  for (const IntCase& c : cases) {
    SwitchOnWith(KxJson::parse(std::string(R"({"k": )") + c.json + "}"), true);
    engine::ScopedLogCapture cap;
    // No readable row has the value 9, so getting 9 always means that the default was used.
    EXPECT_EQ(KxUtils::getConfigIntValue("k", 9), c.expected) << c.json;
    // A value that is present but unreadable is reported with its key; readable ones must not
    // cause that line.
    EXPECT_EQ(cap->Contains("配置中k参数无法解析："), c.parseComplaint) << c.json;
  }
}

TEST_F(ConfigGettersTest, BooleansAcceptAnyLetterCaseAndJsonBooleans) {
  struct Case {
    const char* json;
    bool expected;
  };
  const Case cases[] = {{R"("TRUE")", true}, {R"("true")", true},   {R"("False")", false}, {"true", true},
                        {"false", false},    {R"(" True ")", true}, {R"("yes")", false},   {"1", false}};
  for (const Case& c : cases) {
    SwitchOnWith(KxJson::parse(std::string(R"({"k": )") + c.json + "}"), true);
    // The default is false, so a "yes" or 1 that is not read must come back as false too.
    EXPECT_EQ(KxUtils::getConfigBooleanValue("k", false), c.expected) << c.json;
  }
  // The loop cannot tell an unreadable value from one read as false, since both give false there.
  // With true as the default the two differ.
  SwitchOnWith(KxJson::parse(R"({"k": "yes"})"), true);
  EXPECT_TRUE(KxUtils::getConfigBooleanValue("k", true)) << "an unreadable value keeps the caller's default";
}

// Numbers and numeric text are both accepted as floats. "inf" would parse as a float but is
// refused, because it is not finite. The text getter also works on a number and gives "30", and
// the JSON getter returns objects as well as arrays.
TEST_F(ConfigGettersTest, FloatsStringsAndJsonValues) {
  SwitchOnWith(KxJson::parse(R"({"t": 2.5, "ts": "0.25", "bad": "fast", "inf": "inf", "n": 30,
                                 "s": "abc", "arr": [{"location": 1}], "obj": {"a": 1}})"),
               true);
  EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("t", 0), 2.5f);
  EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("ts", 0), 0.25f);
  EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("n", 0), 30.0f);
  EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("bad", 7), 7.0f);
  EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("inf", 7), 7.0f) << "a never-ending wait is no setting";
  EXPECT_EQ(KxUtils::getConfigStrValue("s"), "abc");
  EXPECT_EQ(KxUtils::getConfigStrValue("n"), "30");
  EXPECT_EQ(KxUtils::getConfigJsonArryValue("arr"), KxJson::parse(R"([{"location": 1}])"));
  EXPECT_EQ(KxUtils::getConfigJsonArryValue("obj")["a"], 1);
}

// The numeric, boolean and JSON getters each log the missing key before they answer. The text
// getter returns its default without a line, which the last check fixes as intended behaviour.
TEST_F(ConfigGettersTest, AMissingKeyIsLoggedAndAnswersTheDefaultExceptForText) {
  PlatUtils::platform = KxPlatform::Editor;
  SwitchOnWith(KxJson::object(), true);
  engine::ScopedLogCapture cap;
  EXPECT_EQ(KxUtils::getConfigIntValue("banner_refresh_time", -1), -1);
  EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("first_show_ad_time", 0), 0.0f);
  EXPECT_TRUE(KxUtils::getConfigBooleanValue("is_more_game", true));
  EXPECT_TRUE(KxUtils::getConfigJsonArryValue("ad_location_configs").is_null());
  // The expected value is the default passed in, so only the absence of a log line sets this
  // getter apart.
  EXPECT_EQ(KxUtils::getConfigStrValue("auto_video_type", "full_video"), "full_video");
  EXPECT_TRUE(cap->Contains("[KxCommon]:配置中没有banner_refresh_time参数！"));
  EXPECT_TRUE(cap->Contains("配置中没有first_show_ad_time参数！"));
  EXPECT_TRUE(cap->Contains("配置中没有is_more_game参数！"));
  EXPECT_TRUE(cap->Contains("配置中没有ad_location_configs参数！"));
  EXPECT_FALSE(cap->Contains("auto_video_type"));
}

// The configuration can be null, an object or another JSON type, and only an object can hold keys.
// The others must act like an empty object and not raise an error on lookup.
TEST_F(ConfigGettersTest, NoConfigurationAtAllBehavesAsEveryKeyMissing) {
  SwitchOnWith(KxJson(), false);  // a start-up whose configuration failed to load
  EXPECT_EQ(KxUtils::getConfigIntValue("shinTrialOpenChance", 1), 1);
  EXPECT_FALSE(KxUtils::checkConfigHashKey("shinTrialOpenChance"));
  // The data is replaced directly and the key is found at once, so the lookup keeps no earlier
  // answer.
  KxUtils::configJsonData = KxJson::parse(R"({"shinTrialOpenChance": 4})");
  EXPECT_TRUE(KxUtils::checkConfigHashKey("shinTrialOpenChance"));
  EXPECT_FALSE(KxUtils::checkConfigHashKey("battleJumpChance"));
  // An array is valid JSON but has no keys, so a server reply of the wrong shape ends in the
  // default.
  KxUtils::configJsonData = KxJson::parse("[1, 2]");
  EXPECT_EQ(KxUtils::getConfigIntValue("shinTrialOpenChance", 1), 1);
}

}  // namespace
