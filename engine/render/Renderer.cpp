/*
 * Draws the contents of a RenderWorld with OpenGL, either desktop 3.3 or ES 3.0. A frame clears
 * the window, draws the off-screen cameras and then the screen ones, and lays screen images and
 * overlays on top. For a camera, an optional shadow map comes first, then sky, opaque batches,
 * particles and transparent batches, with instance data packed by a DrawList. Meshes and render
 * targets get GPU copies on first use, cached by id and swept once their owners are gone. The
 * passes share global GL state, so each one has to set or restore what the next relies on.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Shaders.h"

namespace engine::render {
namespace {

constexpr GLuint kInstanceAttrib = 3;  // 3..6 model matrix, 7..9 normal matrix

// Returns 0 on failure, with the driver's log in error (cut to fit 2048 bytes) and the shader
// object already deleted. On success the caller owns the shader.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Owns one linked GL program and remembers its uniform locations. A name the program does not use
// is remembered as -1, which the glUniform calls silently ignore, so callers may set uniforms a
// shader lacks. Destroying it needs the GL context to be current.
struct Renderer::Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint Loc(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    const GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
  ~Program() {
    if (id) glDeleteProgram(id);
  }
};

// The GPU copy of one mesh. The owner is held weakly, so the cache does not keep a mesh alive;
// Sweep frees the copy after the mesh has gone. The version tells MeshFor whether the buffers are
// out of date.
struct Renderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  std::uint64_t version = 0;
  std::weak_ptr<Mesh> owner;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

// The framebuffer, colour texture and depth buffer behind one RenderTarget. The size is taken at
// creation and kept here for reading the pixels back.
struct Renderer::GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  std::weak_ptr<const RenderTarget> owner;
  ~GpuTarget() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
  }
};

// Needs a current GL context, as it compiles the shaders and makes the buffers at once. The shader
// sources carry no version line of their own: the head put before them picks the desktop or the ES
// dialect.
Renderer::Renderer(Engine& engine, bool gles) : engine_(engine), gles_(gles) {
  const std::string vsHead =
      gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const std::string fsHead =
      gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
           : "#version 330 core\n";
  auto build = [&](const char* name, const char* vs, const char* fs) -> std::unique_ptr<Program> {
    std::string error;
    GLuint v = Compile(GL_VERTEX_SHADER, vsHead + vs, error);
    // The fragment shader is tried only if the vertex shader compiled, so the error text belongs
    // to the stage that failed.
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fsHead + fs, error) : 0;
    if (!v || !f) {
      Log::Error(fmt::format("[Renderer] The {} shader does not compile: {}", name, error));
      if (v) glDeleteShader(v);
      return nullptr;
    }
    auto p = std::make_unique<Program>();
    p->id = glCreateProgram();
    glAttachShader(p->id, v);
    glAttachShader(p->id, f);
    glLinkProgram(p->id);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint linked = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &linked);
    if (!linked) {
      char log[2048] = {};
      glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
      Log::Error(fmt::format("[Renderer] The {} shader does not link: {}", name, log));
      return nullptr;
    }
    return p;
  };
  lit_ = build("lit", shaders::kMeshVertex, shaders::kLitFragment);
  unlit_ = build("unlit", shaders::kMeshVertex, shaders::kUnlitFragment);
  depth_ = build("depth", shaders::kDepthVertex, shaders::kDepthFragment);
  sky_ = build("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  particle_ = build("particle", shaders::kParticleVertex, shaders::kParticleFragment);
  image_ = build("image", shaders::kImageVertex, shaders::kImageFragment);
  // One failed program turns off drawing altogether: DrawFrame and Capture test this flag, so the
  // passes can use every program without checking for null.
  ok_ = lit_ && unlit_ && depth_ && sky_ && particle_ && image_;

  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &shadowInstanceVbo_);
  // The particle quad: four corners, then per-particle data.
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(quadVao_);
  // Bottom left, bottom right, top left, top right: the order a four-vertex triangle strip needs.
  // The quad is one unit wide and centred on zero.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  // A divisor of 1 moves the attribute on once per particle instead of once per corner, so the
  // four corners share one particle's data.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  // Byte offsets into ParticleInstance: the first vec4 (position and size) takes bytes 0 to 15,
  // the colour 16 to 31, and the shape follows at 32. The depth behind it is used for sorting on
  // the CPU and is not an attribute.
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Everything here calls GL, so the context must still be current when the renderer is destroyed.
Renderer::~Renderer() {
  meshes_.clear();
  targets_.clear();
  lit_.reset();
  unlit_.reset();
  depth_.reset();
  sky_.reset();
  particle_.reset();
  image_.reset();
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &quadVao_);
  GLuint buffers[] = {quadVbo_, particleVbo_, instanceVbo_, shadowInstanceVbo_};
  glDeleteBuffers(4, buffers);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
}

// The drawable is the whole window surface and the game view the part of it the game fills. The
// drawable size is held to at least 1 by 1; the view is stored as given.
void Renderer::SetScreen(int drawableWidth, int drawableHeight, Viewport gameView) {
  drawableW_ = std::max(1, drawableWidth);
  drawableH_ = std::max(1, drawableHeight);
  gameView_ = gameView;
}

// The time step is not used. While drawing is disabled nothing happens here, and ReadTarget draws
// its cameras on request instead.
void Renderer::Render(float) {
  if (enabled_) DrawFrame();
}

// The counters restart before the shader check, so a renderer that cannot draw reports zeros
// rather than old figures.
void Renderer::DrawFrame() {
  stats_ = {};
  if (!ok_) return;
  RenderWorld& world = RenderWorld::Of(engine_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableW_, drawableH_);
  // glClear obeys the scissor box and the depth mask, so both are reset to make the clear cover
  // the whole window. What lies outside the game view stays black.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Off-screen cameras first, so screen images show this frame's pictures.
  std::vector<Camera*> cams = world.cameras;
  // Targets come before the screen whatever their depth: an off-screen camera of depth 5 draws
  // before a screen camera of depth 0. Within each group lower depths go first, and the stable
  // sort keeps equal depths in registration order.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
    if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr))
      return a->targetTexture != nullptr;
    return a->depth < b->depth;
  });
  bool screenDrawn = false;
  for (Camera* c : cams) {
    DrawCamera(*c, world, world.renderers, true);
    screenDrawn = screenDrawn || !c->targetTexture;
  }
  if (!screenDrawn) {
    // No camera looks at the screen (a scene of services only): show the sky's colour, not
    // a black hole.
    const Color sky = world.settings.skyHorizon;
    // An off-screen camera may have left its own framebuffer bound, so the window is bound again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The viewport does not limit glClear; the scissor box keeps the sky colour inside the game
    // view.
    glEnable(GL_SCISSOR_TEST);
    glScissor(gameView_.x, gameView_.y, gameView_.width, gameView_.height);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  DrawImages(world);
  // Overlays come last so that they cover the cameras and images; the view is set again because
  // earlier passes may have changed it.
  if (overlays.HasSubscribers()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(gameView_.x, gameView_.y, gameView_.width, gameView_.height);
    overlays.Raise(gameView_);
  }
  // Looking for dead cache entries on every frame would be wasted work. At 60 frames a second, 300
  // frames is about five seconds.
  if (++frames_ % 300 == 0) Sweep();
}

// Makes the vertex array and buffers the first time a mesh is seen, and uploads its data whenever
// the version differs from the stored one. An unchanged mesh costs one lookup. It can change the
// bound vertex array and array buffer, so callers bind theirs afterwards.
Renderer::GpuMesh& Renderer::MeshFor(const MeshPtr& mesh) {
  auto& slot = meshes_[mesh->id()];
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    slot->owner = mesh;
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ebo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // The index buffer binding is stored in the vertex array, so it must be made while that vertex
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ebo);
    // Seven vec4 attributes, 3 to 9, that step once per instance. Their pointers are left unset
    // here because DrawBatches points them at a different place for each batch.
    for (GLuint a = kInstanceAttrib; a < kInstanceAttrib + 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  if (slot->version != mesh->version()) {
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(Vertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    slot->indexCount = static_cast<GLsizei>(mesh->indices().size());
    slot->version = mesh->version();
  }
  return *slot;
}

// Makes the GL objects on first use and returns the same ones after that. Creation ends with the
// window's framebuffer bound, so a caller that wants to draw to the target must bind it after this
// call.
Renderer::GpuTarget& Renderer::TargetFor(const RenderTarget& target) {
  auto& slot = targets_[target.id()];
  if (!slot) {
    slot = std::make_unique<GpuTarget>();
    // The target has to be owned by a shared_ptr; otherwise this weak pointer is empty and the
    // next Sweep drops the entry.
    slot->owner = target.weak_from_this();
    slot->width = target.width();
    slot->height = target.height();
    glGenTextures(1, &slot->color);
    glBindTexture(GL_TEXTURE_2D, slot->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, slot->width, slot->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &slot->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, slot->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, slot->width, slot->height);
    glGenFramebuffers(1, &slot->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, slot->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot->color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, slot->depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("[Renderer] A render target could not be made");
    // New texture storage has undefined contents. Clearing makes a target that is read or shown
    // before any camera drew it transparent black.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  return *slot;
}

// Erasing an entry runs its destructor, which deletes the GL objects.
void Renderer::Sweep() {
  std::erase_if(meshes_, [](const auto& kv) { return kv.second->owner.expired(); });
  std::erase_if(targets_, [](const auto& kv) { return kv.second->owner.expired(); });
}

// Fills the shadow map with depths seen from the sun and returns the matrix that takes world
// positions into it. The world must have a sun, which DrawCamera checks. It leaves the shadow
// framebuffer and viewport bound, so the caller sets its own afterwards.
void Renderer::ShadowPass(Camera& camera, RenderWorld& world, float aspect,
                          glm::mat4& lightViewProj) {
  const RenderSettings& rs = world.settings;
  DirectionalLight* sun = world.sun();
  const int size = std::max(256, rs.shadowMapSize);
  // Storage is made again only when the size changes. The 1 by 1 placeholder from DrawCamera is
  // replaced here too, since a real map is at least 256 wide.
  if (shadowSize_ != size) {
    if (!shadowTex_) glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a sampler2DShadow lookup returns the result of the depth test rather
    // than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer has no colour attachment, so GL is told neither to draw nor to read colour.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
  }
  // A sphere around the part of the view that shows shadows; the light looks at its centre.
  const float nearD = camera.nearClipPlane;
  // Shadows end at the shadow distance even if the camera sees further, which spends the map's
  // texels on the nearer part of the view.
  const float farD = std::min(camera.farClipPlane, rs.shadowDistance);
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 invView = glm::inverse(view);
  glm::vec3 corners[8];
  int n = 0;
  for (float d : {nearD, farD}) {
    float hh, hw;
    if (camera.orthographic) {
      hh = camera.orthographicSize;
    } else {
      // Half the height of the view at distance d. With a 60 degree field of view and d = 45 it is
      // 45 * 0.577, about 26 m; an aspect of 0.5625 then gives a half width of about 14.6 m.
      hh = d * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    }
    hw = hh * aspect;
    // View space looks along negative z, hence -d. The four sign pairs at two distances fill the
    // eight corners.
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        corners[n++] = glm::vec3(invView * glm::vec4(sx * hw, sy * hh, -d, 1));
  }
  glm::vec3 center(0);
  for (const auto& c : corners) center += c / 8.0f;
  // A sphere keeps its radius when the camera turns, where a tight box would change shape. The
  // texel size then stays steady, which the snapping below depends on.
  float radius = 0;
  for (const auto& c : corners) radius = std::max(radius, glm::length(c - center));
  // Keeps the box from collapsing to nothing, which would make the texel size and the projection
  // unusable.
  radius = std::max(radius, 1.0f);
  const glm::vec3 dir = glm::normalize(sun->transform().forward());
  // lookAt fails when up is parallel to the view direction, so a light shining almost straight up
  // or down uses the z axis instead.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Snap the centre to whole shadow-map texels so shadows do not crawl as the camera moves.
  glm::mat4 lightView = glm::lookAt(glm::vec3(0), dir, up);
  // The box is 2 * radius wide: with radius 30 and size 2048 a texel is about 0.0293 m, and a
  // centre at x = 1.0 drops to 34 whole texels, about 0.996. The light view used here only
  // rotates, so the grid stays fixed in the world.
  const float texel = 2 * radius / static_cast<float>(size);
  glm::vec3 lc = glm::vec3(lightView * glm::vec4(center, 1));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  center = glm::vec3(glm::inverse(lightView) * glm::vec4(lc, 1));
  const float back = radius + 60.0f;  // casters up to 60 m behind the view still cast
  lightView = glm::lookAt(center - dir * back, center, up);
  // The light's eye sits back metres before the centre and the far plane radius metres beyond it.
  // With radius 30 the eye is 90 m away and the depth range runs from 0 to 120.
  const glm::mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
  lightViewProj = lightProj * lightView;

  // Casters are culled against the light's box, not the camera's view, so an object off screen can
  // still throw its shadow into the picture.
  shadowList_.Build(world.renderers, Frustum::FromMatrix(lightViewProj), center,
                    DrawList::Mode::ShadowCasters);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // The light's view is not mirrored: outside faces are counter-clockwise here. Culling the
  // far sides halves the rasterizing; a single-sided caster still casts from its front.
  glFrontFace(GL_CCW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, more on steep slopes, so that lit
  // surfaces do not shadow themselves through rounding.
  glPolygonOffset(1.5f, 3.0f);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glUseProgram(depth_->id);
  glUniformMatrix4fv(depth_->Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(shadowList_.instances.size() * sizeof(InstanceData)),
               shadowList_.instances.data(), GL_STREAM_DRAW);
  DrawBatches(shadowList_.opaque, shadowInstanceVbo_, true);
  // The colour mask is global state; left off, the camera's own passes would write no colour.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
}

// Draws each batch with one instanced call. The batches index into instance data already uploaded
// to instanceBuffer. For depth only, the caller must have the depth program in use, and materials
// are not looked at; otherwise program, uniforms and blending change only when the material does.
void Renderer::DrawBatches(const std::vector<Batch>& batches, unsigned instanceBuffer,
                           bool depthOnly) {
  const Material* boundMaterial = nullptr;
  Program* bound = depthOnly ? depth_.get() : nullptr;
  for (const Batch& b : batches) {
    if (!depthOnly) {
      Program* want = b.material->shader() == ShaderKind::Lit ? lit_.get() : unlit_.get();
      if (want != bound) {
        bound = want;
        // Uniform values belong to a program, so after a switch the material's values must be sent
        // again.
        boundMaterial = nullptr;
        glUseProgram(bound->id);
      }
      if (b.material != boundMaterial) {
        boundMaterial = b.material;
        const Color c = b.material->color(), e = b.material->emission();
        glUniform4f(bound->Loc("uBaseColor"), c.r, c.g, c.b, c.a);
        // The emission's alpha acts as its strength: (1, 0.5, 0) with alpha 0.5 is sent as (0.5,
        // 0.25, 0).
        glUniform3f(bound->Loc("uEmission"), e.r * e.a, e.g * e.a, e.b * e.a);
        switch (b.material->blend()) {
          case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
          case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up in a render target: 0.5 drawn
            // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
          case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        }
      }
    }
    GpuMesh& gm = MeshFor(*b.mesh);
    glBindVertexArray(gm.vao);
    // glVertexAttribPointer records the buffer bound at that moment, and MeshFor may have bound
    // the mesh's vertices, so this bind must come after it.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // ES 3.0 has no base instance: point the instance attributes at the batch's first one.
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // Byte offset of the batch's first instance. For first = 10, the third vec4 (k = 2) starts at
    // 10 * sizeof(InstanceData) + 32.
    const size_t base = static_cast<size_t>(b.first) * sizeof(InstanceData);
    for (GLuint k = 0; k < 7; ++k)
      glVertexAttribPointer(kInstanceAttrib + k, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + k * sizeof(glm::vec4)));
    glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
}

// Draws the given renderers through one camera into its target or the game view. Without
// sceneExtras, as Capture calls it, shadows and particles are left out, but sun, ambient light and
// fog still apply.
void Renderer::DrawCamera(Camera& camera, RenderWorld& world,
                          const std::vector<MeshRenderer*>& renderers, bool sceneExtras) {
  const RenderSettings& rs = world.settings;
  ++stats_.cameras;
  int vw, vh;
  if (camera.targetTexture) {
    vw = camera.targetTexture->width();
    vh = camera.targetTexture->height();
  } else {
    vw = gameView_.width;
    vh = gameView_.height;
  }
  const float aspect = static_cast<float>(vw) / static_cast<float>(std::max(1, vh));
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 proj = camera.ProjectionMatrix(aspect);
  const glm::mat4 viewProj = proj * view;
  const glm::vec3 eye = camera.transform().position();

  DirectionalLight* sun = world.sun();
  glm::mat4 lightViewProj(1);
  const bool shadows = sceneExtras && sun && sun->shadows && sun->shadowStrength > 0;
  // The shadow map must be finished before the camera's framebuffer is bound, because the pass
  // binds its own framebuffer, viewport and cull state.
  if (shadows) ShadowPass(camera, world, aspect, lightViewProj);

  if (camera.targetTexture) {
    GpuTarget& t = TargetFor(*camera.targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, vw, vh);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(gameView_.x, gameView_.y, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(gameView_.x, gameView_.y, vw, vh);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Keeping the colour while clearing depth lets this camera draw on top of what earlier ones
  // left.
  if (camera.clearFlags == ClearFlags::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    const Color bg = camera.clearFlags == ClearFlags::Sky ? rs.skyHorizon : camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (camera.clearFlags == ClearFlags::Sky) {
    // The sky neither tests nor writes depth, so whatever is drawn afterwards covers it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_->id);
    const glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(sky_->Loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(sky_->Loc("uTop"), rs.skyTop.r, rs.skyTop.g, rs.skyTop.b);
    glUniform3f(sky_->Loc("uHorizon"), rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b);
    // A core profile refuses to draw without a vertex array, even when no attributes are read, so
    // an empty one is bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
  }

  colorList_.Build(renderers, Frustum::FromMatrix(viewProj), eye, DrawList::Mode::Color);
  stats_.visibleRenderers += colorList_.visible;
  stats_.culledRenderers += colorList_.culled;
  stats_.distinctPairs += colorList_.distinctPairs;
  // One upload serves both the opaque and the transparent batches, whose first indices point into
  // the same array.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(colorList_.instances.size() * sizeof(InstanceData)),
               colorList_.instances.data(), GL_STREAM_DRAW);

  // Frame-wide uniforms, once per program.
  const glm::vec3 sunDir = sun ? -glm::normalize(sun->transform().forward()) : glm::vec3(0, 1, 0);
  const Color sc = sun ? sun->color : Color::Black();
  const float si = sun ? sun->intensity : 0.0f;
  for (Program* p : {lit_.get(), unlit_.get()}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p->Loc("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  }
  glUseProgram(lit_->id);
  glUniform3f(lit_->Loc("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
  glUniform3f(lit_->Loc("uSunColor"), sc.r * si, sc.g * si, sc.b * si);
  glUniform3f(lit_->Loc("uAmbientSky"), rs.ambientSky.r, rs.ambientSky.g, rs.ambientSky.b);
  glUniform3f(lit_->Loc("uAmbientGround"), rs.ambientGround.r, rs.ambientGround.g,
              rs.ambientGround.b);
  glUniform1f(lit_->Loc("uShadowStrength"), shadows ? sun->shadowStrength : 0.0f);
  glUniform3f(lit_->Loc("uEye"), eye.x, eye.y, eye.z);
  glUniform3f(lit_->Loc("uFogColor"), rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b);
  // The third component switches fog on (1) or off (0).
  glUniform3f(lit_->Loc("uFog"), rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f);
  glUniform1i(lit_->Loc("uShadowMap"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowTex_ : 0);
  if (!shadows) {
    // The sampler still needs a depth texture bound; make a tiny one once.
    if (!shadowTex_) {
      glGenTextures(1, &shadowTex_);
      glBindTexture(GL_TEXTURE_2D, shadowTex_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      // Records the placeholder's size, so the first real shadow pass sees a mismatch and
      // allocates the full map.
      shadowSize_ = 1;
    }
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Camera views are mirrored (see Camera::ViewMatrix): outside faces arrive clockwise.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  DrawBatches(colorList_.opaque, instanceVbo_, false);
  glDisable(GL_CULL_FACE);
  // Particles come after the opaque surfaces, whose depths can hide them, and before the
  // transparent ones, which then blend over them.
  if (sceneExtras) DrawParticles(world, view, viewProj, eye);
  // Transparent surfaces show their outside only, as opaque ones do: a see-through box
  // is one layer of glass, not two.
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  DrawBatches(colorList_.transparent, instanceVbo_, false);
  glDisable(GL_CULL_FACE);
  // The next clear needs depth writes on, and a scissor box left enabled would clip the clears of
  // later shadow or off-screen passes.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
}

// Gathers all systems' particles into an alpha and an additive list and draws each with one
// instanced call. It relies on DrawCamera having the depth test on and culling off.
void Renderer::DrawParticles(RenderWorld& world, const glm::mat4& view, const glm::mat4& viewProj,
                             const glm::vec3& eye) {
  alphaParticles_.clear();
  addParticles_.clear();
  // glm stores columns first, so view[c][r] with a fixed r reads a row. The rows are the camera's
  // axes in world space: right, up and, negated, forward.
  const glm::vec3 forward(-view[0][2], -view[1][2], -view[2][2]);
  for (ParticleSystem* ps : world.particleSystems) {
    auto& out = ps->settings.blend == BlendMode::Additive ? addParticles_ : alphaParticles_;
    const float shape = ps->settings.shape == ParticleShape::Round ? 0.0f : 1.0f;
    for (const Particle& p : ps->particles()) {
      const Color c = ps->ColorOf(p);
      out.push_back({glm::vec4(p.position, ps->SizeOf(p)), glm::vec4(c.r, c.g, c.b, c.a), shape,
                     glm::dot(p.position - eye, forward)});
    }
  }
  stats_.particles += static_cast<int>(alphaParticles_.size() + addParticles_.size());
  if (alphaParticles_.empty() && addParticles_.empty()) return;
  // Alpha blending depends on order, so the farthest go first. Additive blending gives the same
  // sum in any order and needs no sorting.
  std::sort(alphaParticles_.begin(), alphaParticles_.end(),
            [](const ParticleInstance& a, const ParticleInstance& b) { return a.depth > b.depth; });
  glUseProgram(particle_->id);
  glUniformMatrix4fv(particle_->Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3f(particle_->Loc("uRight"), view[0][0], view[1][0], view[2][0]);
  glUniform3f(particle_->Loc("uUp"), view[0][1], view[1][1], view[2][1]);
  glBindVertexArray(quadVao_);
  glEnable(GL_BLEND);
  // Particles test against the scene's depth but do not write their own, so overlapping quads do
  // not cut holes in each other.
  glDepthMask(GL_FALSE);
  auto draw = [&](const std::vector<ParticleInstance>& list) {
    if (list.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(ParticleInstance)),
                 list.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.size()));
    ++stats_.drawCalls;
  };
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  draw(alphaParticles_);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  draw(addParticles_);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Lays the screen images over the finished view in registration order, with no depth test, so
// later ones cover earlier ones. An image without a target is skipped.
void Renderer::DrawImages(RenderWorld& world) {
  if (world.images.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(gameView_.x, gameView_.y, gameView_.width, gameView_.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(image_->id);
  glUniform1i(image_->Loc("uImage"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(emptyVao_);
  for (RenderTargetImage* img : world.images) {
    if (!img->target) continue;
    GpuTarget& t = TargetFor(*img->target);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Fractions of the view from the top left -> clip space, y up.
    const glm::vec4 r = img->rect;
    // Sends left, bottom, right and top. The rect (0.5, 0, 0.5, 0.25) becomes (0, 0.5, 1, 1): the
    // right half of the view's top quarter. Subtracting from 1 turns y upwards.
    glUniform4f(image_->Loc("uRect"), r.x * 2 - 1, 1 - (r.y + r.w) * 2, (r.x + r.z) * 2 - 1,
                1 - r.y * 2);
    glUniform4f(image_->Loc("uTint"), img->tint.r, img->tint.g, img->tint.b, img->tint.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.drawCalls;
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Copies the game view out of the window's framebuffer. GL returns the bottom row first, so the
// image is flipped to start at the top.
Image Renderer::ReadScreen() const {
  Image img(gameView_.width, gameView_.height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(gameView_.x, gameView_.y, gameView_.width, gameView_.height, GL_RGBA,
               GL_UNSIGNED_BYTE, img.pixels().data());
  img.FlipVertically();
  return img;
}

// Draws only the given renderers into the camera's target and returns the picture. The result is
// an empty image if the shaders failed or the camera has no target.
Image Renderer::Capture(Camera& camera, const std::vector<MeshRenderer*>& renderers) {
  if (!ok_ || !camera.targetTexture) return {};
  DrawCamera(camera, RenderWorld::Of(engine_), renderers, false);
  // Read as drawn: ReadTarget would let the scene's cameras on that target draw over it.
  return ReadPixels(*camera.targetTexture);
}

// Makes the target's GL objects if needed. The renderer keeps ownership of the texture and deletes
// it in a sweep after the target is gone.
unsigned Renderer::TextureOf(const RenderTarget& target) {
  return TargetFor(target).color;
}

Image Renderer::ReadTarget(const RenderTarget& target) {
  // With frame drawing disabled the target would hold no current picture, so the cameras aimed at
  // it draw now. Otherwise the last drawn contents are read.
  if (!enabled_ && ok_) {
    RenderWorld& world = RenderWorld::Of(engine_);
    const std::vector<Camera*> cams = world.cameras;  // in depth order
    for (Camera* c : cams)
      if (c->targetTexture.get() == &target) DrawCamera(*c, world, world.renderers, true);
  }
  return ReadPixels(target);
}

// Reads whatever the target holds without drawing anything, flips it to top row first and leaves
// the window's framebuffer bound.
Image Renderer::ReadPixels(const RenderTarget& target) {
  GpuTarget& t = TargetFor(target);
  Image img(t.width, t.height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels().data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  img.FlipVertically();
  return img;
}

}  // namespace engine::render
