#pragma once
// The skins' icons: small (shop slots, bonus game, quests), big and the big one's hidden
// silhouette (the unique-skin window). Each skin's three are drawn from its figure (the look's
// meshes at the rig's rest pose) in one off-screen picture, once, and written to
// <cache folder>/SkinIcons/ under the catalogue's icon names; later runs read the files. A file
// beside them, <code name>.look, holds a fingerprint of what was drawn (the figure's meshes,
// colours and placement, the icon sizes): a look that changed is drawn again.
// Nothing is drawn before an icon is asked for, so start-up never waits for icons; a run with no
// renderer (headless) has no icons and says nothing of it. Icons are lit by the light of the
// scene they are first drawn in (the gallery's, or a level's sun).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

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
  // The engine's icons; added on first use, which must come before the engine's first frame (the
  // game adds it while it registers its content).
  static SkinIcons& Of(engine::Engine& engine);

  // The icon as a sprite (pivot at the centre, 100 pixels per unit): the one kept from earlier,
  // else the cached file, else drawn now and cached. None without a renderer, and, with a
  // warning, for a skin the catalogue lacks, whose figure is not registered or whose icon name
  // cannot be a file name.
  std::shared_ptr<engine::ui::Sprite> Get(ShopManager::Skin skin, SkinIcon kind);
  // Makes sure every catalogue skin's icons are in the cache, drawing those missing or stale;
  // returns how many skins were drawn. Keeps no sprites.
  int CacheAll();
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
  // Draws and writes a skin's icons unless the cache has them fresh; the picture of `kind`.
  engine::render::Image Ensure(engine::render::Renderer& renderer, ShopManager::Skin skin,
                               SkinIcon kind, bool keep);

  engine::Engine& engine_;
  std::map<std::pair<ShopManager::Skin, SkinIcon>, std::shared_ptr<engine::ui::Sprite>> sprites_;
  int drawn_ = 0, read_ = 0;
};

}  // namespace Managers::SkinSystem
