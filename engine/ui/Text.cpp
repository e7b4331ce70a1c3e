/*
 * Turns UTF-8 text into textured quads, one for each glyph drawn. FontAtlas bakes the regular and
 * bold fonts into one shared bitmap at a fixed size and keeps a glyph table for each weight. A
 * Label parses its text and tags into characters, and Fits breaks them into lines and, when asked,
 * places the glyphs. Arrange picks the font size and caches the placement, and Emit scales it to
 * the node and adds the quads to the batch. If the fonts fail to load, Arrange returns no glyphs.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/ui/Batch.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine::ui {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the sequence length, and 0 marks a byte that cannot start
    // one. For D0 96 the length is 2: D0 & 1F = 10, shifted by 6 and joined with 16, gives U+0416
    // (all in hex).
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    bool bad = false;
    for (int k = 1; k < len; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) bad = true;
      c = (c << 6) | (n & 0x3F);
    }
    // Only one byte is skipped after a broken sequence, so a valid character starting right behind
    // it is still read.
    if (bad) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(len);
  }
  return out;
}

// ---- atlas ---------------------------------------------------------------------------------

namespace {
struct Range {
  int first, count;
};
// Latin, Latin-1, Cyrillic, general punctuation (dashes, quotes, ellipsis), № and the rouble.
constexpr Range kRanges[] = {{0x20, 95},  {0xA0, 96},  {0x400, 96}, {0x2010, 23},
                             {0x2116, 1}, {0x20BD, 1}, {0xFFFD, 1}};

std::string FontFolder() {
  if (const char* env = std::getenv("HORSEGAME_FONT_DIR")) return env;
  return "/usr/share/fonts/truetype/dejavu";
}
}  // namespace

FontAtlas::FontAtlas() {
  const std::string dir = FontFolder();
  ok_ = Bake(dir + "/DejaVuSans.ttf", dir + "/DejaVuSans-Bold.ttf");
  if (!ok_)
    Log::Error("[UI] Cannot load the DejaVu fonts from " + dir +
               " (package fonts-dejavu-core): texts stay empty");
}

bool FontAtlas::Bake(const std::string& regular, const std::string& bold) {
  std::string files[2];
  for (int i = 0; i < 2; ++i) {
    if (!ReadFile(i == 0 ? regular : bold, files[i])) return false;
  }
  pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, pixels_.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) return false;
  stbtt_PackSetOversampling(&pc, 1, 1);
  for (int f = 0; f < 2; ++f) {
    const auto* data = reinterpret_cast<const unsigned char*>(files[f].data());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
      stbtt_PackEnd(&pc);
      return false;
    }
    if (f == 0) {
      int asc = 0, desc = 0, gap = 0;
      stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
      const float s = stbtt_ScaleForPixelHeight(&info, kBakeSize);
      ascent_ = static_cast<float>(asc) * s;
      // The descent is normally negative in font units, so subtracting it adds its depth. The
      // metrics come from the regular font alone, so mixed weights share one baseline and line
      // height.
      lineHeight_ = static_cast<float>(asc - desc + gap) * s;
    }
    for (const Range& r : kRanges) {
      std::vector<stbtt_packedchar> chars(static_cast<size_t>(r.count));
      stbtt_pack_range range{};
      range.font_size = kBakeSize;
      range.first_unicode_codepoint_in_range = r.first;
      range.num_chars = r.count;
      range.chardata_for_range = chars.data();
      if (!stbtt_PackFontRanges(&pc, data, 0, &range, 1)) {
        Log::Warning("[UI] The glyph atlas is full");
      }
      for (int k = 0; k < r.count; ++k) {
        const stbtt_packedchar& p = chars[static_cast<size_t>(k)];
        // The entries start out zeroed, so one that packing left unfilled is skipped here. A full
        // atlas therefore costs some glyphs but does not make Bake fail.
        if (p.x1 == 0 && p.xadvance == 0) continue;
        const char32_t code = static_cast<char32_t>(r.first + k);
        // Index 0 is the font's missing-glyph shape. Leaving such codes out of the table makes
        // Glyph fall back to U+FFFD; the two spaces are let through regardless.
        if (code != 0x20 && code != 0xA0 && stbtt_FindGlyphIndex(&info, r.first + k) == 0) continue;
        GlyphInfo g;
        const float inv = 1.0f / kAtlasSize;
        g.uv0 = {p.x0 * inv, p.y0 * inv};
        g.uv1 = {p.x1 * inv, p.y1 * inv};
        g.offset0 = {p.xoff, p.yoff};
        g.offset1 = {p.xoff2, p.yoff2};
        g.advance = p.xadvance;
        glyphs_[f][code] = g;
      }
    }
  }
  stbtt_PackEnd(&pc);
  return true;
}

const GlyphInfo* FontAtlas::Glyph(char32_t c, bool bold) const {
  const auto& table = glyphs_[bold ? 1 : 0];
  auto it = table.find(c);
  if (it != table.end()) return &it->second;
  // The result is null when this weight has no U+FFFD either, so callers have to check it; Fits
  // gives such a character no width and no quad.
  it = table.find(0xFFFD);
  return it == table.end() ? nullptr : &it->second;
}

// ---- labels --------------------------------------------------------------------------------

void Label::SetText(std::string text) {
  text_ = std::move(text);
}

namespace {
bool ParseHexColor(std::string_view hex, Color& out) {
  if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    char* end = nullptr;
    const std::string part(hex.substr(i * 2, 2));
    v[i] = static_cast<unsigned>(std::strtoul(part.c_str(), &end, 16));
    // Both digits must have been consumed. `out` is written only once all pairs have passed, so a
    // failed parse leaves it alone; six digits keep the alpha of 255.
    if (end != part.c_str() + 2) return false;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}
}  // namespace

std::vector<Label::Char> Label::Parse() const {
  std::vector<Char> out;
  const std::u32string s = DecodeUtf8(text_);
  bool b = bold;
  std::vector<Color> colors;
  for (size_t i = 0; i < s.size(); ++i) {
    if (rich_ && s[i] == U'<') {
      const size_t close = s.find(U'>', i);
      // Without a closing bracket, or with an unknown tag or a bad colour, the text is kept as it
      // stands and the '<' is drawn like any other character.
      if (close != std::u32string::npos) {
        std::string tag;
        for (size_t k = i + 1; k < close; ++k)
          tag.push_back(s[k] < 0x80 ? static_cast<char>(s[k]) : '?');
        bool known = true;
        Color c;
        if (tag == "b")
          b = true;
        else if (tag == "/b")
          b = bold;
        else if (tag.rfind("color=", 0) == 0 && ParseHexColor(tag.substr(6), c))
          colors.push_back(c);
        else if (tag == "/color") {
          // Colours nest as a stack: in "<color=#ff0000>a<color=#00ff00>b</color>c" the c is red
          // again. A surplus closing tag is swallowed without effect.
          if (!colors.empty()) colors.pop_back();
        } else
          known = false;
        if (known) {
          i = close;
          continue;
        }
      }
    }
    // White is only a filler when no colour tag is open; the third field tells Emit to use the
    // label's own colour instead.
    out.push_back({s[i], b, !colors.empty(), colors.empty() ? Color::White() : colors.back()});
  }
  return out;
}

// Breaks the characters into lines at this size and tells whether they fit the box, with half a
// unit of tolerance. With `out` null it only measures, as the size search needs; otherwise it also
// places every line, even when the text does not fit. lines_ is rewritten on both paths, so the
// last call decides its value.
bool Label::Fits(const FontAtlas& f, const std::vector<Char>& chars, float size, glm::vec2 box,
                 std::vector<PlacedGlyph>* out) const {
  const float k = size / FontAtlas::kBakeSize;
  const float lineH = f.lineHeight() * k * lineSpacing;
  struct Line {
    size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  auto advance = [&](const Char& ch) {
    const GlyphInfo* g = f.Glyph(ch.c, ch.bold);
    return g ? g->advance * k : 0.0f;
  };
  size_t lineStart = 0, lastSpace = SIZE_MAX;
  float width = 0, widthAtSpace = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i].c;
    if (c == U'\n') {
      lines.push_back({lineStart, i, width});
      lineStart = i + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    const float a = advance(chars[i]);
    if (c == U' ') {
      lastSpace = i;
      widthAtSpace = width;
    }
    // Spaces never start a new line, and i > lineStart keeps at least one character on each
    // wrapped line. With letters 10 wide, spaces 5 and a box of 50, "aaa bbb" breaks at the second
    // b (45 + 10 > 50): the first line ends before the space at 30, and the next restarts with the
    // first b, at 10. A word with no space before it on the line is cut right here.
    if (wrap && c != U' ' && width + a > box.x && i > lineStart) {
      if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
        lines.push_back({lineStart, lastSpace, widthAtSpace});
        lineStart = lastSpace + 1;
        width = 0;
        for (size_t j = lineStart; j < i; ++j) width += advance(chars[j]);
      } else {
        lines.push_back({lineStart, i, width});
        lineStart = i;
        width = 0;
      }
      lastSpace = SIZE_MAX;
    }
    width += a;
  }
  lines.push_back({lineStart, chars.size(), width});
  // Trailing spaces take no room at a line's end.
  for (Line& l : lines)
    while (l.end > l.begin && chars[l.end - 1].c == U' ') {
      // The end moves back first, so that chars[l.end] is the space being dropped.
      --l.end;
      l.width -= advance(chars[l.end]);
    }
  lines_ = static_cast<int>(lines.size());
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  const float height = lineH * static_cast<float>(lines.size());
  const bool fits = height <= box.y + 0.5f && widest <= box.x + 0.5f;
  if (!out) return fits;
  out->clear();
  float y0 = 0;
  // Text taller than the box gets a negative start and sticks out evenly: 60 in a box of 40 starts
  // at -10.
  if (vertical == VerticalAlign::Middle) y0 = (box.y - height) * 0.5f;
  if (vertical == VerticalAlign::Bottom) y0 = box.y - height;
  // The line box holds the ascent above the baseline; centre the glyphs' cap height a little.
  const float baseline0 = y0 + (lineH - f.lineHeight() * k) * 0.5f + f.ascent() * k;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float x = 0;
    if (horizontal == HorizontalAlign::Center) x = (box.x - l.width) * 0.5f;
    if (horizontal == HorizontalAlign::Right) x = box.x - l.width;
    const float base = baseline0 + lineH * static_cast<float>(li);
    for (size_t i = l.begin; i < l.end; ++i) {
      const Char& ch = chars[i];
      const GlyphInfo* g = f.Glyph(ch.c, ch.bold);
      if (!g) continue;
      if (ch.c != U' ') {
        PlacedGlyph p;
        // Only the left edge is rounded to a whole unit. `x` itself keeps its fraction, so
        // rounding errors do not add up along the line.
        p.min = {std::round(x + g->offset0.x * k), base + g->offset0.y * k};
        p.max = {p.min.x + (g->offset1.x - g->offset0.x) * k, base + g->offset1.y * k};
        p.uv0 = g->uv0;
        p.uv1 = g->uv1;
        p.color = ch.color;
        p.ownColor = ch.ownColor;
        out->push_back(p);
      }
      x += g->advance * k;
    }
  }
  return fits;
}

const std::vector<PlacedGlyph>& Label::Arrange(const FontAtlas& fonts, glm::vec2 size) {
  // The size limits count as -1 while bestFit is off, so changing them then does not force a new
  // layout. Wrap and bold add 1 and 2, which gives each combination its own value.
  const float params[6] = {fontSize,
                           bestFit ? minSize : -1,
                           bestFit ? maxSize : -1,
                           static_cast<float>(horizontal) + 4 * static_cast<float>(vertical),
                           (wrap ? 1.0f : 0.0f) + (bold ? 2.0f : 0.0f),
                           lineSpacing};
  if (cachedText_ == text_ && cachedSize_ == size && std::equal(params, params + 6, cachedParams_))
    return placed_;
  cachedText_ = text_;
  cachedSize_ = size;
  std::copy(params, params + 6, cachedParams_);
  placed_.clear();
  if (!fonts.ok()) return placed_;
  const std::vector<Char> chars = Parse();
  float chosen = fontSize;
  if (bestFit) {
    // The largest whole size that fits; the minimum when none does.
    int lo = static_cast<int>(std::ceil(std::min(minSize, maxSize)));
    int hi = static_cast<int>(std::floor(std::max(minSize, maxSize)));
    int best = lo;
    // Binary search over whole sizes, relying on smaller text fitting wherever larger text does.
    // From 24 to 55 with 41 as the largest that fits, it tries 39 (fits), 47, 43, 41 (fits) and
    // 42, then stops with best = 41.
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (Fits(fonts, chars, static_cast<float>(mid), size, nullptr)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    chosen = static_cast<float>(best);
  }
  resolved_ = chosen;
  // The search only measured, so the chosen size is laid out once more to fill placed_. If no size
  // fitted, the smallest is placed anyway and may overflow.
  Fits(fonts, chars, chosen, size, &placed_);
  return placed_;
}

void Label::Emit(Batch& batch, const Node& node, float) {
  auto* sys = UiSystem::Find(engine());
  if (!sys || text_.empty()) return;
  // Layout works in unscaled units and the scale is applied to each quad below, so a change of
  // node.scale alone keeps the cached placement when a Rect is present.
  const glm::vec2 size = node.rect ? node.rect->localSize : (node.max - node.min) / node.scale;
  const auto& glyphs = Arrange(sys->fonts(), size);
  const Color base = Final(node.alpha);
  auto emit = [&](glm::vec2 offset, const Color* override) {
    for (const PlacedGlyph& g : glyphs) {
      QuadParams q;
      q.min = q.shapeMin = node.min + (g.min + offset) * node.scale;
      q.max = q.shapeMax = node.min + (g.max + offset) * node.scale;
      q.uv0 = g.uv0;
      q.uv1 = g.uv1;
      // A tagged colour keeps its own red, green and blue but is multiplied by the label's alpha,
      // so it fades along with the rest.
      Color c = override ? *override
                         : (g.ownColor ? Color{g.color.r, g.color.g, g.color.b, g.color.a * base.a}
                                       : base);
      q.top = q.bottom = c;
      q.mode = QuadMode::Glyph;
      q.texture = {TextureRef::Atlas, nullptr, nullptr};
      batch.Add(q);
    }
  };
  if (shadow) {
    Color s = shadowColor;
    s.a *= base.a;
    // The shadow is added before the text so that the glyphs go over it, in one colour whatever
    // the tags say. Its drop needs resolved_ from Arrange: size 56 gives 3.36, while size 24 would
    // give 1.44 and is raised to 2.
    emit({0, std::max(2.0f, resolved_ * 0.06f)}, &s);
  }
  emit({0, 0}, nullptr);
}

}  // namespace engine::ui
