// What the shop's live preview costs a frame: whole frames (logic, drawing, glFinish) of the
// shop scene at 720x1280, with its preview camera drawing and with it switched off, against
// frames of the heaviest level played by the bot, in one engine. The sides take turns in blocks
// of frames, the order alternating (shop, level, level, shop, ...), so drift on a busy machine
// falls on both.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/HiddenWindow.h"
#include "bench/Levels.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/GameConfig.h"
#include "game/GameSetup.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"
#include "game/menus/shop/SkinShopWindow.h"
#include "game/startup/Constants.h"

namespace {

using namespace engine::render;

// Takes a copy, so sorting leaves the caller's samples in order. With an even count it picks the
// upper middle value: 120 samples give index 60, the 61st smallest.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr int kBlock = 60;  // frames a turn
constexpr int kRounds = 2;  // shop, level, level, shop

void BM_ShopFrame_VsLevelFrame(benchmark::State& state) {
  std::unique_ptr<Window> window = bench::OpenHiddenWindow(state);
  if (!window) return;
  std::vector<double> shop, bare, level;
  {
    const auto dir = std::filesystem::temp_directory_path() / "horsegame-shop-bench";
    std::filesystem::remove_all(dir);
    engine::Log::SetStderr(false);
    engine::Engine e(engine::EngineConfig{dir.string(), 1, false, Game::PhysicsTuning()});
    RenderWorld::Of(e);
    Game::RunChoices choices;
    choices.startScene = Constants::SceneKeys::ShopScene;
    Game::RegisterContent(e, choices);
    Renderer& renderer = e.AddSubsystem<Renderer>(e, window->gles());
    window->Apply(renderer);
    auto& bot = e.CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
    bot.out = nullptr;
    bot.levelsToPlay = 1000;
    e.scenes().LoadScene(0);
    auto run = [&](int frames) {
      for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60);
    };
    auto shopOpen = [&] {
      auto* w = e.FindObjectOfType<UI::SkinShopWindow::SkinShopWindow>();
      return w && w->IsActiveWindow();
    };
    auto playing = [&] {
      auto* c = e.FindObjectOfType<Game::MainGame::MainGameController>();
      return c && c->started() && c->levelReady();
    };
    // Waits at most 2400 frames, 40 simulated seconds, for the shop to open. Running out is caught
    // by the shopOpen() check before the rounds.
    for (int i = 0; i < 60 * 40 && !shopOpen(); ++i) run(1);
    auto openShop = [&] {
      e.scenes().LoadScene(Constants::SceneKeys::ShopScene);
      for (int i = 0; i < 600 && !shopOpen(); ++i) run(1);
      run(60);  // every slot's icon asked for (drawn the first time, read after)
    };
    // The level index is set before the scene is loaded, because the scene picks its level as it
    // starts. The wait is capped at 600 frames, so callers test playing() afterwards.
    auto openLevel = [&] {
      Managers::ManagersContainer::Instance().levelManager->State.CurrentLevel =
          bench::LevelIndex(bench::kHeaviestLevel);
      e.scenes().LoadScene(Constants::SceneKeys::MainSceneName);
      for (int i = 0; i < 600 && !playing(); ++i) run(1);
      run(60);  // the bot is on its way
    };
    // glFinish blocks until the GPU is done, so each sample covers the drawing itself and not just
    // the queueing of commands.
    auto timed = [&](std::vector<double>& into) {
      for (int i = 0; i < kBlock; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        e.Frame(1.0 / 60);
        glFinish();
        into.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
      }
    };
    // Times 60 frames with the preview camera on and 60 with it off in the same open shop, so the
    // difference is the camera's share. The camera is switched on again at the end; without one
    // nothing is timed and the result is false.
    auto shopBlock = [&] {
      openShop();
      auto* preview = e.FindObjectOfType<UI::SkinShopWindow::ShopSkinController>();
      Camera* camera = preview ? preview->previewCamera.Get() : nullptr;
      if (!camera) return false;
      timed(shop);
      camera->SetEnabled(false);
      timed(bare);
      camera->SetEnabled(true);
      return true;
    };
    // Once false, ok stays false and the loop below stops before the next round.
    bool ok = shopOpen() && renderer.ok();
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      for (int round = 0; ok && round < kRounds; ++round) {
        // Round 0 runs shop then level, round 1 level then shop, which leaves 120 samples in each
        // of the three lists.
        if (round % 2 == 0) {
          ok = shopBlock();
          openLevel();
          ok = ok && playing();
          timed(level);
        } else {
          openLevel();
          ok = playing();
          timed(level);
          ok = ok && shopBlock();
        }
      }
      // The manual time covers the whole set of rounds, scene loads and warm-up included; the
      // per-frame figures are in the counters.
      state.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!ok) state.SkipWithError("the shop or the level did not come, or GL failed");
    engine::Log::SetInfoEnabled(true);
  }
  // The engine and its renderer were destroyed at the end of the block above, while the window
  // still existed; only then may the window and SDL go.
  window.reset();
  SDL_Quit();
  // Without samples Median returns 0, and the ratio below would divide by it.
  if (shop.empty() || level.empty()) return;
  state.counters["shop_frame_ms"] = Median(shop);
  state.counters["shop_without_preview_frame_ms"] = Median(bare);
  state.counters["level_frame_ms"] = Median(level);
  // With medians of 6 ms for the shop, 5 without the preview and 4 for the level, the ratio is 1.5
  // and the preview costs 1 ms.
  state.counters["shop_level_ratio"] = Median(shop) / Median(level);
  state.counters["preview_cost_ms"] = Median(shop) - Median(bare);
}
BENCHMARK(BM_ShopFrame_VsLevelFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
