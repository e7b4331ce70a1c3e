// The skin gallery headless: its pages, how a player turns them, the names it shows and the
// page it opens on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Widgets.h"
#include "game/GameSetup.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/ScreenshotManager.h"
#include "game/economy/WornSkin.h"
#include "game/horse/SkinNames.h"
#include "game/localization/TTextSource.h"
#include "game/menus/SkinGallery.h"
#include "support/GlContext.h"
#include "support/TestEngine.h"

namespace {

using engine::Key;
using Game::Menus::SkinGallery;
using Managers::ShopManager::Skin;

// The texts of the game in `language`, read apart from the gallery's own table.
TTools::TTextSource& Texts(engine::Engine& e, const std::string& language) {
  // Each call makes a new source on an object of its own, with its fields filled in before Init().
  // The language is the one passed in, so a single run can hold the Russian and the English texts
  // side by side for comparison.
  auto& texts = e.CreateObject("Texts" + language).AddComponent<TTools::TTextSource>();
  texts.resource = "Localization";
  texts.runtimeLanguageDefinition = false;
  texts.language = language;
  texts.Init();
  return texts;
}

// The program's content and the gallery scene, started as `horsegame --scene skins` starts it.
class GalleryRun {
 public:
  // The renderer is optional and, when there is one, joins before the scene loads. Three frames
  // then let the scene start before the gallery is looked up. The lookup can find nothing, which
  // is why the tests check the pointer before using it.
  explicit GalleryRun(const std::string& name, std::optional<Skin> worn = {},
                      testing_support::GlContext* gl = nullptr)
      : engine_(name) {
    Game::RunChoices choices;
    choices.skin = worn;
    engine::render::RenderWorld::Of(engine_.get());
    Game::RegisterContent(engine_.get(), choices);
    if (gl) gl->AddRenderer(engine_.get());
    engine_->scenes().LoadScene(SkinGallery::kSceneName);
    engine_.Frames(3);
    gallery = engine_->FindObjectOfType<SkinGallery>();
  }
  engine::Engine& engine() { return engine_.get(); }
  void Frames(int n) { engine_.Frames(n); }
  // Inside this class the method's name hides the key type, so the parameter spells out
  // engine::Key. The press and the release each get a frame, so the same key can be pressed anew
  // by the next call.
  void Key(engine::Key which) {
    engine_->input().PressKey(which);
    engine_.Frames(1);
    engine_->input().ReleaseKey(which);
    engine_.Frames(1);
  }
  // Rectangles are in the canvas's reference units and the pointer in screen ones, hence the scale
  // factor. A widget from (100, 800) to (300, 900) at scale 0.5 is pressed at (100, 425). A
  // missing widget ends only this helper, with a failure recorded, and the test goes on.
  void Tap(const std::string& widget) {
    auto* object = engine_->Find(widget);
    ASSERT_NE(object, nullptr) << widget;
    auto* rect = object->GetComponent<engine::ui::Rect>();
    auto* canvas = engine_->FindObjectOfType<engine::ui::Canvas>();
    const glm::vec2 at = (rect->canvasMin + rect->canvasMax) * 0.5f * canvas->scaleFactor();
    engine_->input().PointerPress(at);
    engine_.Frames(1);
    engine_->input().PointerRelease(at);
    engine_.Frames(1);
  }
  // The names on the page, in slot order, as shown.
  std::vector<std::string> ShownNames() const {
    // Labels that are gone or hidden are skipped, so a page with fewer skins than slots gives a
    // shorter list, not one padded with blanks.
    std::vector<std::string> out;
    for (const auto& n : gallery->names)
      if (auto* t = n.Get(); t && t->gameObject().activeInHierarchy()) out.push_back(t->text());
    return out;
  }

  const std::string& dir() const { return engine_.dir(); }
  // Points into the running scene and is not owned here; it is good only while this run's engine
  // lives.
  SkinGallery* gallery = nullptr;

 private:
  testing_support::TestEngine engine_;
};

TEST(SkinGalleryTest, ShowsEveryCatalogueSkinOncePageByPage) {
  GalleryRun run("gallery-all");
  ASSERT_NE(run.gallery, nullptr);
  const auto& entries =
      Managers::DataSystem::DataManager::Instance().GetHorseResources().horseInfoDatas;
  ASSERT_EQ(run.gallery->skins.size(), entries.size());
  const int pages = run.gallery->pageCount();
  // Division rounded up, so a partly filled last page counts. With 6 to a page, 13 skins would
  // give (13 + 5) / 6 = 3 pages.
  EXPECT_EQ(pages,
            static_cast<int>((entries.size() + SkinGallery::kPerPage - 1) / SkinGallery::kPerPage));
  std::vector<Skin> seen;
  auto& texts = Texts(run.engine(), "EN");
  for (int p = 0; p < pages; ++p) {
    ASSERT_EQ(run.gallery->page(), p);
    const auto skins = run.gallery->PageSkins();
    ASSERT_LE(skins.size(), static_cast<size_t>(SkinGallery::kPerPage));
    ASSERT_FALSE(skins.empty());
    // Each shown skin has its name under it, and its figure on the stage.
    std::vector<std::string> expected;
    for (Skin s : skins) expected.push_back(texts.GetLocalText(Horse::SkinNameKey(s)));
    EXPECT_EQ(run.ShownNames(), expected) << "page " << p;
    const auto drawn = run.gallery->stage->GetComponentsInChildren<engine::render::MeshRenderer>();
    // Strictly more than two meshes for each skin: a page of 4 needs at least 9, so a card and a
    // single mesh apiece would not be enough.
    EXPECT_GT(drawn.size(), skins.size() * 2) << "cards and figures on page " << p;
    seen.insert(seen.end(), skins.begin(), skins.end());
    run.gallery->Next();
    run.Frames(1);
  }
  // Compared index by index, so the pages must also keep the catalogue's order. The loop turned
  // the page once after each page, the last included, which is why the gallery is back at the
  // first.
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(seen[i], entries[i].skin) << i;
  EXPECT_EQ(run.gallery->page(), 0) << "past the last page comes the first";
}

TEST(SkinGalleryTest, KeysPressesAndButtonsTurnOnePageAndWrapAround) {
  GalleryRun run("gallery-keys");
  ASSERT_NE(run.gallery, nullptr);
  const int last = run.gallery->pageCount() - 1;
  // The steps need at least three pages: with two, Space on page 1 would wrap to 0 instead of
  // reaching 2.
  ASSERT_GE(last, 2);
  struct Step {
    const char* what;
    std::function<void()> act;
    int page;  // after it
  };
  // The steps form a chain, each starting on the page the one before it left. With four pages,
  // counted from 0, the gallery goes 3, 0, 1, 2, 1, 2, 1, 0, 3.
  const std::vector<Step> steps = {
      {"Left from the first page", [&] { run.Key(Key::Left); }, last},
      {"Right from the last page", [&] { run.Key(Key::Right); }, 0},
      {"D", [&] { run.Key(Key::D); }, 1},
      {"Space", [&] { run.Key(Key::Space); }, 2},
      {"A", [&] { run.Key(Key::A); }, 1},
      {"the > button", [&] { run.Tap("Next"); }, 2},
      {"the < button", [&] { run.Tap("Previous"); }, 1},
      {"the < button again", [&] { run.Tap("Previous"); }, 0},
      {"the < button on the first page", [&] { run.Tap("Previous"); }, last},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(run.gallery->page(), s.page) << s.what;
  }
  // A tap on no widget is a press, and turns the page like Space.
  run.engine().input().PointerPress({5, 900});
  run.Frames(1);
  run.engine().input().PointerRelease({5, 900});
  run.Frames(1);
  // The last step left the gallery on its last page, so one turn forward wraps to the first.
  EXPECT_EQ(run.gallery->page(), 0);
}

TEST(SkinGalleryTest, OpensOnThePageOfTheSkinTheRunWears) {
  struct Case {
    std::optional<Skin> worn;
    Skin expected;
  };
  for (const Case& c : {Case{std::nullopt, Skin::Default}, Case{Skin::Dragon, Skin::Dragon},
                        Case{Skin::Alien_Humanoid, Skin::Alien_Humanoid}}) {
    // Made inside the loop, so each case starts a new engine after the previous one has been
    // destroyed. With no skin chosen, the gallery has to fall back to Default.
    GalleryRun run("gallery-worn", c.worn);
    ASSERT_NE(run.gallery, nullptr);
    EXPECT_EQ(run.gallery->worn, c.expected);
    const auto page = run.gallery->PageSkins();
    EXPECT_NE(std::find(page.begin(), page.end(), c.expected), page.end())
        << Managers::ShopManager::SkinName(c.expected) << " on page " << run.gallery->page();
  }
}

TEST(SkinGalleryTest, NamesAreInTheSystemLanguage) {
  ::setenv("HORSEGAME_LANGUAGE", "ru", 1);
  // The language is picked up while the run starts, so the variable is set just around this line
  // and removed at once, before it can reach other tests.
  GalleryRun run("gallery-ru", Skin::Zebra);
  ::unsetenv("HORSEGAME_LANGUAGE");
  ASSERT_NE(run.gallery, nullptr);
  const auto shown = run.ShownNames();
  ASSERT_FALSE(shown.empty());
  const std::string zebra = Texts(run.engine(), "RU").GetLocalText("skin_name_Zebra");
  // If the two languages had the same word, finding it on the page would prove nothing about the
  // language shown.
  EXPECT_NE(zebra, Texts(run.engine(), "EN").GetLocalText("skin_name_Zebra"));
  EXPECT_NE(std::find(shown.begin(), shown.end(), zebra), shown.end());
  const auto* page = run.gallery->pageLabel.Get();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->text(), "Страница 1 из " + std::to_string(run.gallery->pageCount()));
  // Cyrillic: the first byte of a two-byte sequence from U+0400 up.
  for (const auto& name : shown)
    EXPECT_TRUE(static_cast<unsigned char>(name[0]) == 0xD0 ||
                static_cast<unsigned char>(name[0]) == 0xD1)
        << name;
}

TEST(SkinGalleryTest, WithoutARendererAPhotoIsNoneAndNoError) {
  // No GL context is handed over, so the run has no renderer and the photo key has nothing to draw
  // with.
  GalleryRun run("gallery-headless-photo");
  ASSERT_NE(run.gallery, nullptr);
  run.Key(Key::P);
  run.Frames(2);
  EXPECT_EQ(run.gallery->photos(), 0);
  EXPECT_EQ(run.gallery->lastPhoto(), "");
}

TEST(SkinGalleryPhotoTest, ThePhotoKeyWritesThePagesFiguresToTheCacheFolder) {
  testing_support::GlContext gl(180, 320);
  ASSERT_TRUE(gl.ok()) << gl.error();
  GalleryRun run("gallery-photo", Skin::Zebra, &gl);
  ASSERT_NE(run.gallery, nullptr);
  run.Key(Key::P);
  run.Frames(1);
  EXPECT_EQ(run.gallery->photos(), 1);
  const std::string path = run.dir() + "/cache/Photo/photo.png";
  EXPECT_EQ(run.gallery->lastPhoto(), path);
  auto* manager = Managers::ManagersContainer::Instance().GetScreenshotManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->GetCachedTexture(), nullptr);
  const engine::render::Image photo = engine::render::Image::ReadPng(path);
  // The photo has a size of its own: the window here is only 180 by 320.
  ASSERT_EQ(photo.width(), 720);
  ASSERT_EQ(photo.height(), 1280);
  // PNG loses nothing, so the file and the texture kept in memory must agree exactly, with no
  // tolerance.
  EXPECT_EQ(engine::render::Compare(photo, manager->GetCachedTexture()->image(), 0).maxChannelDelta,
            0);
  // The gallery's backdrop at the top, a gold card (Zebra's page) and the figures' colours.
  const engine::Color sky = photo.At(360, 20);
  EXPECT_NEAR(sky.r, 0.40f, 0.02f);
  EXPECT_NEAR(sky.b, 0.86f, 0.02f);
  // Every ninth pixel each way is enough: 80 columns by 143 rows, 11,440 samples. A blank picture
  // would give only a handful of colours.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < 1280; y += 9)
    for (int x = 0; x < 720; x += 9) {
      // Four bytes a pixel, row after row: x = 9, y = 9 starts at byte (9 * 720 + 9) * 4 = 25,956.
      // The fourth byte is left out of the packed colour.
      const auto* p = &photo.pixels()[(static_cast<size_t>(y) * 720 + x) * 4];
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  EXPECT_GT(colours.size(), 50u) << "figures, not a blank picture";
  // The photo camera is off again: it draws only when a photo is wanted.
  auto* camera = run.engine().Find("PhotoCamera", true);
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->activeSelf());
  // A second photo shows that switching the camera off after the first does not stop the next one.
  run.Key(Key::P);
  run.Frames(1);
  EXPECT_EQ(run.gallery->photos(), 2);
}

}  // namespace
