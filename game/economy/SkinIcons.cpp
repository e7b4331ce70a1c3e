/*
 * Turns a skin's 3D figure into three icon pictures and keeps them as files that later runs can
 * reuse. Get looks for a kept sprite, then calls Ensure, which tries the pictures still being
 * written, then the cached file, and last draws. Each trip past the pending pictures builds the
 * figure, because its fingerprint decides whether the files are fresh. Draw makes the big picture
 * and derives the other two from it; Store queues the files, and TakeWritten drops the pictures
 * from memory once their batch is done. CacheAll runs the same path for the whole catalogue
 * without keeping pictures.
 */
#include "game/economy/SkinIcons.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/horse/HorseTemplates.h"
#include "game/horse/SkinNames.h"

namespace Managers::SkinSystem {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::render::Image;
using ShopManager::Skin;

// Drawn at twice the big icon's size and averaged down: smooth edges without multisampling.
constexpr int kDrawScale = 2;
// 512 * 2 = 1024 pixels a side.
constexpr int kDrawSize = SkinIcons::kBigSize * kDrawScale;
// Part of every fingerprint: raise it when the drawing itself changes (view, light, sizes).
constexpr int kDrawingVersion = 2;
// The hidden icon: the figure's outline in one dark colour, its edges as soft as the big icon's.
constexpr Color kSilhouette{0.13f, 0.15f, 0.22f, 1};
// A 3/4 view from the horse's left front, a little from above (the horse faces -z).
const glm::vec3 kViewDirection = glm::normalize(glm::vec3(-1.0f, -0.32f, 0.62f));

// Accepts 1 to 120 ASCII letters, digits, '_', '-' and '.', with no leading dot. Path separators
// are refused, so an icon name from the catalogue cannot lead out of the cache folder.
bool UsableFileName(const std::string& name) {
  if (name.empty() || name.size() > 120 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

// The 64-bit FNV-1a hash, fed piece by piece; the order of the Add calls is part of the result. It
// tells a changed look from an unchanged one and is no cryptographic hash.
class Fnv {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
  }
  // Hashes the object's raw bytes, so T must have no padding and hold no pointers; either could
  // differ between runs for equal values.
  template <class T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  // Padded with zeros to 16 digits, so that a fingerprint has one spelling and can be compared as
  // text.
  std::string Hex() const { return fmt::format("{:016x}", hash_); }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Averages `factor` x `factor` blocks, weighting colours by their cover so the transparent
// background does not darken the edges. Whole numbers, rounded half up; the factor fixed at
// compile time so the block loops unroll.
template <int factor>
Image Shrink(const Image& src) {
  // Each colour sum is at most factor * factor * 255 * 255: for factor 4, 16 * 65025 = 1040400.
  // The limit also leaves room for the doubled sums in the rounding below.
  static_assert(factor * factor * 255 * 255 < (1 << 24), "a block's sums fit 32 bits");
  Image out(src.width() / factor, src.height() / factor);
  const std::uint8_t* in = src.pixels().data();
  std::uint8_t* px = out.pixels().data();
  const size_t stride = static_cast<size_t>(src.width()) * 4;
  constexpr std::uint32_t area = factor * factor;
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      std::uint32_t r = 0, g = 0, b = 0, a = 0;
      // The block's top left pixel; rows are `stride` bytes apart in the source, four bytes to a
      // pixel.
      const std::uint8_t* block = in + static_cast<size_t>(y) * factor * stride + x * factor * 4;
      for (int dy = 0; dy < factor; ++dy) {
        const std::uint8_t* p = block + dy * stride;
        for (int dx = 0; dx < factor; ++dx, p += 4) {
          const std::uint32_t alpha = p[3];
          r += p[0] * alpha;
          g += p[1] * alpha;
          b += p[2] * alpha;
          a += alpha;
        }
      }
      std::uint8_t* o = px + (static_cast<size_t>(y) * out.width() + x) * 4;
      // With every alpha at 255, each sum is 255 times the plain colour sum, so r / 255 is exact.
      // For factor 2, reds adding up to 42 give (84 + 4) / 8 = 11, the mean 10.5 rounded up.
      if (a == 255 * area) {
        // Fully covered (most of the figure): the plain mean, the division by a constant.
        o[0] = static_cast<std::uint8_t>((2 * (r / 255) + area) / (2 * area));
        o[1] = static_cast<std::uint8_t>((2 * (g / 255) + area) / (2 * area));
        o[2] = static_cast<std::uint8_t>((2 * (b / 255) + area) / (2 * area));
      } else if (a > 0) {
        // Divides by the cover, not the area. One opaque pixel of red 200 beside three transparent
        // ones gives r = 51000 and a = 255, so red stays 200 while the alpha below becomes (510 +
        // 4) / 8 = 64. A block with no cover skips this, which also avoids a division by 0.
        o[0] = static_cast<std::uint8_t>((2 * r + a) / (2 * a));
        o[1] = static_cast<std::uint8_t>((2 * g + a) / (2 * a));
        o[2] = static_cast<std::uint8_t>((2 * b + a) / (2 * a));
      }
      o[3] = static_cast<std::uint8_t>((2 * a + area) / (2 * area));
    }
  return out;
}

// Replaces each pixel's colour and keeps its alpha, which carries the outline. The 0.5 rounds to
// the nearest byte: 0.13 * 255 + 0.5 = 33.65 gives 33.
Image Silhouette(const Image& src) {
  Image out = src;
  auto& px = out.pixels();
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<std::uint8_t>(kSilhouette.r * 255 + 0.5f);
    px[i + 1] = static_cast<std::uint8_t>(kSilhouette.g * 255 + 0.5f);
    px[i + 2] = static_cast<std::uint8_t>(kSilhouette.b * 255 + 0.5f);
  }
  return out;
}

// What the cache holds of a skin's look: the fingerprint it was drawn from, or "".
std::string KeptFingerprint(const std::string& lookFile) {
  std::string kept;
  // A fingerprint is 16 characters, so 256 bytes are plenty. A failed read gives "", which equals
  // no fingerprint, and the skin counts as stale.
  return engine::ReadFileBounded(lookFile, kept, 256).ok() ? kept : std::string();
}

int SizeOf(SkinIcon kind) {
  return kind == SkinIcon::Small ? SkinIcons::kSmallSize : SkinIcons::kBigSize;
}

}  // namespace

// A skin's figure, built under an inactive object so no scene camera ever sees it, and gone
// with this.
struct SkinIcons::Figure {
  // The stage is switched off before anything is put under it.
  explicit Figure(engine::Engine& e) : engine(e), stage(&e.CreateObject("SkinIconStage")) {
    stage->SetActive(false);
  }
  ~Figure() {
    // Takes the figure and the icon camera with it, as both are made under the stage; the pointers
    // in `renderers` end here too.
    if (stage) engine.DestroyImmediate(stage);
  }
  // A copy would destroy the same stage a second time.
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;

  engine::Engine& engine;
  engine::GameObject* stage;
  std::vector<engine::render::MeshRenderer*> renderers;
  std::string fingerprint;
};

SkinIcons& SkinIcons::Of(engine::Engine& engine) {
  if (auto* icons = engine.GetSubsystem<SkinIcons>()) return *icons;
  return engine.AddSubsystem<SkinIcons>(engine);
}

std::string SkinIcons::Folder() const {
  return (fs::path(engine_.platform().temporaryCachePath()) / kFolderName).string();
}

std::string SkinIcons::IconName(Skin skin, SkinIcon kind) {
  const auto* entry = DataSystem::DataManager::Instance().GetHorseDataByType(skin);
  if (!entry) return {};
  switch (kind) {
    case SkinIcon::Small:
      return entry->smallIcon.name;
    case SkinIcon::Big:
      return entry->bigIcon.name;
    case SkinIcon::BigHidden:
      return entry->bigIconHidden.name;
  }
  return {};
}

// A renderer that is present but not ok counts as none, so callers have one null to test.
engine::render::Renderer* SkinIcons::LiveRenderer() const {
  auto* renderer = engine_.GetSubsystem<engine::render::Renderer>();
  return renderer && renderer->ok() ? renderer : nullptr;
}

std::unique_ptr<SkinIcons::Figure> SkinIcons::BuildFigure(Skin skin) {
  const auto model = DataSystem::DataManager::Instance().GetHorseModelByType(skin);
  if (model.empty()) {
    engine::Log::Warning("[SkinIcons] No catalogue entry for skin " + ShopManager::SkinName(skin));
    return nullptr;
  }
  const std::string name = Horse::FigureTemplateName(model.name);
  if (!engine_.templates().Has(name)) {
    engine::Log::Warning("[SkinIcons] No figure '" + name + "' for skin " +
                         ShopManager::SkinName(skin));
    return nullptr;
  }
  auto figure = std::make_unique<Figure>(engine_);
  engine::GameObject* made = engine_.templates().InstantiateUnder(name, figure->stage->transform());
  if (made) made->GetComponentsInChildren(figure->renderers, true);
  Fnv hash;
  // The version and sizes go in first: changing one makes all cached icons stale, even when no
  // figure changed.
  hash.AddValue(kDrawingVersion);
  hash.AddValue(kBigSize);
  hash.AddValue(kSmallSize);
  for (auto* r : figure->renderers) {
    if (!r->mesh) continue;
    const auto& vertices = r->mesh->vertices();
    const auto& indices = r->mesh->indices();
    // Sizes are in bytes. Vertices, indices, placement and colour go in renderer by renderer, so a
    // different order of renderers also gives a new fingerprint.
    hash.Add(vertices.data(), vertices.size() * sizeof vertices[0]);
    hash.Add(indices.data(), indices.size() * sizeof indices[0]);
    hash.AddValue(r->placement().model);
    // Of the material only the colour is hashed; a change to anything else in it that alters the
    // drawing needs kDrawingVersion raised.
    if (r->sharedMaterial()) hash.AddValue(r->sharedMaterial()->color());
  }
  figure->fingerprint = hash.Hex();
  return figure;
}

SkinIcons::Pictures SkinIcons::Draw(engine::render::Renderer& renderer, Figure& figure) {
  // The figure's box, from its meshes' own boxes.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  std::vector<glm::vec3> corners;
  for (auto* r : figure.renderers) {
    // Parts with nothing to draw must not widen the frame.
    if (!r->mesh || r->mesh->indices().empty()) continue;
    for (const glm::vec3& w : engine::render::WorldCorners(*r)) {
      corners.push_back(w);
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  }
  // Ensure takes the empty pictures as a failed drawing and warns.
  if (corners.empty()) return {};
  const glm::vec3 centre = (lo + hi) * 0.5f;
  // Half the box's diagonal, so a sphere of this radius around the centre holds the figure from
  // any side. The floor of 0.1 keeps the camera's distance and far plane above zero for a tiny
  // figure.
  const float radius = std::max(0.1f, glm::length(hi - lo) * 0.5f);

  auto& eye = engine_.CreateObject("SkinIconCamera", &figure.stage->transform());
  auto& camera = eye.AddComponent<engine::render::Camera>();
  camera.orthographic = true;
  camera.clearFlags = engine::render::ClearFlags::SolidColor;
  camera.backgroundColor = Color::Clear();
  camera.nearClipPlane = 0.01f;
  // The camera stands 4 radii from the centre, so the figure lies between 3 and 5 radii away,
  // inside the far plane at 8. At the smallest radius, 0.1, it starts 0.3 away, well past the near
  // plane.
  camera.farClipPlane = radius * 8;
  camera.targetTexture = std::make_shared<engine::render::RenderTarget>(kDrawSize, kDrawSize);
  eye.transform().SetPosition(centre - kViewDirection * radius * 4.0f);
  eye.transform().SetRotation(engine::render::LookRotation(kViewDirection));
  // Frame the figure's outline as the camera sees it, with a small margin.
  const glm::mat4 view = camera.ViewMatrix();
  glm::vec2 vlo(std::numeric_limits<float>::max()), vhi(std::numeric_limits<float>::lowest());
  for (const auto& c : corners) {
    // Position in camera space, where x and y run across the picture. The box's centre need not be
    // the middle of the outline seen at an angle, hence this second measuring.
    const glm::vec2 p(view * glm::vec4(c, 1));
    vlo = glm::min(vlo, p);
    vhi = glm::max(vhi, p);
  }
  const glm::vec2 mid = (vlo + vhi) * 0.5f;
  // A w of 0 makes this a direction, so it is turned into world space but not moved. Its depth is
  // 0, so the camera slides sideways and keeps its distance.
  const glm::vec3 shift(glm::inverse(view) * glm::vec4(mid, 0, 0));
  eye.transform().SetPosition(eye.transform().position() + shift);
  // The target is square, so the larger side decides. An outline 2 wide and 1.5 high gives 2 * 0.5
  // * 1.06 = 1.06, a margin of 6 percent.
  camera.orthographicSize = std::max(vhi.x - vlo.x, vhi.y - vlo.y) * 0.5f * 1.06f;

  Image drawn = renderer.Capture(camera, figure.renderers);
  // Shrink relies on the drawing's exact size, so a capture of another size is dropped as a
  // failure.
  if (drawn.width() != kDrawSize || drawn.height() != kDrawSize) return {};
  Pictures p;
  p.big = Shrink<kDrawScale>(drawn);
  // From the big one: the same average of the drawing's pixels (to a rounding), a quarter of
  // the reading.
  p.small = Shrink<SkinIcons::kBigSize / SkinIcons::kSmallSize>(p.big);
  p.hidden = Silhouette(p.big);
  return p;
}

std::string SkinIcons::IconFile(Skin skin, SkinIcon kind) const {
  return (fs::path(Folder()) / (IconName(skin, kind) + ".png")).string();
}

// One for the skin's three icons, as they are drawn and stored together.
std::string SkinIcons::LookFile(Skin skin) const {
  return (fs::path(Folder()) / (std::string(Horse::SkinCodeName(skin)) + ".look")).string();
}

Image SkinIcons::ReadFresh(Skin skin, SkinIcon kind, const std::string& fingerprint) {
  // Checked before the picture is opened: an icon of an older look can be a perfectly readable
  // file.
  if (KeptFingerprint(LookFile(skin)) != fingerprint) return {};
  Image image = Image::ReadPng(IconFile(skin, kind));
  const int size = SizeOf(kind);
  // A picture of another size counts as missing, so Ensure draws again and rewrites all three
  // files.
  if (image.width() != size || image.height() != size) return {};
  ++read_;
  return image;
}

const Image& SkinIcons::Pick(const Pictures& pictures, SkinIcon kind) {
  switch (kind) {
    case SkinIcon::Small:
      return pictures.small;
    case SkinIcon::Big:
      return pictures.big;
    case SkinIcon::BigHidden:
      break;
  }
  return pictures.hidden;
}

void SkinIcons::Store(Skin skin, std::shared_ptr<const Pictures> pictures,
                      const std::string& fingerprint) {
  std::error_code ec;
  // The error code keeps a failure from throwing out of Get. It is not looked at here; failed
  // writes are reported through the batch's outcome.
  fs::create_directories(Folder(), ec);
  // Each file's bytes are made where it is written; the pictures are shared, never changed.
  std::vector<engine::BackgroundWriter::File> files;
  for (SkinIcon k : {SkinIcon::Small, SkinIcon::Big, SkinIcon::BigHidden})
    files.push_back({IconFile(skin, k), [pictures, k]() -> std::optional<std::string> {
                       // Runs when the file is written, after Store may have returned, so the
                       // lambda holds its own share of the pictures. An empty encoding is passed
                       // on as no contents.
                       const auto png = Pick(*pictures, k).EncodePng();
                       if (png.empty()) return std::nullopt;
                       return std::string(png.begin(), png.end());
                     }});
  // The fingerprint last: icons half written are drawn again next time.
  files.push_back(
      {LookFile(skin), [fingerprint] { return std::optional<std::string>(fingerprint); }});
  if (!background_) {
    if (auto outcome = engine::BackgroundWriter::WriteNow(files); !outcome.error.empty())
      Warn(outcome);
    return;
  }
  if (!writer_) writer_ = std::make_unique<engine::BackgroundWriter>();
  // The batch number is how TakeWritten finds this entry again when the writer reports.
  pending_[skin] = Pending{writer_->Write(std::move(files)), std::move(pictures)};
}

void SkinIcons::Warn(const engine::BackgroundWriter::Outcome& outcome) {
  engine::Log::Warning("[SkinIcons] Cannot cache " + outcome.failedPath + ": " + outcome.error);
}

void SkinIcons::TakeWritten() {
  if (!writer_) return;
  for (const auto& outcome : writer_->TakeFinished()) {
    if (!outcome.error.empty()) Warn(outcome);
    // Failed batches are erased too, so a later Ensure checks the files again instead of relying
    // on pictures that never reached them.
    std::erase_if(pending_, [&](const auto& entry) { return entry.second.batch == outcome.batch; });
  }
}

void SkinIcons::FinishWrites() {
  // Waiting comes first; collecting before it would leave the batches finished meanwhile in
  // pending_.
  if (writer_) writer_->Finish();
  TakeWritten();
}

SkinIcons::~SkinIcons() {
  FinishWrites();
}

// With `keep` the wanted picture is returned; without it only the files are brought up to date and
// the result is empty even on success. So an empty result means failure only when `keep` is set.
Image SkinIcons::Ensure(engine::render::Renderer& renderer, Skin skin, SkinIcon kind, bool keep) {
  // All three names are checked whichever icon is wanted, because a drawing stores all three.
  for (SkinIcon k : {SkinIcon::Small, SkinIcon::Big, SkinIcon::BigHidden}) {
    const std::string name = IconName(skin, k);
    if (!UsableFileName(name)) {
      engine::Log::Warning(fmt::format("[SkinIcons] Skin {} has no usable icon name ('{}')",
                                       ShopManager::SkinName(skin), name));
      return {};
    }
  }
  // Drawn in this run and still being written: the same pictures.
  if (auto it = pending_.find(skin); it != pending_.end())
    return keep ? Pick(*it->second.pictures, kind) : Image();
  // Needed even when the files turn out fresh: the fingerprint to compare with comes from the
  // figure itself.
  auto figure = BuildFigure(skin);
  if (!figure) return {};
  if (keep) {
    Image cached = ReadFresh(skin, kind, figure->fingerprint);
    if (!cached.empty()) return cached;
  } else {
    // Checks the fingerprint and that the files exist, without decoding any picture.
    bool fresh = KeptFingerprint(LookFile(skin)) == figure->fingerprint;
    for (SkinIcon k : {SkinIcon::Small, SkinIcon::Big, SkinIcon::BigHidden})
      fresh = fresh && fs::is_regular_file(IconFile(skin, k));
    if (fresh) return {};
  }
  auto pictures = std::make_shared<Pictures>(Draw(renderer, *figure));
  if (pictures->big.empty()) {
    engine::Log::Warning("[SkinIcons] Nothing was drawn for skin " + ShopManager::SkinName(skin));
    return {};
  }
  ++drawn_;
  // Copied before Store, which takes the pointer over.
  Image wanted = keep ? Pick(*pictures, kind) : Image();
  Store(skin, std::move(pictures), figure->fingerprint);
  return wanted;
}

std::shared_ptr<engine::ui::Sprite> SkinIcons::Get(Skin skin, SkinIcon kind) {
  if (auto it = sprites_.find({skin, kind}); it != sprites_.end()) return it->second;
  auto* renderer = LiveRenderer();
  if (!renderer) return nullptr;
  Image image = Ensure(*renderer, skin, kind, true);
  // Failures are not remembered, so the next call tries again.
  if (image.empty()) return nullptr;
  auto sprite = std::make_shared<engine::ui::Sprite>(
      IconName(skin, kind), std::make_shared<engine::render::Texture2D>(std::move(image)),
      glm::vec2(0.5f, 0.5f), 100.0f);
  sprites_[{skin, kind}] = sprite;
  return sprite;
}

int SkinIcons::CacheAll() {
  auto* renderer = LiveRenderer();
  if (!renderer) return 0;
  // Ensure skips skins that are still pending. Collecting first lets those whose writes have
  // finished, or failed, be checked against the files.
  TakeWritten();
  const int before = drawn_;
  // The kind makes no difference here: without `keep`, all three icons are checked and drawn
  // together.
  for (const auto& entry : DataSystem::DataManager::Instance().GetHorseResources().horseInfoDatas)
    Ensure(*renderer, entry.skin, SkinIcon::Small, false);
  FinishWrites();
  // Counts drawings, so a skin whose files could not be written is included.
  return drawn_ - before;
}

}  // namespace Managers::SkinSystem
