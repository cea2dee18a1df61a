/*
 * Lays out UTF-8 text and rasterises it into white bitmaps whose alpha holds the glyphs, packed
 * into shared atlas pages. Render looks up its string-and-style key first; on a miss it decodes
 * the text, lets Break choose the lines, draws each line as runs of one font, and hands the bitmap
 * to Place, which finds room on a page or reports that it is too big. Measure shares Break and
 * LineHeight but draws nothing, so both agree on the line count. Opened fonts and glyph advances
 * are cached apart from the finished text and outlive it.
 */
#include "engine/ui/font_library.h"

#include "engine/core/log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

constexpr const char* kLatinRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kLatinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kFaces = 2;

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Closing punctuation, and the marks Chinese text never starts a line with: a break
// before them would leave "！" or "，" alone at the start of the next line.
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kSet =
      U"!%),.:;?]}\u00A2\u00B0\u00B7\u2019\u201D\u2026\u2030\u2103\u3001\u3002\u3009\u300B\u300D\u300F\u3011"
      U"\u3015\u3017\u30FC\uFF01\uFF05\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E";
  return kSet.find(c) != std::u32string_view::npos;
}

// Opening brackets and quotes stay with what follows them.
bool NoLineEnd(char32_t c) {
  static constexpr std::u32string_view kSet =
      U"([{\u00A3\u00A5\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\uFF08\uFF3B\uFF5B";
  return kSet.find(c) != std::u32string_view::npos;
}

// Lines break after a space and on either side of a CJK character, never before closing
// punctuation nor after an opening bracket.
bool MayBreakBetween(char32_t before, char32_t after) {
  // The punctuation rules come first and win over a space: in "a )" there is no break before the
  // bracket.
  if (NoLineStart(after) || NoLineEnd(before)) return false;
  if (before == U' ') return after != U' ';
  return (IsCjk(before) || IsCjk(after)) && after != U' ';
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the sequence length; 0 marks a byte that cannot start
    // one. A sequence running past the end of the string is rejected the same way, so the loop
    // below never reads beyond it.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      // Skipping a single byte lets decoding pick up at the next good character. A string ending
      // in the cut sequence E6 91 gives two U+FFFD.
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cb >> 6) != 2) {
        ok = false;
        break;
      }
      c = (c << 6) | (cb & 0x3F);
    }
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(len);
  }
  return out;
}

FontLibrary& FontLibrary::Get() {
  static FontLibrary library;
  return library;
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed before TTF_Quit. Null entries are failed opens that Font remembered.
  for (auto& [key, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
  fonts_.clear();
  if (initialised_) TTF_Quit();
}

// Starts SDL_ttf on the first call and opens the Latin font as a probe. A failure sets failed_ for
// good, so later calls return false without trying or logging again. The probe uses Font rather
// than FontFor, which would call back into this method.
bool FontLibrary::available() {
  if (!initialised_ && !failed_) {
    if (TTF_Init() != 0) {
      failed_ = true;
      Log::Errorf("ui: SDL_ttf did not start: {}", TTF_GetError());
      return false;
    }
    initialised_ = true;
    if (!Font(0, 16, false)) {
      failed_ = true;
      Log::Errorf("ui: no font: cannot open {} (install fonts-dejavu-core)", kLatinRegular);
    }
  }
  return initialised_ && !failed_;
}

TTF_Font* FontLibrary::Font(int face, int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  // Face takes the low 8 bits, size starts at bit 8 and bold is bit 40; the clamp keeps size clear
  // of the bold bit.
  const std::uint64_t key = static_cast<std::uint64_t>(face) | (static_cast<std::uint64_t>(pixelSize) << 8) |
                            (static_cast<std::uint64_t>(bold) << 40);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (face == 0) {
    f = TTF_OpenFont(bold ? kLatinBold : kLatinRegular, pixelSize);
    if (!f && bold) {
      f = TTF_OpenFont(kLatinRegular, pixelSize);
      if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
  } else {
    f = TTF_OpenFontIndex(kCjk, pixelSize, 0);
    if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (!f && pixelSize == 16) Log::Warningf("ui: no CJK font at {}: Chinese text will not show", kCjk);
  }
  // Layout sums glyph advances; without kerning the rendered runs match that sum exactly.
  if (f) TTF_SetFontKerning(f, 0);
  // A failed open is stored as null too, so a missing file is not looked for again for each
  // character.
  fonts_[key] = f;
  return f;
}

int FontLibrary::FontFor(char32_t c, int pixelSize) {
  if (!available()) return -1;
  for (int face = 0; face < kFaces; ++face) {
    TTF_Font* f = Font(face, pixelSize, false);
    if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c))) return face;
  }
  return -1;
}

float FontLibrary::Advance(char32_t c, int pixelSize, bool bold) {
  const std::uint64_t key = static_cast<std::uint64_t>(c) | (static_cast<std::uint64_t>(pixelSize) << 21) |
                            (static_cast<std::uint64_t>(bold) << 40);
  auto it = advances_.find(key);
  if (it != advances_.end()) return it->second;
  int face = FontFor(c, pixelSize);
  // Render makes the same switch from -1 to face 0, so the width summed here belongs to the font
  // that is drawn.
  if (face < 0) face = 0;
  float adv = 0.0f;
  if (TTF_Font* f = Font(face, pixelSize, bold)) {
    int minx, maxx, miny, maxy, a = 0;
    if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &a) == 0) adv = static_cast<float>(a);
  }
  advances_[key] = adv;
  return adv;
}

// Takes the larger line skip of the two faces, so a line's height does not depend on which
// characters it holds.
float FontLibrary::LineHeight(int pixelSize, bool bold) {
  int skip = 0;
  for (int face = 0; face < kFaces; ++face) {
    if (TTF_Font* f = Font(face, pixelSize, bold)) skip = std::max(skip, TTF_FontLineSkip(f));
  }
  return static_cast<float>(skip > 0 ? skip : pixelSize);
}

std::vector<FontLibrary::Line> FontLibrary::Break(const std::vector<char32_t>& text, const TextStyle& style,
                                                  bool* splitWord) {
  std::vector<Line> lines(1);
  // Index in the current line where it may break, and whether a word had to be cut.
  long breakAt = -1;
  bool split = false;
  auto finish = [&](Line& l) {
    while (!l.chars.empty() && l.chars.back() == U' ') {
      l.width -= Advance(U' ', style.pixelSize, style.bold);
      l.chars.pop_back();
    }
  };
  for (char32_t c : text) {
    if (c == U'\r') continue;
    Line* cur = &lines.back();
    if (c == U'\n') {
      finish(*cur);
      lines.emplace_back();
      breakAt = -1;
      continue;
    }
    // breakAt is the index of the first character that would move down. For "ab cd" it becomes 3
    // when 'c' arrives; if 'd' then overflows, "c" moves to the next line, "ab " is trimmed to
    // "ab", and 'd' joins "c".
    if (!cur->chars.empty() && MayBreakBetween(cur->chars.back(), c)) breakAt = static_cast<long>(cur->chars.size());
    const float adv = Advance(c, style.pixelSize, style.bold);
    // A wrapped line keeps at least one character, however narrow the width, so empty lines do not
    // pile up. A space does not trigger a wrap; it may hang over the edge, and finish trims it
    // when it ends the line.
    if (style.wrapWidth > 0.0f && !cur->chars.empty() && cur->width + adv > style.wrapWidth && c != U' ') {
      Line next;
      if (breakAt < 0) split = true;
      // When breakAt equals the line length nothing moves: the new line starts empty and takes c.
      if (breakAt >= 0 && static_cast<size_t>(breakAt) < cur->chars.size()) {
        next.chars.assign(cur->chars.begin() + breakAt, cur->chars.end());
        cur->chars.resize(static_cast<size_t>(breakAt));
        cur->width = 0.0f;
        for (char32_t k : cur->chars) cur->width += Advance(k, style.pixelSize, style.bold);
        for (char32_t k : next.chars) next.width += Advance(k, style.pixelSize, style.bold);
      }
      // The push may reallocate lines and leave cur dangling, so the old line is finished first
      // and cur is fetched again.
      finish(*cur);
      lines.push_back(std::move(next));
      cur = &lines.back();
      breakAt = -1;
    }
    if (cur->chars.empty() && c == U' ' && lines.size() > 1) continue;  // no leading space on a wrapped line
    cur->chars.push_back(c);
    cur->width += adv;
  }
  finish(lines.back());
  if (splitWord) *splitWord = split;
  return lines;
}

FontLibrary::Extent FontLibrary::Measure(std::string_view utf8, const TextStyle& style) {
  Extent e;
  if (utf8.empty() || !available()) return e;
  const auto lines = Break(DecodeUtf8(utf8), style, &e.splitWord);
  for (const Line& l : lines) e.width = std::max(e.width, l.width);
  e.lineCount = static_cast<int>(lines.size());
  // Spacing scales the steps between lines but not the last line: height 20, spacing 1.5 and three
  // lines give 20 * 1.5 * 2 + 20 = 80.
  e.height = LineHeight(style.pixelSize, style.bold) * style.lineSpacing * static_cast<float>(lines.size() - 1) +
             LineHeight(style.pixelSize, style.bold);
  return e;
}

RenderedText FontLibrary::Render(std::string_view utf8, const TextStyle& style) {
  RenderedText out;
  if (utf8.empty() || !available()) return out;
  // Holds every TextStyle field, since each can change the picture; a new field must be added here
  // or different styles would share a result.
  const std::string key = fmt::format("{}|{}|{}|{:.1f}|{:.3f}|{:.2f}", utf8, style.pixelSize, style.bold,
                                      style.wrapWidth, style.lineSpacing, style.horizontalAlign);
  if (auto it = cache_.find(key); it != cache_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->result;
  }
  const auto lines = Break(DecodeUtf8(utf8), style);
  float blockW = 0.0f;
  for (const Line& l : lines) blockW = std::max(blockW, l.width);
  const float lineH = LineHeight(style.pixelSize, style.bold);
  const float step = lineH * style.lineSpacing;
  // The largest ascent sets a common baseline: with ascents 30 and 28, runs in the second font are
  // drawn 2 pixels lower.
  int ascent = 0;
  for (int face = 0; face < kFaces; ++face) {
    if (TTF_Font* f = Font(face, style.pixelSize, style.bold)) ascent = std::max(ascent, TTF_FontAscent(f));
  }
  // A pixel of padding each side keeps antialiased edges off the texture border.
  const int pad = 2;
  const int w = static_cast<int>(std::ceil(blockW)) + pad * 2;
  const int h = static_cast<int>(std::ceil(step * static_cast<float>(lines.size() - 1) + lineH)) + pad * 2;
  Bitmap bmp(w, h);
  for (size_t i = 0; i < bmp.rgba.size(); i += 4) bmp.rgba[i] = bmp.rgba[i + 1] = bmp.rgba[i + 2] = 255;
  const SDL_Color white{255, 255, 255, 255};
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = static_cast<float>(pad) + (blockW - line.width) * std::clamp(style.horizontalAlign, 0.0f, 1.0f);
    const float top = static_cast<float>(pad) + step * static_cast<float>(li);
    size_t i = 0;
    while (i < line.chars.size()) {
      int face = FontFor(line.chars[i], style.pixelSize);
      if (face < 0) face = 0;
      std::string run;
      float runWidth = 0.0f;
      size_t j = i;
      // Collects neighbours of one face into a single SDL_ttf call. The character at i matches its
      // own face, so j moves past i and the outer loop ends.
      for (; j < line.chars.size(); ++j) {
        int f = FontFor(line.chars[j], style.pixelSize);
        if (f < 0) f = 0;
        if (f != face) break;
        AppendUtf8(run, line.chars[j]);
        runWidth += Advance(line.chars[j], style.pixelSize, style.bold);
      }
      TTF_Font* font = Font(face, style.pixelSize, style.bold);
      if (font && !run.empty()) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.c_str(), white);
        if (s) {
          // In ARGB8888 alpha is the top byte of each 32-bit pixel. The result may be s itself,
          // hence the check before it is freed below.
          SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                  ? s
                                  : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
          if (argb) {
            const int ox = static_cast<int>(std::lround(x));
            const int oy = static_cast<int>(std::lround(top)) + (ascent - TTF_FontAscent(font));
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
              const int dy = oy + y;
              if (dy < 0 || dy >= h) continue;
              const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                 static_cast<ptrdiff_t>(y) * argb->pitch);
              for (int px = 0; px < argb->w; ++px) {
                const int dx = ox + px;
                if (dx < 0 || dx >= w) continue;
                const auto a = static_cast<std::uint8_t>(row[px] >> 24);
                std::uint8_t* d = bmp.Pixel(dx, dy);
                // Taking the maximum keeps earlier ink where the boxes of neighbouring runs
                // overlap.
                d[3] = std::max(d[3], a);
              }
            }
            SDL_UnlockSurface(argb);
            if (argb != s) SDL_FreeSurface(argb);
          }
          SDL_FreeSurface(s);
        }
      }
      x += runWidth;
      i = j;
    }
  }
  // Place must run before the new entry is stored, because it may clear lru_ and cache_. When it
  // returns false, out still has its default UVs, which span the whole texture made here.
  if (!Place(bmp, out)) {
    out.texture = Texture::Create(std::move(bmp));
    out.texture->name = "text";
  }
  out.width = w;
  out.height = h;
  out.lineCount = static_cast<int>(lines.size());
  lru_.push_front({key, out});
  cache_[key] = lru_.begin();
  // The floor of 1 keeps the entry just added. The map entry goes first because its key is read
  // from the list node.
  while (lru_.size() > std::max<size_t>(cacheCapacity, 1)) {
    cache_.erase(lru_.back().key);
    lru_.pop_back();
  }
  return out;
}

// Packs blocks left to right in shelves on the newest page; a shelf is as tall as its tallest
// block, gap included.
bool FontLibrary::Place(const Bitmap& block, RenderedText& out) {
  const int w = block.width + 1, h = block.height + 1;  // a clear pixel between neighbours
  if (w > kPageSize || h > kPageSize) return false;
  auto fits = [&](Page& p) {
    // At shelfX 2000, a block needing 61 pixels would end at 2061, past 2048, so the page moves on
    // to a new shelf below.
    if (p.shelfX + w > kPageSize) {
      p.shelfY += p.shelfHeight;
      p.shelfX = 0;
      p.shelfHeight = 0;
    }
    return p.shelfY + h <= kPageSize;
  };
  if (pages_.empty() || !fits(pages_.back())) {
    if (pages_.size() >= kMaxPages) {
      // Full: start again. Labels still showing old blocks keep their pages alive and
      // are set again into the fresh atlas on their next draw.
      lru_.clear();
      cache_.clear();
      pages_.clear();
    }
    Bitmap blank(kPageSize, kPageSize);
    for (size_t i = 0; i < blank.rgba.size(); i += 4) blank.rgba[i] = blank.rgba[i + 1] = blank.rgba[i + 2] = 255;
    Page page;
    page.texture = Texture::Create(std::move(blank));
    page.texture->name = "text atlas";
    pages_.push_back(std::move(page));
  }
  Page& p = pages_.back();
  p.texture->WriteRegion(p.shelfX, p.shelfY, block);
  const float s = static_cast<float>(kPageSize);
  out.texture = p.texture;
  out.uvMin = glm::vec2(static_cast<float>(p.shelfX), static_cast<float>(p.shelfY)) / s;
  out.uvMax = glm::vec2(static_cast<float>(p.shelfX + block.width), static_cast<float>(p.shelfY + block.height)) / s;
  p.shelfX += w;
  p.shelfHeight = std::max(p.shelfHeight, h);
  return true;
}

// Empties lru_ and cache_ together, since cache_ holds iterators into the list. Textures already
// handed out live on through their shared pointers.
void FontLibrary::ClearCache() {
  lru_.clear();
  cache_.clear();
  pages_.clear();
}

}  // namespace engine
