#pragma once

#include "engine/ui/font_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class FontStyle { Normal, Bold };

/// UTF-8 text in its rect (Chinese included), set by FontLibrary at the screen's real
/// pixel size so it stays sharp at any canvas scale.
class Text final : public Graphic, public ILayoutElement {
 public:
  std::string text;
  int fontSize = 14;  ///< canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  /// Picks the largest size in [resizeTextMinSize, resizeTextMaxSize] that fits the rect.
  /// When wrapping, a size at which every line breaks between words wins over a larger
  /// one that has to cut a word; below the minimum nothing shrinks further.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// Best fit from fontSize down to `minSize`: the text keeps its size while it fits and
  /// shrinks only when it would run out of its rect. Call after setting fontSize.
  void ShrinkToFit(int minSize);

  /// The size used last frame (differs from fontSize with best fit).
  int cachedFontSize() const { return usedSize_; }
  /// Whether the text as last drawn was larger than its rect (even at the minimum size of
  /// best fit, or without best fit): it runs over whatever is next to it.
  bool overflowing() const { return overflowing_; }
  /// Size of the set text in canvas units at fontSize (wrapping at the rect's width).
  float preferredWidth() const override;
  float preferredHeight() const override;

  void PopulateMesh(UiMeshBuilder& builder) override;

 private:
  TextStyle StyleFor(int size, float pixelsPerUnit, float wrapUnits) const;
  int FitSize(float pixelsPerUnit, const Rect& r) const;
  float PixelsPerUnit(float scale) const;

  // The last layout: best fit and the overflow check measure only when something changed.
  struct Layout {
    float width = -1.0f, height = -1.0f, ppu = 0.0f;
    int fontSize = 0, minSize = 0, maxSize = 0;
    bool bestFit = false, wrap = false, bold = false;
    float lineSpacing = 0.0f;
    bool operator==(const Layout&) const = default;
  };
  Layout layout_;
  std::string laidOutText_;
  int usedSize_ = 0;
  bool overflowing_ = false;
};

/// Draws its object's Text a second time behind it, offset: a drop shadow
/// that keeps type readable over busy backgrounds.
class Shadow final : public Component {
 public:
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{2.0f, -2.0f};  ///< canvas units, y up
};

}  // namespace engine
