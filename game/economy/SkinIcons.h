#pragma once
// The skins' icons: small (shop slots, bonus game, quests), big and the big one's hidden
// silhouette (the unique-skin window). Each skin's three are drawn from its figure (the look's
// meshes at the rig's rest pose) in one off-screen picture, once, and written to
// <cache folder>/SkinIcons/ under the catalogue's icon names; later runs read the files. A file
// beside them, <code name>.look, holds a fingerprint of what was drawn (the figure's meshes,
// colours and placement, the icon sizes): a look that changed is drawn again. Drawing happens
// on the asking thread; encoding and writing the files happen on a writer thread, the
// fingerprint last, so asking costs a frame only the drawing. Until a skin's files are written
// its pictures stay in memory, so its other icons are served from them, not drawn again.
// Nothing is drawn before an icon is asked for, so start-up never waits for icons; a run with no
// renderer (headless) has no icons and says nothing of it. Icons are lit by the light of the
// scene they are first drawn in (the gallery's, or a level's sun).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/BackgroundWriter.h"
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"
#include "game/economy/Skin.h"

namespace engine::render {
class Renderer;
}

namespace Managers::SkinSystem {

enum class SkinIcon { Small, Big, BigHidden };

class SkinIcons final : public engine::Subsystem {
 public:
  static constexpr int kSmallSize = 128;
  static constexpr int kBigSize = 512;
  static constexpr const char* kFolderName = "SkinIcons";

  explicit SkinIcons(engine::Engine& engine) : engine_(engine) {}
  // Finishes writing what was drawn (a run that quits leaves whole files).
  ~SkinIcons() override;
  SkinIcons(const SkinIcons&) = delete;
  SkinIcons& operator=(const SkinIcons&) = delete;
  // The engine's icons; added on first use, which must come before the engine's first frame (the
  // game adds it while it registers its content).
  static SkinIcons& Of(engine::Engine& engine);

  // The icon as a sprite (pivot at the centre, 100 pixels per unit): the one kept from earlier,
  // else the cached file, else drawn now and cached. None without a renderer, and, with a
  // warning, for a skin the catalogue lacks, whose figure is not registered or whose icon name
  // cannot be a file name.
  std::shared_ptr<engine::ui::Sprite> Get(ShopManager::Skin skin, SkinIcon kind);
  // Makes sure every catalogue skin's icons are in the cache, drawing those missing or stale;
  // returns how many skins were drawn, once their files are written. Keeps no sprites.
  int CacheAll();
  // Waits until every icon drawn so far is written (or failed, with a warning).
  void FinishWrites();
  // Off: the files are encoded and written on the asking thread, before Get returns (a
  // benchmark's baseline). On by default.
  void SetBackgroundWrites(bool on) { background_ = on; }
  void BeginFrame() override { TakeWritten(); }
  // Lets the kept sprites go (the files stay).
  void Forget() { sprites_.clear(); }

  int skinsDrawn() const { return drawn_; }  // skins drawn in this run
  int filesRead() const { return read_; }    // icon files read in this run
  // "<cache folder>/SkinIcons".
  std::string Folder() const;

  // The catalogue's name of a skin's icon ("" when it has no entry).
  static std::string IconName(ShopManager::Skin skin, SkinIcon kind);

 private:
  struct Pictures {
    engine::render::Image small, big, hidden;
  };
  struct Figure;

  engine::render::Renderer* LiveRenderer() const;
  std::string IconFile(ShopManager::Skin skin, SkinIcon kind) const;
  std::string LookFile(ShopManager::Skin skin) const;
  // Builds the skin's figure out of sight; null (and a warning) when it cannot be built.
  std::unique_ptr<Figure> BuildFigure(ShopManager::Skin skin);
  Pictures Draw(engine::render::Renderer& renderer, Figure& figure);
  // The icon file, read when it is fresh for `fingerprint`.
  engine::render::Image ReadFresh(ShopManager::Skin skin, SkinIcon kind,
                                  const std::string& fingerprint);
  static const engine::render::Image& Pick(const Pictures& pictures, SkinIcon kind);
  // Hands a skin's pictures to the writer (or writes them now), fingerprint last.
  void Store(ShopManager::Skin skin, std::shared_ptr<const Pictures> pictures,
             const std::string& fingerprint);
  // Lets go of the pictures of skins whose files are written; warns of those that failed.
  void TakeWritten();
  void Warn(const engine::BackgroundWriter::Outcome& outcome);
  // Draws and writes a skin's icons unless the cache has them fresh; the picture of `kind`.
  engine::render::Image Ensure(engine::render::Renderer& renderer, ShopManager::Skin skin,
                               SkinIcon kind, bool keep);

  engine::Engine& engine_;
  std::map<std::pair<ShopManager::Skin, SkinIcon>, std::shared_ptr<engine::ui::Sprite>> sprites_;
  // Skins drawn whose files are not written yet, by the writer's batch.
  struct Pending {
    std::uint64_t batch;
    std::shared_ptr<const Pictures> pictures;
  };
  std::map<ShopManager::Skin, Pending> pending_;
  std::unique_ptr<engine::BackgroundWriter> writer_;  // started with the first skin drawn
  bool background_ = true;
  int drawn_ = 0, read_ = 0;
};

}  // namespace Managers::SkinSystem
