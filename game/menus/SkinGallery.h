#pragma once
// The skin gallery (scene "skins"): every catalogue skin's figure with its display name and
// small icon, six to a page. Right, D, a press (tap, click, Space, --taps) or the ">" button
// turn to the next page, Left, A or "<" to the one before; the pages wrap around. P or the photo
// button takes a photo of the page's figures through the screenshot manager and writes it to
// the cache folder. The run's worn skin (`--skin`, else the equipped one) opens its page,
// on a gold card.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/economy/Skin.h"

namespace engine {
class Engine;
}
namespace TextureCapture {
class CameraCapture;
}

namespace Game::Menus {

class SkinGallery : public engine::Component {
 public:
  static constexpr const char* kSceneName = "skins";
  static constexpr int kPerPage = 6;
  static constexpr int kColumns = 2;

  // Configured by BuildSkinGallery.
  engine::Handle<engine::GameObject> stage;  // the page's figures and cards
  engine::Handle<engine::ui::Text> pageLabel;
  engine::Handle<engine::ui::Text> toast;  // "photo saved" for a moment
  std::array<engine::Handle<engine::ui::Text>, kPerPage> names;
  std::array<engine::Handle<engine::ui::Image>, kPerPage> icons;
  engine::Handle<TextureCapture::CameraCapture> photoCamera;

  // The skins shown (unset: the catalogue's, in its order), and the one this run wears, whose
  // page opens first (found at the start).
  std::vector<Managers::ShopManager::Skin> skins;
  Managers::ShopManager::Skin worn = Managers::ShopManager::Skin::Default;

  int page() const { return page_; }
  int pageCount() const;
  // The skins on the page shown.
  std::vector<Managers::ShopManager::Skin> PageSkins() const;
  // Shows `page`, taken round the pages (-1 is the last).
  void ShowPage(int page);
  void Next() { ShowPage(page_ + 1); }
  void Previous() { ShowPage(page_ - 1); }
  // Photographs the page's figures at the end of this frame (when something draws).
  void TakePhoto();
  // The photos taken; where the last one was written ("" before one, or when none was made).
  int photos() const { return photos_; }
  const std::string& lastPhoto() const { return lastPhoto_; }

  void Start() override;
  void Update() override;

 private:
  engine::Routine Photograph();
  void PlaceFigure(Managers::ShopManager::Skin skin, int slot);
  glm::vec3 SlotCentre(int slot) const;

  int page_ = -1;
  int iconsAsked_ = kPerPage;  // slots of the page whose icon was asked for
  std::uint64_t shownAtFrame_ = 0;
  bool photoPending_ = false;
  int photos_ = 0;
  std::string lastPhoto_;
  float toastUntil_ = 0;
};

// Builds the gallery scene: camera, light, canvas and the gallery over the loaded catalogue.
void BuildSkinGallery(engine::Engine& e);

}  // namespace Game::Menus
