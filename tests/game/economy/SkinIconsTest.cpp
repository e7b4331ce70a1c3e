// Skin icons drawn through the real renderer from the skins' figures, cached in the cache folder
// and read back by the next run; none and no error without a renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "game/GameSetup.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/economy/SkinIcons.h"
#include "game/menus/SkinGallery.h"
#include "support/GlContext.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::render::Image;
using Managers::ShopManager::Skin;
using Managers::SkinSystem::SkinIcon;
using Managers::SkinSystem::SkinIcons;

// One run of the program on a data folder: its content and services, and a renderer when given
// a GL context.
class IconRun {
 public:
  IconRun(const std::string& dir, testing_support::GlContext* gl)
      : engine_(engine::EngineConfig{dir, 1, false, testing_support::ProgramPhysics()}) {
    engine::render::RenderWorld::Of(engine_);
    Game::RegisterContent(engine_);
    if (gl) gl->AddRenderer(engine_);
    engine_.scenes().Register("ServicesOnly", [](engine::Engine& e) { Game::BuildServices(e); });
    engine_.scenes().LoadScene("ServicesOnly");
    engine_.Frame(1.0 / 60);
    engine_.Frame(1.0 / 60);
  }
  engine::Engine& engine() { return engine_; }
  SkinIcons& icons() { return SkinIcons::Of(engine_); }

 private:
  engine::Engine engine_;
};

int Alpha(const Image& img, int x, int y) {
  return img.pixels()[(static_cast<size_t>(y) * img.width() + x) * 4 + 3];
}

// Pixels at least half covered.
int Covered(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += Alpha(img, x, y) >= 128;
  return n;
}

class SkinIconsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl.ok()) << gl.error(); }
  std::string Cache() const { return dir + "/cache/" + SkinIcons::kFolderName; }

  testing_support::GlContext gl{180, 320};
  std::string dir =
      testing_support::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SkinIconsTest, DrawnOnceThenReadFromTheCacheByTheNextRun) {
  Image first;
  {
    IconRun run(dir, &gl);
    auto small = run.icons().Get(Skin::Zebra, SkinIcon::Small);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(run.icons().skinsDrawn(), 1);
    first = small->texture()->image();
    ASSERT_EQ(first.width(), SkinIcons::kSmallSize);
    // The other two were drawn with it: asking for them draws nothing more.
    EXPECT_NE(run.icons().Get(Skin::Zebra, SkinIcon::Big), nullptr);
    EXPECT_NE(run.icons().Get(Skin::Zebra, SkinIcon::BigHidden), nullptr);
    EXPECT_EQ(run.icons().skinsDrawn(), 1);
    EXPECT_EQ(run.icons().Get(Skin::Zebra, SkinIcon::Small), small) << "kept, not made again";
    run.icons().FinishWrites();
    // Files under the catalogue's names, and the figure drawn out of sight is gone.
    for (SkinIcon k : {SkinIcon::Small, SkinIcon::Big, SkinIcon::BigHidden})
      EXPECT_TRUE(fs::is_regular_file(Cache() + "/" + SkinIcons::IconName(Skin::Zebra, k) + ".png"))
          << SkinIcons::IconName(Skin::Zebra, k);
    EXPECT_EQ(run.engine().Find("SkinIconStage", true), nullptr);
  }
  IconRun again(dir, &gl);
  auto small = again.icons().Get(Skin::Zebra, SkinIcon::Small);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(again.icons().skinsDrawn(), 0) << "a second run draws none";
  EXPECT_EQ(again.icons().filesRead(), 1);
  EXPECT_EQ(Compare(first, small->texture()->image(), 0).maxChannelDelta, 0);
}

TEST_F(SkinIconsTest, AnIconDrawnFromAnotherLookIsDrawnAgain) {
  {
    IconRun run(dir, &gl);
    ASSERT_NE(run.icons().Get(Skin::Pegasus, SkinIcon::Big), nullptr);
  }
  // What a change of the look would leave: the cached fingerprint no longer the figure's.
  const std::string look = Cache() + "/Pegasus.look";
  ASSERT_TRUE(fs::is_regular_file(look));
  std::ofstream(look, std::ios::trunc) << "0000000000000000";
  IconRun again(dir, &gl);
  ASSERT_NE(again.icons().Get(Skin::Pegasus, SkinIcon::Big), nullptr);
  EXPECT_EQ(again.icons().skinsDrawn(), 1);
  EXPECT_EQ(again.icons().filesRead(), 0);
}

TEST_F(SkinIconsTest, PicturesShowTheFigureOverClearCornersAndTheHiddenOneItsOutline) {
  IconRun run(dir, &gl);
  auto big = run.icons().Get(Skin::Giraffe, SkinIcon::Big);
  auto hidden = run.icons().Get(Skin::Giraffe, SkinIcon::BigHidden);
  auto small = run.icons().Get(Skin::Giraffe, SkinIcon::Small);
  ASSERT_TRUE(big && hidden && small);
  const Image& b = big->texture()->image();
  const Image& h = hidden->texture()->image();
  const Image& s = small->texture()->image();
  ASSERT_EQ(b.width(), SkinIcons::kBigSize);
  ASSERT_EQ(h.width(), SkinIcons::kBigSize);
  const int last = b.width() - 1;
  for (auto [x, y] :
       {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}})
    EXPECT_EQ(Alpha(b, x, y), 0) << x << "," << y;
  // The figure fills a fair share and reaches close to an edge (framed, not lost in the middle).
  const int cover = Covered(b);
  EXPECT_GT(cover, b.width() * b.height() / 8);
  EXPECT_LT(cover, b.width() * b.height() * 3 / 4);
  // The silhouette: the same outline, one colour.
  EXPECT_EQ(Covered(h), cover);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < h.height(); y += 7)
    for (int x = 0; x < h.width(); x += 7)
      if (Alpha(h, x, y) > 0) {
        const auto* p = &h.pixels()[(static_cast<size_t>(y) * h.width() + x) * 4];
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
      }
  EXPECT_EQ(colours.size(), 1u);
  // The small one is the same picture, smaller: its cover in proportion.
  ASSERT_EQ(s.width(), SkinIcons::kSmallSize);
  const double ratio = static_cast<double>(Covered(s)) * 16 / cover;
  EXPECT_NEAR(ratio, 1.0, 0.08);
}

TEST_F(SkinIconsTest, EachSkinGetsItsOwnPicture) {
  IconRun run(dir, &gl);
  auto a = run.icons().Get(Skin::Default, SkinIcon::Big);
  auto b = run.icons().Get(Skin::Zebra, SkinIcon::Big);
  auto c = run.icons().Get(Skin::Dragon, SkinIcon::Big);
  ASSERT_TRUE(a && b && c);
  EXPECT_GT(Compare(a->texture()->image(), b->texture()->image(), 8).differingFraction, 0.02);
  EXPECT_GT(Compare(a->texture()->image(), c->texture()->image(), 8).differingFraction, 0.02);
  EXPECT_EQ(run.icons().skinsDrawn(), 3);
}

TEST_F(SkinIconsTest, CachingAllDrawsEveryCatalogueSkinOnceAndNothingTheSecondTime) {
  IconRun run(dir, &gl);
  const int skins = static_cast<int>(
      Managers::DataSystem::DataManager::Instance().GetHorseResources().horseInfoDatas.size());
  EXPECT_EQ(run.icons().CacheAll(), skins);
  EXPECT_EQ(run.icons().CacheAll(), 0);
  int pngs = 0;
  for (const auto& e : fs::directory_iterator(Cache())) pngs += e.path().extension() == ".png";
  EXPECT_EQ(pngs, skins * 3);
}

// Icons are asked for from the frame after the page appears, never while the first frame is
// made, and the figures drawn for them never show in the scene's own view.
TEST_F(SkinIconsTest, TheGalleryAsksAfterItsFirstFrameAndItsViewShowsNoIconFigure) {
  IconRun run(dir, &gl);
  run.engine().scenes().LoadScene(Game::Menus::SkinGallery::kSceneName);
  run.engine().Frame(1.0 / 60);  // the scene is built at the end of this frame
  run.engine().Frame(1.0 / 60);  // its first frame
  EXPECT_EQ(run.icons().skinsDrawn(), 0);
  for (int i = 0; i < 10; ++i) run.engine().Frame(1.0 / 60);
  auto* gallery = run.engine().FindObjectOfType<Game::Menus::SkinGallery>();
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(run.icons().skinsDrawn(), static_cast<int>(gallery->PageSkins().size()));
  for (const auto& icon : gallery->icons) {
    ASSERT_NE(icon.Get(), nullptr);
    EXPECT_TRUE(icon->gameObject().activeSelf());
    EXPECT_NE(icon->sprite, nullptr);
  }
  EXPECT_EQ(run.engine().Find("SkinIconStage", true), nullptr);
}

// What was drawn is what lands on disk, whether written on the writer's thread or on the asking
// one, with the fingerprint beside it.
TEST_F(SkinIconsTest, TheFilesHoldWhatWasDrawn) {
  for (bool background : {true, false}) {
    SCOPED_TRACE(background ? "written in the background" : "written at once");
    const std::string data = dir + (background ? "/background" : "/at-once");
    const std::string cache = data + "/cache/" + SkinIcons::kFolderName;
    IconRun run(data, &gl);
    run.icons().SetBackgroundWrites(background);
    std::vector<Image> drawn;
    for (SkinIcon k : {SkinIcon::Small, SkinIcon::Big, SkinIcon::BigHidden}) {
      auto sprite = run.icons().Get(Skin::Unicorn, k);
      ASSERT_NE(sprite, nullptr);
      drawn.push_back(sprite->texture()->image());
    }
    EXPECT_EQ(run.icons().skinsDrawn(), 1);
    if (!background) {
      EXPECT_TRUE(fs::is_regular_file(cache + "/Unicorn.look")) << "before Get returned";
    }
    run.icons().FinishWrites();
    int i = 0;
    for (SkinIcon k : {SkinIcon::Small, SkinIcon::Big, SkinIcon::BigHidden}) {
      const Image file =
          Image::ReadPng(cache + "/" + SkinIcons::IconName(Skin::Unicorn, k) + ".png");
      const auto diff = Compare(drawn[i++], file, 0);
      EXPECT_TRUE(diff.sameSize) << SkinIcons::IconName(Skin::Unicorn, k);
      EXPECT_EQ(diff.maxChannelDelta, 0) << SkinIcons::IconName(Skin::Unicorn, k);
    }
    std::string look;
    ASSERT_TRUE(engine::ReadFile(cache + "/Unicorn.look", look));
    EXPECT_EQ(look.size(), 16u);
    for (const auto& e : fs::directory_iterator(cache))
      EXPECT_EQ(e.path().filename().string().find(engine::kAtomicTempInfix), std::string::npos)
          << e.path();
  }
}

// The run ends with icons still queued: they are written before it is over, and the next run
// reads them.
TEST_F(SkinIconsTest, ARunThatEndsWritesEveryIconItDrew) {
  const std::vector<Skin> skins{Skin::Default, Skin::Zebra, Skin::Dragon, Skin::Pegasus};
  {
    IconRun run(dir, &gl);
    for (Skin s : skins) ASSERT_NE(run.icons().Get(s, SkinIcon::Small), nullptr);
  }
  IconRun again(dir, &gl);
  for (Skin s : skins)
    for (SkinIcon k : {SkinIcon::Small, SkinIcon::Big, SkinIcon::BigHidden})
      EXPECT_NE(again.icons().Get(s, k), nullptr);
  EXPECT_EQ(again.icons().skinsDrawn(), 0);
  EXPECT_EQ(again.icons().filesRead(), static_cast<int>(skins.size()) * 3);
}

// One icon file cannot be written: a warning names it, no fingerprint is left, and the next run
// draws the skin again.
TEST_F(SkinIconsTest, AFailedWriteIsToldAndLeavesNoFingerprint) {
  std::string big;
  {
    engine::LogCapture log;
    IconRun run(dir, &gl);
    big = Cache() + "/" + SkinIcons::IconName(Skin::Zebra, SkinIcon::Big) + ".png";
    fs::create_directories(big);  // a folder where the file should go
    ASSERT_NE(run.icons().Get(Skin::Zebra, SkinIcon::Small), nullptr) << "drawn all the same";
    run.icons().FinishWrites();
    EXPECT_TRUE(log.Contains("Cannot cache " + big, engine::LogLevel::Warning));
    EXPECT_FALSE(fs::exists(Cache() + "/Zebra.look"));
    // Its pictures are let go with the failure: asking again draws again.
    ASSERT_NE(run.icons().Get(Skin::Zebra, SkinIcon::Big), nullptr);
    EXPECT_EQ(run.icons().skinsDrawn(), 2);
  }
  fs::remove_all(big);
  IconRun again(dir, &gl);
  ASSERT_NE(again.icons().Get(Skin::Zebra, SkinIcon::Small), nullptr);
  EXPECT_EQ(again.icons().skinsDrawn(), 1);
  again.icons().FinishWrites();
  EXPECT_TRUE(fs::is_regular_file(Cache() + "/Zebra.look"));
  EXPECT_TRUE(fs::is_regular_file(big));
}

TEST(SkinIconsHeadlessTest, WithoutARendererThereAreNoIconsAndNoFiles) {
  const std::string dir = testing_support::FreshDir("icons-headless");
  IconRun run(dir, nullptr);
  EXPECT_EQ(run.icons().Get(Skin::Zebra, SkinIcon::Small), nullptr);
  EXPECT_EQ(run.icons().CacheAll(), 0);
  EXPECT_EQ(run.icons().skinsDrawn(), 0);
  EXPECT_FALSE(fs::exists(dir + "/cache/" + SkinIcons::kFolderName));
}

}  // namespace
