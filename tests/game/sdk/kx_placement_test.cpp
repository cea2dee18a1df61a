// Placement records and the placement rule for widgets on a panel.
#include "engine/core/game_object.h"
#include "engine/render/render_service.h"
#include "engine/ui/rect_transform.h"
#include "game/sdk/kx_ad_parame.h"
#include "sdk_fixture.h"

namespace {

class PlacementTest : public SdkTest {
 protected:
  // Makes an object with a RectTransform of the given size. Without a parent it stands at the top
  // of the scene, which is where widgets begin before they are placed.
  engine::GameObject* Rect(const char* name, glm::vec2 size, engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->sizeDelta = size;
    return go;
  }
  engine::Runtime rt;
};

TEST_F(PlacementTest, RecordsTakeTheirDefaultsAndTheScreenSizeWhenMade) {
  // Set before any record is made, because a record copies the screen size when it is constructed.
  rt.GetService<engine::RenderService>().SetScreenSize({1920, 1080});
  const KxAdParame plain;
  EXPECT_EQ(plain.location, 0);
  EXPECT_FALSE(plain.isTimeRefresh);
  EXPECT_FALSE(plain.parent);
  EXPECT_EQ(plain.left, -1);
  EXPECT_EQ(plain.top, -1);
  EXPECT_EQ(plain.right, -1);
  EXPECT_EQ(plain.bottom, -1);
  EXPECT_EQ(plain.scale, 1);
  EXPECT_EQ(plain.winSizeWidth, 1920);
  EXPECT_EQ(plain.winSizeHeight, 1080);

  const KxAdParame refresh(KxAdLocation::Game, true);
  EXPECT_EQ(refresh.location, 4);
  EXPECT_TRUE(refresh.isTimeRefresh);

  auto* panel = Rect("Panel", {1080, 1920});
  const KxAdParame onPanel(&panel->transform());
  EXPECT_EQ(onPanel.parentTransform(), &panel->transform());
  // The short form's own defaults: top and right 1, left and bottom unset.
  EXPECT_EQ(onPanel.left, -1);
  EXPECT_EQ(onPanel.top, 1);
  EXPECT_EQ(onPanel.right, 1);
  EXPECT_EQ(onPanel.bottom, -1);
  EXPECT_EQ(onPanel.scale, 1);
}

TEST_F(PlacementTest, TextAndJsonForms) {
  rt.GetService<engine::RenderService>().SetScreenSize({1080, 1920});
  auto* panel = Rect("MainPanel", {1080, 1920});
  // Arguments after the parent are left, top, right, bottom and scale, so this asks for the left
  // edge and 250 up from the bottom.
  const KxAdParame p(&panel->transform(), 0, -1, -1, 250, 0.8f);
  EXPECT_EQ(p.ToString(), "adParame: #location=0  #parent=MainPanel #left=0 #top=-1 #right=-1 #bottom=250 #scale=0.8");
  // The parent is named in the text form but is null in the JSON, even though this record has one.
  // The scale must print as 0.8, without the extra digits a float shows when widened to double.
  EXPECT_EQ(p.ToJson().dump(),
            R"({"location":0,"isTimeRefresh":false,"parent":null,"left":0.0,"top":-1.0,"right":-1.0,)"
            R"("bottom":250.0,"scale":0.8,"winSizeWidth":1080,"winSizeHeight":1920})");
}

TEST_F(PlacementTest, AParentThatGoesAwayLeavesTheRecordWithoutOne) {
  auto* panel = Rect("Panel", {100, 100});
  KxAdParame p(&panel->transform());
  // The record is not told about this. Its parent must read as empty afterwards instead of
  // pointing at the destroyed object.
  engine::DestroyImmediate(panel);
  EXPECT_FALSE(p.parent);
  EXPECT_EQ(p.parentTransform(), nullptr);
  EXPECT_NE(p.ToString().find("  #parent= #left="), std::string::npos);
}

struct PlaceCase {
  const char* what;
  float left, top, right, bottom, scale;
  glm::vec2 expected;
};

TEST_F(PlacementTest, MarginsPlaceTheWidgetOnItsParent) {
  // Positions are from the parent's centre to the widget's, with half extents of 540 by 960 and
  // the widget's scaled size. First row: x = 540 - 0 - 200 * 0.8 / 2 = 460, and y = 960 - 150 -
  // 100 * 0.8 / 2 = 770. Second row: x = -540 + 0 + 80 = -460, and y = -960 + 250 + 40 = -670. A
  // margin of 0 is a real one that touches the edge; -1 means not set.
  const PlaceCase cases[] = {
      {"privacy: top right", -1, 150, 0, -1, 0.8f, {460, 770}},
      {"more games: left bottom", 0, -1, -1, 250, 0.8f, {-460, -670}},
      {"top wins over bottom, left over right", 10, 0, 10, 0, 1, {-430, 910}},
      {"nothing set stays centred", -1, -1, -1, -1, 1, {0, 0}},
  };
  for (const PlaceCase& c : cases) {
    auto* panel = Rect("Panel", {1080, 1920});
    auto* widget = Rect("Widget", {200, 100});
    KxAdParame p(&panel->transform(), c.left, c.top, c.right, c.bottom, c.scale);
    KxUtils::setNodeTransform(widget, p);
    EXPECT_EQ(widget->transform().parent(), &panel->transform()) << c.what;
    EXPECT_EQ(widget->transform().localPosition(), glm::vec3(c.expected, 0)) << c.what;
    EXPECT_EQ(widget->GetComponent<engine::RectTransform>()->anchoredPosition, c.expected) << c.what;
    EXPECT_EQ(widget->transform().localScale(), glm::vec3(c.scale)) << c.what;
    engine::DestroyImmediate(panel);
  }
}

TEST_F(PlacementTest, WithoutAParentTheWidgetGoesOnTheCanvas) {
  auto* canvas = Rect("Canvas", {1080, 1920});
  auto* widget = Rect("Icon", {200, 100});
  // The odd start, with a depth of 5, shows that placement replaces all three coordinates and
  // brings z back to 0.
  widget->transform().SetLocalPosition({5, 5, 5});
  KxAdParame p(nullptr, -1, 300, 0, -1, 1);
  KxUtils::setNodeTransform(widget, p);
  EXPECT_EQ(widget->transform().parent(), &canvas->transform());
  EXPECT_EQ(p.parentTransform(), &canvas->transform()) << "the record remembers where it went";
  // Top 300 and right 0 on a 1080 by 1920 canvas: x = 540 - 0 - 100 = 440 and y = 960 - 300 - 50 =
  // 610.
  EXPECT_EQ(widget->transform().localPosition(), glm::vec3(440, 610, 0));
}

TEST_F(PlacementTest, NoCanvasAnywhereLeavesTheWidgetAlone) {
  auto* widget = Rect("Icon", {200, 100});
  // Away from the centre on purpose, so a widget moved to the default centred position would be
  // noticed.
  widget->transform().SetLocalPosition({5, 6, 0});
  KxAdParame p;
  KxUtils::setNodeTransform(widget, p);
  // A null widget must be accepted and do nothing.
  KxUtils::setNodeTransform(nullptr, p);
  EXPECT_EQ(widget->transform().parent(), nullptr);
  EXPECT_EQ(widget->transform().localPosition(), glm::vec3(5, 6, 0));
}

}  // namespace
