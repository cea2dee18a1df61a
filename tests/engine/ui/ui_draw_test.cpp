#include "engine/render/procedural_art.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"

#include <string>
#include "ui_fixture.h"

#include <glm/common.hpp>

#include <cmath>

namespace engine {
namespace {

using testing_ui::UiFixture;

class UiDrawTest : public UiFixture {
 protected:
  const UiDrawList& Draw() {
    Frame();
    return rt->GetService<RenderService>().uiDrawList();
  }
  Image* MakeImage(glm::vec2 centre, glm::vec2 size) {
    return MakeRect("Img", centre, size)->gameObject().AddComponent<Image>();
  }
  static float Area(const UiDrawList& l, const UiDrawCommand& c) {
    float a = 0.0f;
    for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; i += 3) {
      const glm::vec2 p = l.vertices()[l.indices()[i]].position, q = l.vertices()[l.indices()[i + 1]].position,
                      r = l.vertices()[l.indices()[i + 2]].position;
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return a;
  }
  static glm::vec4 Bounds(const UiDrawList& l, const UiDrawCommand& c) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
      lo = glm::min(lo, l.vertices()[l.indices()[i]].position);
      hi = glm::max(hi, l.vertices()[l.indices()[i]].position);
    }
    return {lo, hi};
  }
};

TEST_F(UiDrawTest, PlainImagesInHierarchyOrderMergeIntoOneCommand) {
  Image* a = MakeImage({-200, 0}, {100, 100});
  a->color = {1, 0, 0, 1};
  MakeImage({200, 0}, {100, 50})->color = {0, 1, 0, 0.5f};
  const UiDrawList& l = Draw();
  ASSERT_EQ(l.commands().size(), 1u);
  EXPECT_EQ(l.commands()[0].indexCount, 12u);
  EXPECT_EQ(l.vertices()[0].color, glm::vec4(1, 0, 0, 1));
  const glm::vec4 b = Bounds(l, l.commands()[0]);
  EXPECT_EQ(glm::vec2(b.x, b.y), Screen({-250, 50}));  // window coordinates: top-left of the first
  EXPECT_EQ(glm::vec2(b.z, b.w), glm::vec2(Screen({250, 0}).x, Screen({0, -50}).y));
}

TEST_F(UiDrawTest, SlicedImageKeepsItsCornersAtSpritePixels) {
  auto sprite = Sprite::FromBitmap(art::RoundedRect(64, 20.0f), 100.0f, glm::vec2(0.5f), glm::vec4(21.0f));
  Image* img = MakeImage({0, 0}, {400, 100});
  img->sprite = sprite;
  img->type = Image::Type::Sliced;
  const UiDrawList& l = Draw();
  ASSERT_EQ(l.commands().size(), 1u);
  EXPECT_EQ(l.commands()[0].texture, sprite->texture());
  EXPECT_EQ(l.commands()[0].indexCount, 54u);
  ASSERT_EQ(l.vertices().size(), 16u);
  // Second column of vertices: 21 units in from the left edge, whatever the width.
  EXPECT_NEAR(l.vertices()[1].position.x - l.vertices()[0].position.x, 21.0f, 1e-3f);
  EXPECT_NEAR(l.vertices()[3].position.x - l.vertices()[2].position.x, 21.0f, 1e-3f);
  // Texture coordinates at the inner corners are the border's share of the texture.
  EXPECT_NEAR(l.vertices()[1].uv.x, 21.0f / 64.0f, 1e-5f);

  // Too small for its borders: corners shrink together instead of overlapping.
  img->rectTransform().sizeDelta = {30, 100};
  const UiDrawList& small = Draw();
  EXPECT_NEAR(small.vertices()[1].position.x - small.vertices()[0].position.x, 15.0f, 1e-3f);
  EXPECT_NEAR(small.vertices()[2].position.x, small.vertices()[1].position.x, 1e-3f);
}

TEST_F(UiDrawTest, FilledImagesCoverTheirFillAmount) {
  struct Case {
    const char* what;
    Image::FillMethod method;
    int origin;
    float fill;
  };
  const Case cases[] = {
      {"horizontal from left", Image::FillMethod::Horizontal, Image::Left, 0.3f},
      {"horizontal from right", Image::FillMethod::Horizontal, Image::Right, 0.3f},
      {"vertical from top", Image::FillMethod::Vertical, Image::Top, 0.6f},
      {"radial from top", Image::FillMethod::Radial360, Image::Origin360Top, 0.37f},
      {"radial three quarters", Image::FillMethod::Radial360, Image::Origin360Left, 0.75f},
      {"radial sliver", Image::FillMethod::Radial360, Image::Origin360Bottom, 0.05f},
  };
  Image* img = MakeImage({0, 0}, {200, 100});
  img->type = Image::Type::Filled;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.fill;
    const UiDrawList& l = Draw();
    ASSERT_EQ(l.commands().size(), 1u);
    if (c.method == Image::FillMethod::Radial360) {
      // Reference: the share of the rect's points (sampled on a grid) whose clockwise angle
      // from the origin direction lies inside the sweep.
      const float startDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      const float start = startDeg[c.origin] * 3.14159265f / 180.0f;
      int inside = 0, total = 0;
      for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x, ++total) {
          const float px = static_cast<float>(x) + 0.5f - 100.0f, py = static_cast<float>(y) + 0.5f - 50.0f;
          float off = start - std::atan2(py, px);
          off = std::fmod(off + 4.0f * 6.2831853f, 6.2831853f);
          if (off < c.fill * 6.2831853f) ++inside;
        }
      }
      EXPECT_NEAR(Area(l, l.commands()[0]), 20000.0f * static_cast<float>(inside) / static_cast<float>(total), 120.0f);
    } else {
      EXPECT_NEAR(Area(l, l.commands()[0]), 20000.0f * c.fill, 1.0f);
    }
    const glm::vec4 b = Bounds(l, l.commands()[0]);
    if (c.method == Image::FillMethod::Horizontal) {
      EXPECT_NEAR(c.origin == Image::Left ? b.x : b.z, c.origin == Image::Left ? 860.0f : 1060.0f, 1e-3f);
    }
    if (c.method == Image::FillMethod::Vertical) {
      EXPECT_NEAR(b.y, 490.0f, 1e-3f);
    }
  }
  // A half-turn radial fill is exactly half the rect, from the top going clockwise: the
  // right half.
  img->fillMethod = Image::FillMethod::Radial360;
  img->fillOrigin = Image::Origin360Top;
  img->fillAmount = 0.5f;
  const UiDrawList& half = Draw();
  EXPECT_NEAR(Area(half, half.commands()[0]), 10000.0f, 1.0f);
  EXPECT_NEAR(Bounds(half, half.commands()[0]).x, 960.0f, 1e-3f);
  img->fillAmount = 0.0f;
  EXPECT_TRUE(Draw().commands().empty());
}

TEST_F(UiDrawTest, GroupsMasksAndMaterialsShapeTheCommands) {
  RectTransform* panel = MakeRect("Panel", {0, 0}, {400, 200});
  panel->gameObject().AddComponent<RectMask2D>();
  panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform* inner = MakeRect("Inner", {300, 0}, {400, 100}, &panel->gameObject());
  inner->gameObject().AddComponent<Image>()->color = {1, 1, 1, 0.8f};
  Image* over = MakeImage({0, 0}, {50, 50});
  auto hole = std::make_shared<UiMaterial>();
  hole->shader = "UI/HoleMask";
  over->material = hole;
  const UiDrawList& l = Draw();
  ASSERT_EQ(l.commands().size(), 2u);
  EXPECT_EQ(l.commands()[0].clip, glm::vec4(760, 440, 400, 200));
  EXPECT_FLOAT_EQ(l.vertices()[l.indices()[0]].color.a, 0.4f);
  EXPECT_EQ(l.commands()[1].material, hole);
  // A group at zero alpha draws nothing at all.
  panel->gameObject().GetComponent<CanvasGroup>()->alpha = 0.0f;
  EXPECT_EQ(Draw().commands().size(), 1u);
}

TEST_F(UiDrawTest, TextDrawsOneTexturedQuadAlignedInItsRect) {
  RectTransform* r = MakeRect("Label", {0, 0}, {600, 200});
  auto* t = r->gameObject().AddComponent<Text>();
  t->text = "Rampline — 摩托车";
  t->fontSize = 40;
  t->alignment = TextAnchor::LowerRight;
  const UiDrawList& l = Draw();
  ASSERT_EQ(l.commands().size(), 1u);
  ASSERT_NE(l.commands()[0].texture, nullptr);
  const glm::vec4 b = Bounds(l, l.commands()[0]);
  EXPECT_NEAR(b.z, 1260.0f, 3.0f);  // right edge of the rect (glyph padding aside)
  EXPECT_NEAR(b.w, 640.0f, 3.0f);   // bottom edge
  EXPECT_GT(b.z - b.x, 250.0f);
  EXPECT_LT(b.w - b.y, 80.0f);  // one line
  // The block sits somewhere in a shared atlas page: find it through the quad's uvs.
  const Bitmap& px = l.commands()[0].texture->pixels();
  glm::vec2 uvLo(1.0f), uvHi(0.0f);
  for (const UiVertex& v : l.vertices()) {
    uvLo = glm::min(uvLo, v.uv);
    uvHi = glm::max(uvHi, v.uv);
  }
  const glm::ivec2 a(uvLo * glm::vec2(px.width, px.height)), z(uvHi * glm::vec2(px.width, px.height));
  EXPECT_GT(z.x - a.x, 250);
  int ink = 0;
  for (int y = a.y; y < z.y; ++y) {
    for (int x = (a.x + z.x) / 2; x < z.x; ++x) ink += px.Pixel(x, y)[3] > 128;
  }
  EXPECT_GT(ink, 200) << "the Chinese half has glyphs";

  // The same text next frame comes from the cache, not a new texture.
  const auto tex = l.commands()[0].texture;
  EXPECT_EQ(Draw().commands()[0].texture, tex);
}

TEST_F(UiDrawTest, InterleavedPanelsAndLabelsBatchUnlessTheyOverlap) {
  // A column of ten cards, each a sprite panel with a label on it.
  auto panel = Sprite::FromBitmap(art::RoundedRect(32, 8.0f), 100.0f, glm::vec2(0.5f), glm::vec4(9.0f));
  for (int i = 0; i < 10; ++i) {
    RectTransform* card = MakeRect("Card", {0, 400.0f - 90.0f * static_cast<float>(i)}, {300, 80});
    auto* img = card->gameObject().AddComponent<Image>();
    img->sprite = panel;
    img->type = Image::Type::Sliced;
    RectTransform* label = MakeRect("Label", {0, 0}, {280, 60}, &card->gameObject());
    auto* t = label->gameObject().AddComponent<Text>();
    t->text = "Level " + std::to_string(i + 1);
    t->fontSize = 30;
  }
  EXPECT_EQ(Draw().commands().size(), 2u);
  // A panel laid over the labels must still cover them: it cannot join the first batch.
  RectTransform* cover = MakeRect("Cover", {0, 400}, {300, 80});
  cover->gameObject().AddComponent<Image>()->sprite = panel;
  EXPECT_EQ(Draw().commands().size(), 3u);
}

TEST_F(UiDrawTest, BestFitShrinksTextToItsRect) {
  RectTransform* r = MakeRect("Fit", {0, 0}, {300, 60});
  auto* t = r->gameObject().AddComponent<Text>();
  t->text = "A rather long caption that cannot fit at the largest size";
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 8;
  t->resizeTextMaxSize = 60;
  const UiDrawList& l = Draw();
  EXPECT_LT(t->cachedFontSize(), 60);
  EXPECT_GE(t->cachedFontSize(), 8);
  const glm::vec4 b = Bounds(l, l.commands()[0]);
  EXPECT_LE(b.w - b.y, 60.0f + 6.0f);
  // Short text fills up to the maximum.
  t->text = "Go";
  Draw();
  EXPECT_GT(t->cachedFontSize(), 30);
}

TEST_F(UiDrawTest, ShrinkToFitKeepsItsSizeUntilTheTextWouldRunOutOfItsRect) {
  // A counter beside an icon: a right-aligned number in a box that holds about six digits.
  RectTransform* r = MakeRect("Counter", {0, 0}, {260, 110});
  auto* t = r->gameObject().AddComponent<Text>();
  t->fontSize = 60;
  t->fontStyle = FontStyle::Bold;
  t->alignment = TextAnchor::MiddleRight;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->ShrinkToFit(20);
  struct Case {
    const char* text;
    bool shrinks;
  };
  for (const Case& c : {Case{"123", false}, Case{"123456789", true}, Case{"1234567890123456", true}}) {
    t->text = c.text;
    const UiDrawList& l = Draw();
    EXPECT_EQ(t->cachedFontSize() < 60, c.shrinks) << c.text;
    EXPECT_FALSE(t->overflowing()) << c.text;
    const glm::vec4 b = Bounds(l, l.commands()[0]);
    // The glyph block may carry two pixels of padding each side.
    EXPECT_GE(b.x, Screen({-130, 0}).x - 3.0f) << c.text << " starts inside the box";
  }
  // Forty digits cannot fit even at the minimum: drawn at the minimum, and reported.
  t->text = std::string(40, '8');
  Draw();
  EXPECT_EQ(t->cachedFontSize(), 20);
  EXPECT_TRUE(t->overflowing());
  // Without best fit a text too long for its box is reported too; one that fits is not.
  t->resizeTextForBestFit = false;
  t->text = "123456789";
  Draw();
  EXPECT_TRUE(t->overflowing());
  t->text = "12";
  Draw();
  EXPECT_FALSE(t->overflowing());
}

TEST_F(UiDrawTest, BestFitWithWrappingShrinksRatherThanCutAWord) {
  // Tall enough for two lines at the top size, too narrow for the word on one.
  RectTransform* r = MakeRect("Caption", {0, 0}, {200, 160});
  auto* t = r->gameObject().AddComponent<Text>();
  t->text = "VIBRATION";
  t->fontSize = 60;
  t->horizontalOverflow = HorizontalWrapMode::Wrap;
  t->ShrinkToFit(10);
  const UiDrawList& l = Draw();
  const glm::vec4 b = Bounds(l, l.commands()[0]);
  EXPECT_LT(t->cachedFontSize(), 60);
  EXPECT_LT(b.w - b.y, 1.6f * static_cast<float>(t->cachedFontSize())) << "one line, the word whole";
  EXPECT_FALSE(t->overflowing());
  // Words that can part take the lines instead of shrinking.
  t->text = "GO ON";
  Draw();
  EXPECT_EQ(t->cachedFontSize(), 60);
  EXPECT_FALSE(t->overflowing());
}

TEST(FontLibraryTest, EachCharacterComesFromAFontThatHasIt) {
  FontLibrary& f = FontLibrary::Get();
  ASSERT_TRUE(f.available());
  EXPECT_EQ(f.FontFor(U'R', 32), 0);
  EXPECT_EQ(f.FontFor(U'—', 32), 0);
  EXPECT_EQ(f.FontFor(U'摩', 32), 1);
  EXPECT_EQ(f.FontFor(U'车', 32), 1);
}

TEST(FontLibraryTest, WrapsAtSpacesAndBetweenChineseCharacters) {
  FontLibrary& f = FontLibrary::Get();
  TextStyle s;
  s.pixelSize = 24;
  const float oneLine = f.Measure("alpha beta gamma", s).width;
  s.wrapWidth = oneLine * 0.7f;
  EXPECT_EQ(f.Measure("alpha beta gamma", s).lineCount, 2);
  s.wrapWidth = 0.0f;
  const float cjk = f.Measure("摩托车摩托车摩托车", s).width;
  s.wrapWidth = cjk * 0.5f;
  const auto e = f.Measure("摩托车摩托车摩托车", s);
  EXPECT_GE(e.lineCount, 2);
  EXPECT_LE(e.width, s.wrapWidth + 0.5f);
  s.wrapWidth = 0.0f;
  EXPECT_EQ(f.Measure("one\ntwo\nthree", s).lineCount, 3);
  EXPECT_EQ(f.Measure("", s).lineCount, 0);
}

TEST(FontLibraryTest, ClosingPunctuationNeverStartsALineAndOpeningBracketsNeverEndOne) {
  FontLibrary& f = FontLibrary::Get();
  TextStyle s;
  s.pixelSize = 24;
  const float one = f.Measure("一", s).width;
  // Room for exactly five characters: a plain break would leave "！" alone on line two;
  // instead "五" goes down with it, so the widest line holds four characters.
  struct Case {
    const char* text;
    float widest;  // in characters
  };
  for (const Case& c : {Case{"一二三四五！", 4.0f}, Case{"一二三四五六", 5.0f}, Case{"一二三四五，六", 4.0f},
                        Case{"一二三四（五", 4.0f}}) {
    s.wrapWidth = one * 5.0f + 0.5f;
    const auto e = f.Measure(c.text, s);
    EXPECT_EQ(e.lineCount, 2) << c.text;
    EXPECT_NEAR(e.width, one * c.widest, 1.0f) << c.text;
    EXPECT_FALSE(e.splitWord) << c.text;
  }
}

TEST(FontLibraryTest, MeasureTellsWhenWrappingHadToCutAWord) {
  FontLibrary& f = FontLibrary::Get();
  TextStyle s;
  s.pixelSize = 24;
  s.wrapWidth = f.Measure("alpha", s).width + 2.0f;
  EXPECT_FALSE(f.Measure("alpha beta", s).splitWord);
  EXPECT_TRUE(f.Measure("alphabeta", s).splitWord);
  EXPECT_EQ(f.Measure("alphabeta", s).lineCount, 2);
  s.wrapWidth = 0.0f;
  EXPECT_FALSE(f.Measure("alphabetagamma", s).splitWord) << "no wrapping, nothing cut";
}

TEST(FontLibraryTest, MalformedUtf8BecomesReplacementCharacters) {
  const std::vector<char32_t> cps = DecodeUtf8("a\xff\xe6\x91\xa9\xe6\x91");
  ASSERT_EQ(cps.size(), 5u);
  EXPECT_EQ(cps[0], U'a');
  EXPECT_EQ(cps[1], 0xFFFDu);
  EXPECT_EQ(cps[2], U'摩');
  EXPECT_EQ(cps[3], 0xFFFDu);
}

}  // namespace
}  // namespace engine
