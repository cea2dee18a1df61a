// --set-pref KEY=VALUE
#include "game/state/pref_assignment.h"

#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayerPrefs;
using engine::PrefType;

// Checks how one KEY=VALUE argument becomes a stored preference, with the look of the value
// choosing between integer, float and string. SetUp installs a fresh in-memory store, the
// assignment goes through ApplyPrefAssignment, and the result is read back through PlayerPrefs. A
// refused argument returns false and leaves the store as it was.
class PrefAssignmentTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Use(engine::PrefsStore::CreateInMemory()); }
  static PrefType TypeOf(const std::string& key) {
    for (const auto& e : PlayerPrefs::Entries()) {
      if (e.key == key) return e.type;
    }
    // Records the failure without stopping the test; the Int returned next merely satisfies the
    // signature.
    ADD_FAILURE() << key << " not stored";
    return PrefType::Int;
  }
};

TEST_F(PrefAssignmentTest, ValuesAreStoredWithTheTypeTheyRead) {
  struct Case {
    const char* arg;
    const char* key;
    PrefType type;
    const char* text;
  };
  // The split is at the first equals sign, so Name=a=b stores a=b. A value has to be a number from
  // end to end: a leading space, a trailing word or a lone minus makes it a string, and so does
  // inf.
  const Case cases[] = {
      {"Coin=5000", "Coin", PrefType::Int, "5000"},
      {"Coin=-20", "Coin", PrefType::Int, "-20"},
      {"Coin=+7", "Coin", PrefType::Int, "7"},
      {"UnlockLevel=007", "UnlockLevel", PrefType::Int, "7"},
      {"R4_Slider=2.5", "R4_Slider", PrefType::Float, "2.5"},
      {"Volume=-.25", "Volume", PrefType::Float, "-0.25"},
      {"Volume=3.", "Volume", PrefType::Float, "3"},
      {"Big=2e3", "Big", PrefType::Float, "2000"},
      {"LastResetDate=2024-12-23 10:00:00", "LastResetDate", PrefType::String, "2024-12-23 10:00:00"},
      {"SignInDate=", "SignInDate", PrefType::String, ""},
      {"Name=12abc", "Name", PrefType::String, "12abc"},
      {"Name= 12", "Name", PrefType::String, " 12"},
      {"Name=a=b", "Name", PrefType::String, "a=b"},
      {"Name=inf", "Name", PrefType::String, "inf"},
      {"Name=-", "Name", PrefType::String, "-"},
  };
  for (const Case& c : cases) {
    // Leaves the new assignment as the sole entry, which at(0) below relies on.
    PlayerPrefs::DeleteAll();
    std::string error = "untouched";
    ASSERT_TRUE(ApplyPrefAssignment(c.arg, &error)) << c.arg << ": " << error;
    EXPECT_EQ(TypeOf(c.key), c.type) << c.arg;
    EXPECT_EQ(PlayerPrefs::Entries().at(0).value, c.text) << c.arg;
  }
}

TEST_F(PrefAssignmentTest, AnAssignmentReplacesAValueOfAnotherType) {
  PlayerPrefs::SetString("Coin", "lots");
  ASSERT_TRUE(ApplyPrefAssignment("Coin=12", nullptr));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), 12);
}

TEST_F(PrefAssignmentTest, MalformedAssignmentsAreRefusedAndStoreNothing) {
  // The long numbers read as integers but do not fit 32 bits, and 1e999 is beyond a float; they
  // are refused instead of falling back to another type.
  for (const char* arg : {"Coin", "", "=5", "Coin5000", "Coin=99999999999", "Coin=-2147483649", "F=1e999"}) {
    std::string error;
    EXPECT_FALSE(ApplyPrefAssignment(arg, &error)) << arg;
    EXPECT_FALSE(error.empty()) << arg;
    // The message pointer is optional, so a refusal has to work without one.
    EXPECT_FALSE(ApplyPrefAssignment(arg, nullptr)) << arg;
  }
  EXPECT_TRUE(PlayerPrefs::Entries().empty());
  ASSERT_TRUE(ApplyPrefAssignment("Coin=2147483647", nullptr));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 2147483647);
}

}  // namespace
