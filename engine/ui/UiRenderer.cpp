/*
 * Puts the interface on screen with one shader program, one vertex layout and a few textures. The
 * constructor builds them all and then subscribes Draw to the renderer's overlay hook; if the
 * shader fails it returns early, so program_ stays 0 and nothing is subscribed. On each call Draw
 * frees stale sprite textures, sets blending state, then builds, uploads and draws one canvas at a
 * time through the shared batch_. Each command picks the texture for its index range, with the
 * atlas and sprite textures created on first use. Construction, drawing and destruction all issue
 * GL calls, so they need the GL context current.
 */
#include "engine/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// Positions arrive in canvas units with y down and leave in clip space with y up: on a 1920 by
// 1080 canvas, (1920, 0) becomes (1, 1). The locations here must match the attr calls in the
// constructor.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aOutline;
layout(location = 6) in vec4 aShape;
layout(location = 7) in float aFill;
uniform vec2 uCanvas;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vColor;
out vec4 vOutline;
out vec4 vShape;
out float vFill;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vHalf = aHalf;
  vColor = aColor;
  vOutline = aOutline;
  vShape = aShape;
  vFill = aFill;
  gl_Position = vec4(aPos.x / uCanvas.x * 2.0 - 1.0, 1.0 - aPos.y / uCanvas.y * 2.0, 0.0, 1.0);
}
)";

// vShape holds corner radius, outline width, edge softness and mode. Mode 1 is an ellipse, 2 a
// glyph whose red channel scales alpha, above 2.5 a textured box, anything else a plain box; the
// tests use half steps because the mode arrives as an interpolated float. d is the distance to the
// edge, negative inside, so with softness 1 coverage is 1 at d = -0.5, 0.5 on the edge and 0 at d
// = 0.5. The radial angle runs clockwise as a share of a turn: 0 at the top, 0.25 at the right.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vColor;
in vec4 vOutline;
in vec4 vShape;
in float vFill;
uniform sampler2D uTex;
out vec4 fragColor;
float box(vec2 p, vec2 b, float r) {
  r = min(r, min(b.x, b.y));
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  float mode = vShape.w;
  if (mode > 1.5 && mode < 2.5) {
    float a = texture(uTex, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * a);
    return;
  }
  float d;
  if (mode > 0.5 && mode < 1.5) {
    float m = min(vHalf.x, vHalf.y);
    d = (length(vLocal / max(vHalf, vec2(0.001))) - 1.0) * m;
  } else {
    d = box(vLocal, vHalf, vShape.x);
  }
  float soft = max(vShape.z, 0.0001);
  float coverage = clamp(0.5 - d / soft, 0.0, 1.0);
  vec4 fill = vColor;
  if (mode > 2.5) fill *= texture(uTex, vUv);
  if (vShape.y > 0.0) {
    float inner = clamp(0.5 - (d + vShape.y) / soft, 0.0, 1.0);
    fill = mix(vOutline, fill, inner);
  }
  if (vFill < 1.0) {
    float ang = atan(vLocal.x, -vLocal.y) / 6.2831853;
    if (ang < 0.0) ang += 1.0;
    if (ang > vFill) discard;
  }
  fragColor = vec4(fill.rgb, fill.a * coverage);
}
)";

// Returns 0 after logging and deleting a stage that failed, so callers need only test the handle.
GLuint CompileStage(GLenum type, const std::string& src) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("[UI] Shader does not build: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

UiRenderer::UiRenderer(UiSystem& system, render::Renderer& renderer)
    : system_(system), renderer_(renderer) {
  const bool desktop = epoxy_is_desktop_gl();
  // The version directive has to precede all other shader code, so it is prepended here. ES
  // fragment shaders have no default float precision, hence the extra line.
  const std::string head =
      desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
  GLuint v = CompileStage(GL_VERTEX_SHADER, head + kVertex);
  GLuint f = v ? CompileStage(GL_FRAGMENT_SHADER, head + kFragment) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, f);
  glLinkProgram(program_);
  // The stages are still attached, so GL only marks them now and frees them along with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    Log::Error("[UI] Shader does not link");
    glDeleteProgram(program_);
    program_ = 0;
    return;
  }
  uCanvas_ = glGetUniformLocation(program_, "uCanvas");
  uTex_ = glGetUniformLocation(program_, "uTex");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this element buffer binding, and each attribute pointer captures the
  // array buffer bound at that moment, so both binds must come before the attr calls.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto attr = [&](GLuint i, GLint n, GLenum type, bool norm, size_t offset) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, n, type, norm ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<void*>(offset));
  };
  attr(0, 2, GL_FLOAT, false, offsetof(UiVertex, position));
  attr(1, 2, GL_FLOAT, false, offsetof(UiVertex, uv));
  attr(2, 2, GL_FLOAT, false, offsetof(UiVertex, local));
  attr(3, 2, GL_FLOAT, false, offsetof(UiVertex, half));
  // Colours are packed as four bytes; normalizing turns 255 into 1.0 in the shader.
  attr(4, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, color));
  attr(5, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, outline));
  attr(6, 4, GL_FLOAT, false, offsetof(UiVertex, shape));
  attr(7, 1, GL_FLOAT, false, offsetof(UiVertex, radialFill));
  glBindVertexArray(0);
  // A white texel for shapes, so every draw samples something valid.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The texture has no mipmaps, and the default minifying filter would leave it incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Subscribing comes last so that Draw only ever sees finished GL objects. The callback holds
  // this, so the object has to stay at its address.
  subscription_ =
      ScopedSubscription(renderer_.overlays, [this](const render::Viewport& view) { Draw(view); });
}

UiRenderer::~UiRenderer() {
  for (auto& [id, s] : sprites_) glDeleteTextures(1, &s.texture);
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (white_) glDeleteTextures(1, &white_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

// The weak owner does not keep a texture alive; once it expires, the GPU copy and its map entry go
// together.
void UiRenderer::DropGoneTextures() {
  std::erase_if(sprites_, [](auto& kv) {
    if (!kv.second.owner.expired()) return false;
    glDeleteTextures(1, &kv.second.texture);
    return true;
  });
}

// Leaves the returned texture bound. The sprite must have a texture, since it is dereferenced
// straight away.
unsigned UiRenderer::SpriteTexture(const Sprite& sprite) {
  const render::Texture2D& texture = *sprite.texture();
  // A first lookup inserts an empty slot, and its zero handle is what marks it as new.
  auto& slot = sprites_[texture.id()];
  if (!slot.texture) {
    glGenTextures(1, &slot.texture);
    slot.owner = sprite.texture();
  }
  glBindTexture(GL_TEXTURE_2D, slot.texture);
  if (slot.version != texture.version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Storage is specified anew on each version change, so the picture may also change size.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.image().pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops linear filtering from blending in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    slot.version = texture.version();
  }
  return slot.texture;
}

void UiRenderer::Draw(const render::Viewport&) {
  if (!program_) return;
  // A handful of entries: walking them every frame frees a dropped photo at once.
  DropGoneTextures();
  auto canvases = system_.SortedCanvases();
  if (canvases.empty()) return;
  // With no depth test, order alone decides what covers what: later canvases and later commands
  // land on top.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5 gives 0.5 +
  // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  for (Canvas* canvas : canvases) {
    // Every canvas reuses batch_ and the same two buffers, so its draws are issued before the next
    // one is built.
    BuildBatch(*canvas, batch_);
    if (batch_.indices().empty()) continue;
    glUniform2f(uCanvas_, batch_.canvasSize.x, batch_.canvasSize.y);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Specifying the whole store again lets draws already queued keep the old data.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch_.vertices().size() * sizeof(UiVertex)),
                 batch_.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch_.indices().size() * sizeof(std::uint32_t)),
                 batch_.indices().data(), GL_STREAM_DRAW);
    for (const DrawCommand& cmd : batch_.commands()) {
      GLuint tex = white_;
      switch (cmd.texture.kind) {
        case TextureRef::Atlas:
          // The atlas is uploaded once, at the first text command, and never refreshed, so glyphs
          // have to be baked by then.
          if (!atlas_) {
            const FontAtlas& f = system_.fonts();
            glGenTextures(1, &atlas_);
            glBindTexture(GL_TEXTURE_2D, atlas_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // One channel is enough because the shader reads only red, as glyph coverage.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0,
                         GL_RED, GL_UNSIGNED_BYTE,
                         f.pixels().empty() ? nullptr : f.pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
          }
          tex = atlas_;
          break;
        case TextureRef::SpriteImage:
          tex = SpriteTexture(*cmd.texture.sprite);
          break;
        case TextureRef::Target:
          tex = renderer_.TextureOf(*cmd.texture.target);
          break;
        case TextureRef::None:
          break;
      }
      // A zero handle, such as a target without a texture, falls back to the white texel.
      glBindTexture(GL_TEXTURE_2D, tex ? tex : white_);
      // The last argument is a byte offset into the bound index buffer: firstIndex 6 with 4-byte
      // indices gives 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * 4));
    }
  }
  glBindVertexArray(0);
  // Depth writes must come back on, because clearing the depth buffer obeys this mask too.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine::ui
