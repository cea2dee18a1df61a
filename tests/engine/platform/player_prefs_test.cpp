/*
 * Checks that the static PlayerPrefs calls reach whichever store is bound. The binding is shared
 * by the whole process, so the fixture resets it with Use(nullptr) before and after each test.
 * With nothing bound the calls work on an in-memory store; after Use() with an opened file they go
 * to that file, which a separate Open() then reads back.
 */
#include "engine/platform/player_prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Use(nullptr); }
  void TearDown() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(PlayerPrefsTest, WorksInMemoryWhenNothingIsBound) {
  const auto store = PlayerPrefs::Store();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(PlayerPrefs::Store(), store) << "every call must reach the same store";
  PlayerPrefs::SetInt("level", 4);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::SetString("rider", "小明");
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("rider"), "小明");
  // "rider" holds a string, so reading it as an int gives the caller's default of -1.
  EXPECT_EQ(PlayerPrefs::GetInt("rider", -1), -1);
  EXPECT_EQ(PlayerPrefs::Entries().size(), 3u);
}

TEST_F(PlayerPrefsTest, CallsGoToTheBoundStore) {
  char pattern[] = "/tmp/rampline-playerprefs-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string path = dir + "/prefs.sqlite3";

  PlayerPrefs::SetInt("before", 1);  // lands in the in-memory store, not the file
  PlayerPrefs::Use(PrefsStore::Open(path));
  EXPECT_FALSE(PlayerPrefs::HasKey("before"));
  PlayerPrefs::SetInt("coins", 30);
  PlayerPrefs::SetString("gone", "x");
  PlayerPrefs::DeleteKey("gone");
  EXPECT_TRUE(PlayerPrefs::Save());
  // Unbinding first means the checks below read through a store of their own, not the bound one.
  PlayerPrefs::Use(nullptr);

  const auto reopened = PrefsStore::Open(path);
  EXPECT_EQ(reopened->GetInt("coins"), 30);
  EXPECT_FALSE(reopened->HasKey("gone"));
  EXPECT_FALSE(reopened->HasKey("before"));
  std::filesystem::remove_all(dir);
}

TEST_F(PlayerPrefsTest, UnbindingStartsAFreshMemoryStore) {
  PlayerPrefs::SetInt("k", 1);
  // Use(nullptr) drops the old memory store even when nothing else was bound.
  PlayerPrefs::Use(nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  PlayerPrefs::SetInt("k", 2);
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::Entries().empty());
}

}  // namespace
}  // namespace engine
