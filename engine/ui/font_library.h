#pragma once

#include "engine/render/bitmap.h"
#include "engine/render/texture.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// How a block of text is set.
struct TextStyle {
  int pixelSize = 32;       ///< font size in framebuffer pixels
  bool bold = false;
  float wrapWidth = 0.0f;   ///< pixels; 0 = no wrapping
  float lineSpacing = 1.0f;
  /// 0 left, 0.5 centre, 1 right: where each line sits inside the block.
  float horizontalAlign = 0.0f;
};

/// A set block of text: white glyphs in the alpha channel, ready to tint. Blocks share
/// atlas pages, so many labels draw with one texture.
struct RenderedText {
  std::shared_ptr<Texture> texture;  ///< null when the text is empty or no font could be opened
  glm::vec2 uvMin{0.0f};             ///< top-left of the block in the texture
  glm::vec2 uvMax{1.0f};
  int width = 0;                     ///< pixels
  int height = 0;
  int lineCount = 0;
};

/// The game's fonts through SDL_ttf: DejaVu Sans for Latin, Greek and Cyrillic, WenQuanYi
/// Micro Hei for CJK. Each character is set with the first font that has it, so mixed
/// strings like "Rampline — 摩托车" come out whole. Lines break at spaces, between CJK
/// characters and at '\n', never before closing punctuation ("，" "！" ")") nor after an
/// opening bracket. Results are cached per string and style.
class FontLibrary final {
 public:
  /// The process-wide library (SDL_ttf is process-wide too).
  static FontLibrary& Get();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// False (with an error logged once) when no font file could be opened.
  bool available();
  /// Sets `text`, or returns the cached result of an earlier identical request.
  RenderedText Render(std::string_view utf8, const TextStyle& style);
  /// Size the text would have when set, without rasterising, in pixels.
  struct Extent {
    float width = 0.0f;
    float height = 0.0f;
    int lineCount = 0;
    /// Wrapping had to cut a word (or a run without break points) to keep to the width.
    bool splitWord = false;
  };
  Extent Measure(std::string_view utf8, const TextStyle& style);
  /// Font index (0 Latin, 1 CJK) that sets `codepoint`; -1 when no font has it.
  int FontFor(char32_t codepoint, int pixelSize);

  int cachedCount() const { return static_cast<int>(cache_.size()); }
  int atlasPageCount() const { return static_cast<int>(pages_.size()); }
  /// Side of an atlas page in pixels; bigger blocks get a texture of their own.
  static constexpr int kPageSize = 2048;
  /// Pages kept before the atlas (and the cache with it) starts afresh.
  static constexpr size_t kMaxPages = 4;
  void ClearCache();
  /// Cached results kept before the least recently used is dropped.
  size_t cacheCapacity = 512;

 private:
  FontLibrary() = default;
  struct Line {
    std::vector<char32_t> chars;
    float width = 0.0f;
  };
  TTF_Font* Font(int face, int pixelSize, bool bold);
  float Advance(char32_t c, int pixelSize, bool bold);
  std::vector<Line> Break(const std::vector<char32_t>& text, const TextStyle& style, bool* splitWord = nullptr);
  float LineHeight(int pixelSize, bool bold);

  bool initialised_ = false;
  bool failed_ = false;
  std::unordered_map<std::uint64_t, TTF_Font*> fonts_;
  std::unordered_map<std::uint64_t, float> advances_;
  struct Entry {
    std::string key;
    RenderedText result;
  };
  struct Page {
    std::shared_ptr<Texture> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  bool Place(const Bitmap& block, RenderedText& out);
  std::vector<Page> pages_;
  std::list<Entry> lru_;
  std::unordered_map<std::string, std::list<Entry>::iterator> cache_;
};

/// Codepoints of a UTF-8 string; malformed bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
