/*
 * Checks the bike settings record from its built-in defaults through parsing to the shipped garage
 * files. The parsing tests hand JSON text straight to FromJson, which returns a record, or null
 * with the reason in the error string. The loading tests go through Resources instead, where a
 * failure gives null and a line in the log. The fixture therefore resets the shared resource
 * state, registers the loader and captures the log around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "game/riding/bike_config.h"

#include <memory>
#include <string>

namespace {

class BikeConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Whatever an earlier test left goes first; the root and the loader are set after it, and both
    // must be in place before anything is loaded.
    engine::Resources::Reset();
    engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
    BikeConfig::RegisterResourceLoader();
    log = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(log);
  }
  void TearDown() override {
    // The log outlives the test, so a sink left in it would go on collecting lines from later
    // tests.
    engine::Log::RemoveSink(log);
    engine::Resources::Reset();
  }
  std::shared_ptr<engine::CaptureSink> log;
};

}  // namespace

TEST_F(BikeConfigTest, ANewRecordHasTheDocumentedDefaults) {
  const BikeConfig c;
  EXPECT_FLOAT_EQ(c.BikeGravityScale, 1.0f);
  EXPECT_FLOAT_EQ(c.BikeAngularDrag, 30.0f);
  EXPECT_FLOAT_EQ(c.BikeAngularDragInAir, 60.0f);
  EXPECT_FLOAT_EQ(c.BikeBodyMass, 90.0f);
  EXPECT_FLOAT_EQ(c.BikeBackWheelMass, 5.0f);
  EXPECT_FLOAT_EQ(c.BikeFrontWheelMass, 100.0f);
  EXPECT_FLOAT_EQ(c.BikeMaxMotorSpeed, 20200.0f);
  EXPECT_FLOAT_EQ(c.BikeMaxMotorTorque, 580.0f);
  EXPECT_FLOAT_EQ(c.BikeMaxMotorTorqueOnSlopes, 590.0f);
  EXPECT_FLOAT_EQ(c.BikeMotorSpeedIncrement, 200.0f);
  EXPECT_FLOAT_EQ(c.BrakeForceAttackDuration, 0.5f);
  EXPECT_FLOAT_EQ(c.BrakeForce, 1500.0f);
  EXPECT_FLOAT_EQ(c.BikeMaxVelocity, 35.0f);
  EXPECT_FLOAT_EQ(c.BikeMaxVelocityWithBoostMultiplier, 1.2f);
  EXPECT_FLOAT_EQ(c.BikeTorqueForce, 2000.0f);
  EXPECT_FLOAT_EQ(c.BikeMoveRotation, 200.0f);
  EXPECT_FLOAT_EQ(c.BikeBackWheelDownForceOnSlopes, 2000.0f);
  // Equals the number of values checked above, so a newly added field fails here until its default
  // is listed too.
  EXPECT_EQ(BikeConfig::Fields().specs().size(), 17u);
}

TEST_F(BikeConfigTest, FieldsLeftOutKeepTheirDefaults) {
  std::string error;
  // The comment inside the object is deliberate: the reader has to skip it and still take the
  // field after it.
  auto c = BikeConfig::FromJson("Configs/Test", R"({"BikeMaxVelocity": 20, /* km? no, m/s */ "BrakeForce": 900})",
                                error);
  ASSERT_TRUE(c) << error;
  EXPECT_FLOAT_EQ(c->BikeMaxVelocity, 20.0f);
  EXPECT_FLOAT_EQ(c->BrakeForce, 900.0f);
  EXPECT_FLOAT_EQ(c->BikeTorqueForce, 2000.0f);
  // The record is named after the last part of its path.
  EXPECT_EQ(c->name, "Test");
}

TEST_F(BikeConfigTest, BadDocumentsAreRefusedWithTheFieldNamed) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The large numbers fail at different stages. 1e400 does not fit a double, so the parser itself
  // refuses it. 1e39 does, but is above the largest float, about 3.4e38, and is caught when the
  // field is stored; so is the integer of 41 nines, reported as 1e+41. Control characters from the
  // document must appear escaped in the message.
  const Case cases[] = {
      {R"({"BikeMaxVelocty": 20})", "Configs/Bad: field \"BikeMaxVelocty\": no such field"},
      {R"({"BrakeForce": "hard"})", "Configs/Bad: field \"BrakeForce\": expected a number"},
      {R"({"BikeFrontWheelMass": 0})", "Configs/Bad: field \"BikeFrontWheelMass\": a mass must be above 0"},
      {R"({"BikeBodyMass": -5})", "Configs/Bad: field \"BikeBodyMass\": a mass must be above 0"},
      {R"([1, 2])", "Configs/Bad: expected an object of settings"},
      {R"({"BrakeForce": )", "Configs/Bad: "},
      {R"({"BrakeForce": 1e400})", "Configs/Bad: field \"BrakeForce\": number overflow parsing '1e400'"},
      {R"({"BrakeForce": -1e400, "BikeBodyMass": 1})", "Configs/Bad: field \"BrakeForce\": number overflow"},
      {R"({"BrakeForce": 1e39})", "Configs/Bad: field \"BrakeForce\": number 1e+39 is too large"},
      {R"({"Brake\nForce": 1})", "Configs/Bad: field \"Brake\\nForce\": no such field"},
      {R"({"BrakeForce": "\u001b[31m"})", "Configs/Bad: field \"BrakeForce\": expected a number, got \"\\x1b[31m\""},
      {R"({"BrakeForce": 99999999999999999999999999999999999999999})",
       "Configs/Bad: field \"BrakeForce\": number 1e+41 is too large"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(BikeConfig::FromJson("Configs/Bad", c.text, error)) << c.text;
    // rfind from position 0 is a starts-with test: path and field must match exactly, while the
    // parser's own wording may follow freely.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
  }
  // Lists inside lists are no setting of a bike, however deep; past the limit they are not read at all.
  for (const int depth : {65, 20000}) {
    // A depth of 3 would give {"BrakeForce": [[[]]]}. 65 is just past the limit named in the
    // message, and 20000 is deep enough to strain the stack of a reader that recursed without one.
    const std::string doc = R"({"BrakeForce": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    std::string error;
    EXPECT_FALSE(BikeConfig::FromJson("Configs/Bad", doc, error)) << depth;
    EXPECT_EQ(error, "Configs/Bad: field \"BrakeForce\": nested deeper than 64 levels") << depth;
  }
}

TEST_F(BikeConfigTest, TheFiveGarageBikesLoadAndGetBetterInTheOrderTheyAreSold) {
  std::shared_ptr<BikeConfig> previous;
  for (int k = 0; k < BikeConfig::kBikeCount; ++k) {
    const std::string path = BikeConfig::ResourcePath(k);
    // The index counts from 0 and the file names from 1, so index 0 is BikeConfig_1.
    EXPECT_EQ(path, "Configs/BikeConfig_" + std::to_string(k + 1));
    auto c = engine::Resources::Load<BikeConfig>(path);
    ASSERT_TRUE(c) << path;
    EXPECT_GT(c->BikeMaxVelocity, 0.0f);
    EXPECT_GT(c->BikeMaxMotorTorque, 0.0f);
    if (previous) {
      // Each bike the garage sells later pulls harder and runs faster than the one before.
      EXPECT_GT(c->BikeMaxMotorTorque, previous->BikeMaxMotorTorque) << path;
      EXPECT_GT(c->BikeMaxVelocity, previous->BikeMaxVelocity) << path;
      // Unlike torque and top speed, this value may stay level from one bike to the next, but not
      // drop.
      EXPECT_GE(c->BikeTorqueForce, previous->BikeTorqueForce) << path;
    }
    previous = c;
  }
  // A shipped file that loads but logs a warning fails here as well.
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(BikeConfigTest, AMissingOrBrokenAssetLoadsAsNothing) {
  // Number 9 lies past the five garage bikes, so there is nothing to load.
  EXPECT_FALSE(engine::Resources::Load<BikeConfig>("Configs/BikeConfig_9"));
  EXPECT_TRUE(log->Contains("Failed to load resource \"Configs/BikeConfig_9\""));
}
