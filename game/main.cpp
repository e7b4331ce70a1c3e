#include <cstdio>

#include "engine/app/App.h"
#include "game/GameSetup.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = engine::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "horsegame: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(engine::UsageText("horsegame").c_str(), stdout);
    return 0;
  }
  return engine::RunApp(*options, {.setup = Game::RegisterContent, .beforeFrame = {}});
}
