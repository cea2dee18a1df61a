// Rows of falling blocks: held up until the player comes, then dropped one after another.
#include <fmt/format.h>

#include "hazard_fixture.h"

namespace {

// A row grown from its first block at (2, 6); the trigger zone sits between 8 and 10.
std::string RowDoc(int count, bool reverse, float gap = 0.25f) {
  // The zone covers x -1 to 1, and the first block's left edge is at 1.5, so a probe falling at x
  // 0 passes the zone without touching a block. Doubled braces are the JSON's own; the three
  // single pairs take the count, direction and delay.
  return fmt::format(R"({{"name": "Row", "layer": "Ignore Raycast", "components": [
      {{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2], "offset": [0, 9]}},
      {{"type": "Brickthorns", "ItemCount": {}, "Interval": [1.5, 0, 0], "isReverse": {}, "delayTime": {}}}],
    "children": [{{"name": "Block", "position": [2, 6], "components": [
      {{"type": "Rigidbody2D", "mass": 40}}, {{"type": "BoxCollider2D", "size": [1, 0.8]}},
      {{"type": "BrickthornArt", "size": [1, 0.8]}}]}}]}})",
                     count, reverse ? "true" : "false", gap);
}

// Judges by body type and not by movement: a held block is static and becomes dynamic the moment
// it is let go. An empty reference counts as not falling.
bool Falls(const engine::Ref<engine::Rigidbody2D>& b) { return b && b->bodyType() == engine::RigidbodyType2D::Dynamic; }

// Uses the hazard fixture as it is; the row itself comes from RowDoc.
class FallingBlocksTest : public HazardTest {};

TEST_F(FallingBlocksTest, ARowGrownFromItsFirstBlockHangsStillUntilThePlayerComes) {
  auto* row = Get<Brickthorns>(Place(RowDoc(4, false)), "Row");
  ASSERT_TRUE(row);
  // ItemCount includes the original block, so 4 means three copies, at x 3.5, 5.0 and 6.5 beside
  // the first at 2.
  ASSERT_EQ(row->bodies.size(), 4u);
  const char* names[] = {"Block", "Block(Clone)", "Block(Clone)", "Block(Clone)"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const engine::GameObject& block = row->bodies[i]->gameObject();
    EXPECT_EQ(block.name, names[i]);
    EXPECT_NEAR(block.transform().position().x, 2.0f + 1.5f * static_cast<float>(i), 1e-4f);
    EXPECT_NEAR(block.transform().position().y, 6.0f, 1e-4f);
    // The document does not ask for a static body; the row holds its blocks that way until it is
    // set off.
    EXPECT_EQ(row->bodies[i]->bodyType(), engine::RigidbodyType2D::Static);
    EXPECT_TRUE(block.GetComponent<engine::BoxCollider2D>()) << "the copy has the block's shape";
  }
  Run(2.0);
  EXPECT_NEAR(row->bodies[3]->gameObject().transform().position().y, 6.0f, 1e-4f) << "still hanging";
  EXPECT_FALSE(row->isPass);
}

TEST_F(FallingBlocksTest, ThePlayerDropsTheBlocksOneAfterAnotherInOrderOrBackwards) {
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "isReverse: the last block first" : "the first block first");
    Restart();
    Sounds();
    auto* row = Get<Brickthorns>(Place(RowDoc(3, reverse)), "Row");
    ASSERT_TRUE(row);
    // The order blocks leave in, left to right or right to left.
    const float firstX = row->bodies.front()->gameObject().transform().position().x;
    // The list is kept in drop order. Reversed, three blocks start from the last at 2 + 2 * 1.5 =
    // 5, so the index checks below serve both directions.
    EXPECT_NEAR(firstX, reverse ? 5.0f : 2.0f, 1e-4f);

    Probe(engine::Layers::Player, {0.0f, 11.0f});
    // Waits for the trigger itself, so the times below count from the first drop and not from the
    // probe's release above the zone.
    ASSERT_TRUE(RunUntil([&] { return row->isPass; }, 2.0));
    EXPECT_TRUE(Falls(row->bodies[0]));
    EXPECT_FALSE(Falls(row->bodies[1]));
    // With 0.25 s between blocks the drops come at 0, 0.25 and 0.5 s. The looks at 0.2, 0.3 and
    // 0.55 s fall to either side of those moments.
    Run(0.2);
    EXPECT_FALSE(Falls(row->bodies[1])) << "a quarter of a second apart";
    Run(0.1);
    EXPECT_TRUE(Falls(row->bodies[1]));
    EXPECT_FALSE(Falls(row->bodies[2]));
    Run(0.25);
    EXPECT_TRUE(Falls(row->bodies[2]));
    EXPECT_EQ(Played("SFX_StoneDown"), (std::vector<float>{0.5f, 0.5f, 0.5f})) << "a rumble per block";

    // They really fall, onto the ground.
    Run(2.0);
    // A block is 0.8 high, so its centre rests near 0.4 on the ground; 0.6 leaves a little room.
    for (const auto& b : row->bodies) EXPECT_LT(b->gameObject().transform().position().y, 0.6f);
  }
}

TEST_F(FallingBlocksTest, OncePerRunForThePlayerWhileTheDeveloperSwitchDropsItAgain) {
  Sounds();
  auto* row = Get<Brickthorns>(Place(RowDoc(2, false)), "Row");
  Probe(engine::Layers::Player, {0.0f, 11.0f});
  Run(2.0);
  EXPECT_EQ(Count("SFX_StoneDown"), 2);
  Probe(engine::Layers::Player, {0.0f, 11.0f});
  Run(2.0);
  EXPECT_EQ(Count("SFX_StoneDown"), 2) << "a row falls once";
  // The switch skips the once-per-run rule: isPass is already true, yet both blocks rumble again,
  // taking the count from 2 to 4.
  row->TestMode = true;
  Frames(1);
  EXPECT_FALSE(row->TestMode) << "the switch clears itself";
  Run(1.0);
  EXPECT_EQ(Count("SFX_StoneDown"), 4);
  EXPECT_TRUE(row->isPass);
}

TEST_F(FallingBlocksTest, OnlyThePlayerSetsItOff) {
  for (const int layer : {engine::Layers::Default, engine::Layers::Enemy}) {
    SCOPED_TRACE(layer);
    Restart();
    auto* row = Get<Brickthorns>(Place(RowDoc(2, false)), "Row");
    Probe(layer, {0.0f, 11.0f});
    // Long enough for the probe to fall from 11 into the zone, whose top is at 10, so a row still
    // hanging has ignored it.
    Run(1.5);
    EXPECT_FALSE(row->isPass);
    EXPECT_FALSE(Falls(row->bodies[0]));
  }
}

TEST_F(FallingBlocksTest, TheEditingCallsGrowClearAndRegrowTheRowAndTheSpacingTellsWhenItChanges) {
  engine::GameObject* root = Place(RowDoc(1, false));
  auto* row = Get<Brickthorns>(root, "Row");
  engine::GameObject* rowObject = Child(root, "Row");
  ASSERT_EQ(rowObject->children().size(), 1u) << "a count of one grows nothing";
  std::vector<glm::vec3> heard;
  row->onIntervalChange.AddListener([&](glm::vec3 v) { heard.push_back(v); });
  // Equal to the spacing in the document, so the setter must compare values before it tells its
  // listeners.
  row->Interval(glm::vec3(1.5f, 0.0f, 0.0f));
  EXPECT_TRUE(heard.empty()) << "the same spacing is no change";
  row->Interval(glm::vec3(2.0f, 0.5f, 0.0f));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], glm::vec3(2.0f, 0.5f, 0.0f));

  row->ItemCount = 3;
  row->CreateBrickthorn();
  ASSERT_EQ(rowObject->children().size(), 3u);
  // The third block stands two spacings from the first: 2 + 2 * 2.0 = 6 across and 6 + 2 * 0.5 = 7
  // up.
  EXPECT_NEAR(rowObject->children()[2]->transform().position().x, 6.0f, 1e-4f);
  EXPECT_NEAR(rowObject->children()[2]->transform().position().y, 7.0f, 1e-4f);
  row->ItemCount = 2;
  row->OnValueChangedMethod();
  // The old copies leave the child list after a frame, whereas new ones are in it at once;
  // counting before this frame could include both.
  Frames(1);
  EXPECT_EQ(rowObject->children().size(), 2u) << "the old copies are gone, one new one";
  // The editing calls rebuild the objects but do not fill the drop list, so bodies cannot be used
  // to reach the regrown blocks.
  EXPECT_TRUE(row->bodies.empty());
  // Clearing removes the copies and keeps the first block, from which the row can be grown again.
  row->ClearBrickthorn();
  Frames(1);
  EXPECT_EQ(rowObject->children().size(), 1u);
}

}  // namespace
