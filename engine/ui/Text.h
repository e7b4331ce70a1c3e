#pragma once
// Text labels: UTF-8 (Latin and Cyrillic) in DejaVu Sans, baked once into a glyph atlas with
// stb_truetype. Alignment, word wrapping and best fit (the largest size between a minimum and
// a maximum that fits the rectangle). Text is the plain label; RichText also reads the tags
// <b>, </b>, <color=#RRGGBB[AA]> and </color>.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "engine/ui/Widgets.h"

namespace engine::ui {

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

struct GlyphInfo {
  glm::vec2 uv0{0}, uv1{0};          // in the atlas
  glm::vec2 offset0{0}, offset1{0};  // box around the pen position, at the bake size, y down
  float advance = 0;
};

class FontAtlas {
 public:
  static constexpr int kAtlasSize = 2048;
  static constexpr float kBakeSize = 56;  // pixels of the baked glyphs
  // Loads DejaVu Sans and Sans Bold from $HORSEGAME_FONT_DIR or the system font folder; on
  // failure logs an error once and measures every text as empty.
  FontAtlas();
  bool ok() const { return ok_; }
  // Null for a code point the font lacks.
  const GlyphInfo* Glyph(char32_t c, bool bold) const;
  float ascent() const { return ascent_; }  // at the bake size
  float lineHeight() const { return lineHeight_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // one channel

 private:
  bool Bake(const std::string& regular, const std::string& bold);
  bool ok_ = false;
  float ascent_ = 0, lineHeight_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::unordered_map<char32_t, GlyphInfo> glyphs_[2];
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct PlacedGlyph {
  glm::vec2 min, max;  // local units from the rectangle's top left
  glm::vec2 uv0, uv1;
  Color color;
  bool ownColor;
};

class Label : public Graphic {
 public:
  Label() { raycastTarget = false; }
  float fontSize = 48;  // canvas units
  bool bold = false;
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool wrap = true;
  bool bestFit = false;
  float minSize = 18, maxSize = 72;
  float lineSpacing = 1;
  bool shadow = false;  // a dark copy below: reads on bright backgrounds
  Color shadowColor{0, 0, 0, 0.35f};

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // The size used by the last layout (best fit picks it).
  float resolvedSize() const { return resolved_; }
  int lineCount() const { return lines_; }
  // Lays the text out in `size` local units (done by Emit; tests call it directly).
  const std::vector<PlacedGlyph>& Arrange(const FontAtlas& fonts, glm::vec2 size);
  void Emit(Batch& batch, const Node& node, float pixel) override;

 protected:
  explicit Label(bool rich) : rich_(rich) { raycastTarget = false; }

 private:
  struct Char {
    char32_t c;
    bool bold;
    bool ownColor;
    Color color;
  };
  std::vector<Char> Parse() const;
  bool Fits(const FontAtlas& f, const std::vector<Char>& chars, float size, glm::vec2 box,
            std::vector<PlacedGlyph>* out) const;
  bool rich_ = false;
  std::string text_;
  // Cache of the last arrangement.
  std::string cachedText_;
  glm::vec2 cachedSize_{-1};
  float cachedParams_[6] = {};
  std::vector<PlacedGlyph> placed_;
  float resolved_ = 0;
  mutable int lines_ = 0;
};

class Text final : public Label {
 public:
  Text() : Label(false) {}
};

class RichText final : public Label {
 public:
  RichText() : Label(true) {}
};

}  // namespace engine::ui
