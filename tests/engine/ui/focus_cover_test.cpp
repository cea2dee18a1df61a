// Every kind of change that can put something over the focused button takes the focus away
// in the very next frame: the walk's own rect test, the cheap component casts and the
// controllers-only layout must not leave a stale answer behind.
#include "ui_fixture.h"

#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_navigation.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing_ui {
namespace {

// Lets pointers through while `open`, like a hole in an overlay.
class Hole final : public Component, public ICanvasRaycastFilter {
 public:
  bool open = true;
  bool IsRaycastLocationValid(glm::vec2) const override { return !open; }
};

struct CoverCase {
  std::string name;
  // Sets the cover up so that it leaves the button reachable.
  std::function<void(RectTransform& cover)> harmless;
  // The one change that puts the cover over the button.
  std::function<void(RectTransform& cover)> covering;
};

class FocusCoverTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    play = MakeButton("Play", {0, 0});
    other = MakeButton("Other", {0, -300});
  }
  UiNavigation& nav() { return ui().navigation(); }

  Button* play = nullptr;
  Button* other = nullptr;
};

TEST_F(FocusCoverTest, EveryChangeThatCoversTheFocusMovesItAtOnce) {
  const std::vector<CoverCase> cases = {
      {"shown", [](RectTransform& c) { c.gameObject().SetActive(false); },
       [](RectTransform& c) { c.gameObject().SetActive(true); }},
      {"becomes a target", [](RectTransform& c) { c.GetComponent<Image>()->raycastTarget = false; },
       [](RectTransform& c) { c.GetComponent<Image>()->raycastTarget = true; }},
      {"image enabled", [](RectTransform& c) { c.GetComponent<Image>()->SetEnabled(false); },
       [](RectTransform& c) { c.GetComponent<Image>()->SetEnabled(true); }},
      {"slides over", [](RectTransform& c) { c.anchoredPosition = {700, 0}; },
       [](RectTransform& c) { c.anchoredPosition = {0, 0}; }},
      {"grows over", [](RectTransform& c) { c.anchoredPosition = {300, 0}; c.sizeDelta = {100, 100}; },
       [](RectTransform& c) { c.sizeDelta = {800, 100}; }},
      {"anchored over", [](RectTransform& c) { c.anchorMin = c.anchorMax = {0.9f, 0.5f}; },
       [](RectTransform& c) { c.anchorMin = c.anchorMax = {0.5f, 0.5f}; }},
      {"scaled up", [](RectTransform& c) { c.transform().SetLocalScale({0.0f, 0.0f, 1.0f}); },
       [](RectTransform& c) { c.transform().SetLocalScale({1.0f, 1.0f, 1.0f}); }},
      {"group blocks", [](RectTransform& c) { c.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       [](RectTransform& c) { c.GetComponent<CanvasGroup>()->blocksRaycasts = true; }},
      {"drawn above", [](RectTransform& c) { c.transform().SetAsFirstSibling(); },
       [](RectTransform& c) { c.transform().SetAsLastSibling(); }},
      {"mask lifted",
       [this](RectTransform& c) {
         // A full-screen panel clipped to its parent's rect, off to the side.
         c.anchoredPosition = {700, 0};
         c.GetComponent<Image>()->raycastTarget = false;
         c.gameObject().AddComponent<RectMask2D>();
         MakeRect("Panel", {-700, 0}, {1920, 1080}, &c.gameObject())->gameObject().AddComponent<Image>();
       },
       [](RectTransform& c) { c.GetComponent<RectMask2D>()->SetEnabled(false); }},
      {"hole closes", [](RectTransform& c) { c.gameObject().AddComponent<Hole>(); },
       [](RectTransform& c) { c.GetComponent<Hole>()->open = false; }},
  };
  for (const CoverCase& k : cases) {
    SCOPED_TRACE(k.name);
    rt.reset();
    SetUp();
    RectTransform* cover = MakeRect("Cover", {0, 0}, {400, 200});
    cover->gameObject().AddComponent<Image>();
    k.harmless(*cover);
    Frame();
    ASSERT_TRUE(nav().Select(play));
    // Several quiet frames first.
    for (int i = 0; i < 3; ++i) {
      Frame();
      ASSERT_EQ(nav().focused(), play);
    }
    k.covering(*cover);
    Frame();
    EXPECT_FALSE(nav().IsReachable(*play));
    // The other button, or nothing where the cover spans the screen.
    EXPECT_NE(nav().focused(), play);
  }
}

}  // namespace
}  // namespace engine::testing_ui
