/*
 * Shows the horse skins in pages of cards, each with a scaled 3D figure, a name and a small icon,
 * and saves photos of the page. BuildSkinGallery creates the cameras, stage and canvas and hands
 * their handles to the gallery; Start then gathers the skins and opens the page of the worn one.
 * ShowPage rebuilds the stage and resets the icon counter, after which Update fills in icons one
 * per frame. Figures live in world space and texts on the canvas, so both take their places from
 * the same cell arithmetic. A photo is a coroutine that switches on a second camera until the end
 * of the frame.
 */
#include "game/menus/SkinGallery.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Press.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Factory.h"
#include "game/core/ButtonClickSound.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/core/Theme.h"
#include "game/economy/ScreenshotManager.h"
#include "game/economy/SkinIcons.h"
#include "game/economy/TextureCapture.h"
#include "game/economy/WornSkin.h"
#include "game/horse/HorseTemplates.h"
#include "game/horse/SkinNames.h"
#include "game/localization/TLocalizationManager.h"
#include "game/localization/TLocalizeMe.h"

namespace Game::Menus {
namespace {

using engine::Color;
using Managers::ShopManager::Skin;
using namespace engine::ui;

// The view is 9 x 16 m of an orthographic camera over the 1080 x 1920 canvas: 120 canvas units
// a metre, so a widget and the figure it names line up at any window size.
constexpr float kUnitsPerMetre = 120;
// Half of the 16 m view, which is 1920 canvas units at 120 a metre; it has to agree with
// kUnitsPerMetre or figures drift away from their names.
constexpr float kViewHalfHeight = 8;
constexpr float kCanvasWidth = 1080;
// The grid of cards, in canvas units.
constexpr float kGridTop = 250;
// Half the canvas width, so two cells side by side span it exactly.
constexpr float kCellWidth = 540;
constexpr float kCellHeight = 455;
// In metres about 3.67 x 2.5.
constexpr glm::vec2 kFigureArea{440, 300};  // the figure fits inside, above its name
constexpr float kFigureTop = 40;            // from the card's top
constexpr float kFigureDepth = 0;
constexpr float kCardDepth = 4;  // behind the figures (the camera looks along +z)
constexpr Color kBackground{0.40f, 0.64f, 0.86f, 1};
constexpr Color kCard{1.0f, 0.97f, 0.90f, 1};
constexpr Color kWornCard{1.0f, 0.83f, 0.36f, 1};

// Moves the origin from the canvas's top left corner to the middle of the view and turns y over,
// since canvas y grows downwards. Canvas {0, 0} becomes (-4.5, 8) and {540, 960} becomes (0, 0).
glm::vec3 CanvasToWorld(glm::vec2 canvas, float depth) {
  return {canvas.x / kUnitsPerMetre - kCanvasWidth * 0.5f / kUnitsPerMetre,
          kViewHalfHeight - canvas.y / kUnitsPerMetre, depth};
}

// Slots run left to right, then down; slot 0 starts at {0, 250}.
glm::vec2 CellTopLeft(int slot) {
  const int col = slot % SkinGallery::kColumns, row = slot / SkinGallery::kColumns;
  return {col * kCellWidth, kGridTop + row * kCellHeight};
}

// Replaces the first occurrence of each placeholder and leaves a text without them unchanged, so a
// badly written translation can't throw as a format call would. {1} is searched for after {0} is
// filled in, so `a` must not contain "{1}" itself.
std::string Fill(std::string text, const std::string& a, const std::string& b) {
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, a);
  if (const size_t at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, b);
  return text;
}

Button& GalleryButton(engine::Transform& parent, const std::string& name, const std::string& label,
                      glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  Button& b =
      CreateButton(parent, name, label, anchor, offset, size, Theme::kButton, Theme::kButtonBottom);
  b.gameObject().AddComponent<UI::Common::ButtonClickSound>();
  // Relies on the button's text being a child named "Label"; the text shrinks on one line down to
  // size 28 instead of wrapping.
  if (auto* text = b.transform().Find("Label")) {
    auto* t = text->gameObject().GetComponent<Text>();
    t->bestFit = true;
    t->wrap = false;
    t->minSize = 28;
    t->maxSize = 64;
  }
  return b;
}

}  // namespace

// Rounds up, so one skin more than a full page opens another page. The minimum of 1 covers an
// empty list and keeps ShowPage from taking a remainder by zero.
int SkinGallery::pageCount() const {
  return std::max(1, static_cast<int>((skins.size() + kPerPage - 1) / kPerPage));
}

// The last page may hold fewer than kPerPage skins, so callers must check a slot against the
// returned size.
std::vector<Skin> SkinGallery::PageSkins() const {
  std::vector<Skin> out;
  const size_t from = static_cast<size_t>(std::max(0, page_)) * kPerPage;
  for (size_t i = from; i < skins.size() && i < from + kPerPage; ++i) out.push_back(skins[i]);
  return out;
}

// The middle of the figure's area, not of the card: 270 across and 40 + 150 = 190 down from the
// cell's corner. Slot 0 gives canvas {270, 440}, which is about (-2.25, 4.33) in the world.
glm::vec3 SkinGallery::SlotCentre(int slot) const {
  const glm::vec2 tl = CellTopLeft(slot);
  return CanvasToWorld(tl + glm::vec2(kCellWidth * 0.5f, kFigureTop + kFigureArea.y * 0.5f),
                       kFigureDepth);
}

// Creates the card before looking up the figure, so a skin without one still has its card. Both
// are children of the stage, which is how ShowPage clears them.
void SkinGallery::PlaceFigure(Skin skin, int slot) {
  auto* root = stage.Get();
  if (!root) return;
  const glm::vec2 tl = CellTopLeft(slot);
  // The card: a flat box behind the figure, gold for the skin this run wears.
  auto& card = engine().CreateObject(fmt::format("Card{}", slot), &root->transform());
  card.transform().SetPosition(
      CanvasToWorld(tl + glm::vec2(kCellWidth, kCellHeight) * 0.5f, kCardDepth));
  // The box is 510 x 435 units in a cell of 540 x 455, which leaves gaps of 30 and 20 between
  // neighbouring cards.
  card.AddComponent<engine::render::MeshRenderer>(
      engine::render::Meshes::Box(
          {(kCellWidth - 30) / kUnitsPerMetre, (kCellHeight - 20) / kUnitsPerMetre, 0.1f}),
      engine::render::Material::Unlit(skin == worn ? kWornCard : kCard));

  const auto model = Managers::DataSystem::DataManager::Instance().GetHorseModelByType(skin);
  const std::string figureName = Horse::FigureTemplateName(model.name);
  if (model.empty() || !engine().templates().Has(figureName)) {
    engine::Log::Warning("[SkinGallery] No figure for skin " +
                         Managers::ShopManager::SkinName(skin));
    return;
  }
  // Turned to show its left side and a little of its front and back, tipped towards the eye.
  const glm::quat turn = glm::angleAxis(glm::radians(-12.0f), glm::vec3(1, 0, 0)) *
                         glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0));
  // Placed at the origin, already turned but not yet scaled, because the bounds measured next have
  // to be those of the pose the camera sees.
  engine::GameObject* figure =
      engine().templates().Instantiate(figureName, glm::vec3(0), turn, &root->transform());
  if (!figure) return;
  // Scaled to fit its place: a giraffe's neck or a dragon's wings never reach the next card.
  const auto box = engine::render::WorldBounds(
      figure->GetComponentsInChildren<engine::render::MeshRenderer>(true));
  if (!box) return;
  const glm::vec3 lo = box->min, hi = box->max;
  // The lower limit keeps a figure with no width or height from causing a division by zero below.
  const glm::vec3 size = glm::max(hi - lo, glm::vec3(0.01f));
  // The smaller ratio makes both dimensions fit. A figure 2 m wide and 5 m tall gives 1.83 and
  // 0.5, so it is scaled by 0.5 to 1 x 2.5 m.
  const float scale =
      std::min(kFigureArea.x / kUnitsPerMetre / size.x, kFigureArea.y / kUnitsPerMetre / size.y);
  const glm::vec3 centre = (lo + hi) * 0.5f;
  figure->transform().SetLocalScale(glm::vec3(scale));
  // A figure's own origin need not be the middle of its bounds. Scaling moves that middle to scale
  // * centre, so subtracting it puts the visible middle on the slot: a centre 2 m up at scale 0.5
  // lowers the figure by 1 m.
  figure->transform().SetPosition(SlotCentre(slot) - scale * centre);
}

void SkinGallery::ShowPage(int page) {
  const int count = pageCount();
  // Wraps both ways. The remainder of a negative number is negative in C++, hence the added count:
  // with 3 pages, -1 becomes 2 and 3 becomes 0.
  page_ = ((page % count) + count) % count;
  // Destruction has to be immediate: the loop waits for the list of children to become empty,
  // which a removal put off to the end of the frame would never let happen.
  if (auto* root = stage.Get())
    while (!root->children().empty()) engine().DestroyImmediate(root->children().back().get());
  const auto shown = PageSkins();
  auto& texts = TTools::TLocalizationManager::Instance();
  // Goes over all slots, not just the used ones, so names and icons left from a fuller page are
  // hidden. Icons start out empty even in used slots, until Update supplies them.
  for (int slot = 0; slot < kPerPage; ++slot) {
    const bool used = slot < static_cast<int>(shown.size());
    if (auto* label = names[slot].Get()) {
      label->gameObject().SetActive(used);
      if (used) label->SetText(texts.GetLocalText(Horse::SkinNameKey(shown[slot])));
    }
    if (auto* icon = icons[slot].Get()) {
      icon->sprite.reset();
      icon->gameObject().SetActive(false);
    }
    if (used) PlaceFigure(shown[slot], slot);
  }
  // Makes Update ask for the icons again from slot 0, beginning in a later frame than this one.
  iconsAsked_ = 0;
  shownAtFrame_ = engine().time().frameCount();
  if (auto* label = pageLabel.Get())
    label->SetText(Fill(texts.GetLocalText("skins_gallery_page"), std::to_string(page_ + 1),
                        std::to_string(count)));
}

// A list filled in beforehand is kept. Otherwise each skin of the catalogue is taken once, in the
// order it first appears there.
void SkinGallery::Start() {
  // Read once everything woke: the catalogue and the save are loaded by then.
  if (skins.empty())
    for (const auto& entry :
         Managers::DataSystem::DataManager::Instance().GetHorseResources().horseInfoDatas)
      if (std::find(skins.begin(), skins.end(), entry.skin) == skins.end())
        skins.push_back(entry.skin);
  // Has to be known before ShowPage, since PlaceFigure picks the card's colour by comparing with
  // it.
  worn = Managers::SkinSystem::WornSkin::Of(engine());
  const auto it = std::find(skins.begin(), skins.end(), worn);
  // Integer division turns the skin's index into its page; a worn skin that isn't in the list
  // opens page 0.
  ShowPage(it == skins.end() ? 0 : static_cast<int>(it - skins.begin()) / kPerPage);
}

// If both directions are pressed in one frame, the next page wins. The photo key is tested apart
// from them, so it works along with either. A page turned here gets no icon in the same frame,
// because the frame number still equals `shownAtFrame_`.
void SkinGallery::Update() {
  const auto& in = engine().input();
  using engine::Key;
  if (in.GetKeyDown(Key::Right) || in.GetKeyDown(Key::D) || engine::input::PressDown(in))
    Next();
  else if (in.GetKeyDown(Key::Left) || in.GetKeyDown(Key::A))
    Previous();
  if (in.GetKeyDown(Key::P)) TakePhoto();
  // Icons one a frame, from the frame after the page appeared: drawing one the first time takes
  // a moment, and the page is already on screen meanwhile.
  const auto shown = PageSkins();
  if (iconsAsked_ < static_cast<int>(shown.size()) &&
      engine().time().frameCount() > shownAtFrame_) {
    // The counter moves on before the result is known, so a skin that yields no sprite is passed
    // over and not asked for again each frame.
    const int slot = iconsAsked_++;
    auto sprite = Managers::SkinSystem::SkinIcons::Of(engine()).Get(
        shown[slot], Managers::SkinSystem::SkinIcon::Small);
    if (auto* icon = icons[slot].Get(); icon && sprite) {
      icon->sprite = sprite;
      icon->gameObject().SetActive(true);
    }
  }
  if (auto* t = toast.Get();
      t && t->gameObject().activeSelf() && engine().time().unscaledTime() > toastUntil_)
    t->gameObject().SetActive(false);
}

// The flag drops further requests until the coroutine has got past its wait, so two photos never
// share one frame.
void SkinGallery::TakePhoto() {
  if (photoPending_) return;
  photoPending_ = true;
  StartCoroutine(Photograph());
}

// Switches the photo camera on, waits for the frame to be drawn, then reads, caches and saves the
// picture.
engine::Routine SkinGallery::Photograph() {
  // The photo camera draws only in the frame it is wanted; its picture is read once drawn.
  if (auto* capture = photoCamera.Get()) capture->gameObject().SetActive(true);
  co_await engine::WaitForEndOfFrame();
  // Cleared ahead of the early exits below, so a failed photo doesn't block the next one.
  photoPending_ = false;
  // Looked up again after the wait, as the camera may have been destroyed meanwhile.
  auto* capture = photoCamera.Get();
  if (!capture) co_return;
  auto picture = capture->CameraCaptureTexture();
  // Switched off before the picture is checked, so a failed capture doesn't leave the second
  // camera drawing each frame.
  capture->gameObject().SetActive(false);
  auto* manager = Managers::ManagersContainer::Instance().GetScreenshotManager();
  if (!picture || !manager) co_return;
  manager->CacheTexture(picture);
  manager->SaveCachedTexture();
  const std::string path = (std::filesystem::path(TextureCapture::TextureSaver::Folder()) /
                            TextureCapture::TextureSaver::kFileName)
                               .string();
  // Without a file at the saver's path, the photo is neither counted nor announced.
  if (!std::filesystem::is_regular_file(path)) co_return;
  ++photos_;
  lastPhoto_ = path;
  if (auto* t = toast.Get()) {
    t->gameObject().SetActive(true);
    // The notice stays for 2 seconds of unscaled time; Update hides it.
    toastUntil_ = static_cast<float>(engine().time().unscaledTime()) + 2.0f;
  }
}

void BuildSkinGallery(engine::Engine& e) {
  auto& gallery = e.CreateObject("SkinGallery").AddComponent<SkinGallery>();

  // The view: orthographic, looking along +z, so +x is on the right and canvas and world agree.
  auto& eye = e.CreateObject("GalleryCamera");
  // Figures at depth 0 are 20 m away and cards at depth 4 are 24 m away, both within the clip
  // range of 0.1 to 60.
  eye.transform().SetPosition({0, 0, -20});
  auto& camera = eye.AddComponent<engine::render::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = kViewHalfHeight;
  camera.clearFlags = engine::render::ClearFlags::SolidColor;
  camera.backgroundColor = kBackground;
  camera.nearClipPlane = 0.1f;
  camera.farClipPlane = 60;
  // The photo camera sees what the gallery's does, into a picture of a portrait screen's size.
  auto& photo = e.CreateObject("PhotoCamera", &eye.transform());
  auto& photoView = photo.AddComponent<engine::render::Camera>();
  photoView.orthographic = true;
  photoView.orthographicSize = kViewHalfHeight;
  photoView.clearFlags = engine::render::ClearFlags::SolidColor;
  photoView.backgroundColor = kBackground;
  photoView.nearClipPlane = camera.nearClipPlane;
  photoView.farClipPlane = camera.farClipPlane;
  // 720 x 1280 has the same 9:16 shape as the canvas, so an equal orthographic size frames the
  // same 9 x 16 m.
  photoView.targetTexture = std::make_shared<engine::render::RenderTarget>(720, 1280);
  auto& capture = photo.AddComponent<TextureCapture::CameraCapture>();
  capture.captureCamera = &photoView;
  // Stays off until Photograph needs it, so the scene isn't drawn twice each frame.
  photo.SetActive(false);
  gallery.photoCamera = &capture;

  auto& sun = e.CreateObject("Sun");
  auto& light = sun.AddComponent<engine::render::DirectionalLight>();
  light.shadows = false;
  sun.transform().SetRotation(engine::render::LookRotation({0.45f, -0.65f, 0.6f}));
  gallery.stage = &e.CreateObject("Stage");

  Canvas& canvas = CreateCanvas(e, "GalleryCanvas", 0, Theme::Style());
  engine::Transform& root = canvas.transform();
  auto& ribbon = CreatePanel(root, "TitleRibbon", {0, 0}, {40, 50}, {640, 150}, Theme::kButton, 40);
  ribbon.gradient = true;
  ribbon.gradientBottom = Theme::kButtonBottom;
  ribbon.outlineWidth = 6;
  ribbon.outlineColor = Theme::kButtonRim;
  ribbon.raycastTarget = false;
  Text& title = CreateText(ribbon.transform(), "Title", "", {0.5f, 0.5f}, {0, -4}, {580, 120}, 72,
                           Color::White());
  title.bold = true;
  title.shadow = true;
  title.bestFit = true;
  title.wrap = false;
  title.minSize = 36;
  title.maxSize = 72;
  title.gameObject().AddComponent<TTools::TLocalizeMe>().code = "skins_gallery_title";

  Button& photoButton = GalleryButton(root, "PhotoButton", "", {1, 0}, {-40, 60}, {320, 130});
  photoButton.transform().Find("Label")->gameObject().AddComponent<TTools::TLocalizeMe>().code =
      "skins_gallery_photo";
  photoButton.OnClick.Subscribe(gallery, [g = &gallery] { g->TakePhoto(); });

  for (int slot = 0; slot < SkinGallery::kPerPage; ++slot) {
    const glm::vec2 tl = CellTopLeft(slot);
    // The name begins 40 + 300 + 10 = 350 units below the cell's top, clear of the figure, and its
    // 90 units end at 440, inside the cell's 455.
    Text& name = CreateText(root, fmt::format("Name{}", slot), "", {0, 0},
                            tl + glm::vec2(35, kFigureTop + kFigureArea.y + 10),
                            {kCellWidth - 70, 90}, 54, Theme::kInk);
    name.bold = true;
    name.bestFit = true;
    name.wrap = false;
    name.minSize = 26;
    name.maxSize = 54;
    gallery.names[slot] = &name;
    // Sits in the card's top right corner: 540 - 28 - 104 = 408 units from the cell's left edge.
    auto& icon = CreateWidget(root, fmt::format("Icon{}", slot), {0, 0},
                              tl + glm::vec2(kCellWidth - 28 - 104, 22), {104, 104});
    auto& image = icon.AddComponent<Image>();
    image.raycastTarget = false;
    // Hidden because it has no sprite yet; Update activates it once one arrives.
    icon.SetActive(false);
    gallery.icons[slot] = &image;
  }

  Button& previous = GalleryButton(root, "Previous", "<", {0, 1}, {40, -50}, {220, 170});
  previous.OnClick.Subscribe(gallery, [g = &gallery] { g->Previous(); });
  Button& next = GalleryButton(root, "Next", ">", {1, 1}, {-40, -50}, {220, 170});
  next.OnClick.Subscribe(gallery, [g = &gallery] { g->Next(); });
  // The 520 units fit in the 560 left between the two page buttons, each 220 wide and 40 from its
  // edge.
  Text& page = CreateText(root, "Page", "", {0.5f, 1}, {0, -75}, {520, 120}, 60, Color::White());
  page.bold = true;
  page.shadow = true;
  page.bestFit = true;
  page.wrap = false;
  page.minSize = 30;
  page.maxSize = 60;
  gallery.pageLabel = &page;
  Text& toast =
      CreateText(root, "PhotoSaved", "", {1, 0}, {-40, 200}, {420, 70}, 44, Color::White());
  toast.shadow = true;
  toast.bestFit = true;
  toast.wrap = false;
  toast.minSize = 24;
  toast.maxSize = 44;
  toast.gameObject().AddComponent<TTools::TLocalizeMe>().code = "skins_gallery_photo_saved";
  // Starts hidden; Photograph shows it after a saved photo.
  toast.gameObject().SetActive(false);
  gallery.toast = &toast;
}

}  // namespace Game::Menus
