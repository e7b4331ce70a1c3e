// Reads any bytes as a save file the way the game does (legacy rename, then parse), writes the
// document, reads that back and writes again: the two writes must be equal, and our own output
// must read without a single problem.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/core/SaveServices/SaveDocument.h"

using Tallowmere::SaveServices::ParseSaveDocument;
using Tallowmere::SaveServices::StateTypeRegistry;
using Tallowmere::SaveServices::WriteSaveDocument;

namespace {
[[noreturn]] void Fail(const char* what, const std::string& a, const std::string& b = {}) {
  std::fprintf(stderr, "%s\n--- first ---\n%s\n--- second ---\n%s\n", what, a.c_str(), b.c_str());
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const StateTypeRegistry& types = StateTypeRegistry::Known();
  std::string text(reinterpret_cast<const char*>(data), size);
  Tallowmere::SaveServices::ApplyLegacyRenames(text);
  auto first = ParseSaveDocument(text, types);
  if (!first.data) return 0;
  const std::string written = WriteSaveDocument(*first.data, types);
  auto second = ParseSaveDocument(written, types);
  if (!second.data) Fail("our own document does not read", written);
  if (!second.problems.empty())
    Fail("our own document reads with problems", written, second.problems.front());
  const std::string again = WriteSaveDocument(*second.data, types);
  if (again != written) Fail("the second write differs", written, again);
  return 0;
}
