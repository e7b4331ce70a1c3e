// Reads any bytes as the localization XML (assets/localization/<resource>.xml) the way the text
// table does, in both languages, and looks up every entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/localization/TTextSource.h"

namespace fs = std::filesystem;
using namespace fuzz_support;

namespace {

// The engine reads its assets folder from the environment when it starts: one for the run.
struct World {
  std::string assets = ScratchDir() + "/assets";
  std::string file = assets + "/localization/Fuzz.xml";
  std::unique_ptr<engine::Engine> e;
  TTools::TTextSource* source = nullptr;

  World() {
    fs::create_directories(assets + "/localization");
    WriteBytes(assets + "/manifest.json", "{}\n");  // what marks an assets folder
    ::setenv("HORSEGAME_ASSETS", assets.c_str(), 1);
    ::setenv("HORSEGAME_LANGUAGE", "ru", 1);
    engine::Log::SetStderr(false);
    e = std::make_unique<engine::Engine>(engine::EngineConfig{ScratchDir() + "/data", 1, false});
    source = &e->CreateObject("Texts").AddComponent<TTools::TTextSource>();
    source->resource = "Fuzz";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  WriteBytes(world.file, std::string(reinterpret_cast<const char*>(data), size));
  TTools::TTextSource& s = *world.source;
  s.runtimeLanguageDefinition = true;
  s.Init(true);
  const int total = s.KeysTotal();
  if (total < 0) Fail("negative key count");
  for (int i = -1; i <= total; ++i) {
    const std::string text = s.GetLocalText(i);
    if ((i < 0 || i == total) && !text.empty()) Fail("text past the table's end");
  }
  s.GetLocalText("level_value_text");
  s.GetLocalText("level_value_text", {"a", "b"});
  s.runtimeLanguageDefinition = false;
  s.ChangeLanguage("EN");
  s.ChangeLanguage("XX");
  return 0;
}
