// Reads any bytes as prefs.json the way the engine does at start-up. A file that loads is left
// as it was; a damaged one is moved aside; what was loaded survives a save and a second load
// (the second save writes the same text as the first).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;
using namespace fuzz_support;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetStderr(false), true);
  (void)quiet;
  const std::string dir = ScratchDir() + "/prefs";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = dir + "/prefs.json";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteBytes(path, bytes);

  engine::Prefs first(path);
  if (fs::exists(path) && ReadBytes(path) != bytes) Fail("loading changed the file", bytes);
  if (!first.Save()) Fail("cannot save what was loaded", bytes);
  const std::string written = ReadBytes(path);
  engine::Prefs second(path);
  if (!fs::exists(path)) Fail("our own file was moved aside as damaged", written);
  if (!second.Save()) Fail("cannot save what was loaded the second time", written);
  const std::string again = ReadBytes(path);
  if (again != written) Fail("the second save differs", written, again);
  return 0;
}
