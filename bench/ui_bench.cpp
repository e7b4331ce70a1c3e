// The interface's CPU cost per frame: a screen of 60 widgets (20 buttons with labels, 10
// images, 10 labels) with 20 endless tweens running (10 pulsing buttons, 10 fading images).
// Measured: the tween step, the layout and the UI submission (the draw data built on the CPU),
// apart and together; the baseline is one empty engine frame measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Batch.h"
#include "engine/ui/Factory.h"

using namespace engine::ui;

namespace {

struct Screen {
  Screen() : e(engine::EngineConfig{"/tmp/horsegame-ui-bench", 1, false}) {
    engine::TweenRunner::Of(e);
    UiSystem::Of(e);
    canvas = &CreateCanvas(e, "Canvas");
    canvas->SetScreenSize({720, 1280});
    for (int i = 0; i < 20; ++i) {
      Button& b = CreateButton(canvas->transform(), "b", i % 2 ? "Play" : "Играть",
                               {0.25f + 0.5f * static_cast<float>(i % 2), 0.05f + 0.045f * i},
                               {0, 0}, {420, 90});
      if (i < 10) engine::DOScale(b.transform(), 1.1f, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (int i = 0; i < 10; ++i) {
      Image& img =
          CreatePanel(canvas->transform(), "i", {0.1f * i + 0.05f, 0.95f}, {0, 0}, {90, 90});
      img.gradient = true;
      engine::DOFade(img.AlphaProperty(), 0.3f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (int i = 0; i < 10; ++i) {
      Text& t = CreateText(canvas->transform(), "t", "Уровень 12 — Level 12",
                           {0.5f, 0.02f + 0.09f * i}, {0, 0}, {600, 60}, 40);
      t.bestFit = i % 2 == 0;
    }
    e.Frame(1.0 / 60);
    e.Frame(1.0 / 60);
  }
  engine::Engine e;
  Canvas* canvas = nullptr;
  Batch batch;
};

Screen& TheScreen() {
  static Screen screen;  // the font atlas bakes once
  return screen;
}

void BM_UiFrame_TweensLayoutSubmit(benchmark::State& state) {
  Screen& s = TheScreen();
  auto& tweens = engine::TweenRunner::Of(s.e);
  for (auto _ : state) {
    tweens.FrameUpdate(1.0f / 60, 1.0f / 60);
    BuildBatch(*s.canvas, s.batch);  // lays out, then emits every widget
    benchmark::DoNotOptimize(s.batch.vertices().data());
  }
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
  state.counters["nodes"] = static_cast<double>(s.canvas->nodes().size());
  state.counters["quads"] = static_cast<double>(s.batch.vertices().size() / 4);
}

void BM_UiLayoutOnly(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    s.canvas->Layout();
    benchmark::DoNotOptimize(s.canvas->nodes().data());
  }
}

void BM_UiTweensOnly(benchmark::State& state) {
  Screen& s = TheScreen();
  auto& tweens = engine::TweenRunner::Of(s.e);
  for (auto _ : state) tweens.FrameUpdate(1.0f / 60, 1.0f / 60);
}

// Baseline: a whole frame of an engine with nothing in it.
void BM_EmptyEngineFrame(benchmark::State& state) {
  engine::Engine e(engine::EngineConfig{"/tmp/horsegame-ui-bench-empty", 1, false});
  for (auto _ : state) e.Frame(1.0 / 60);
}

}  // namespace

BENCHMARK(BM_EmptyEngineFrame)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UiFrame_TweensLayoutSubmit)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UiLayoutOnly)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UiTweensOnly)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
