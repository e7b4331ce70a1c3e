#include "game/core/DataSystem/DataText.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "engine/core/JsonDepth.h"

namespace Managers::DataSystem {
namespace {

// The library's document builder, keeping where a parse failed: its own exceptions carry a
// position for syntax errors only, not for a number out of range (1e400).
template <class Json>
class LocatingParser : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  explicit LocatingParser(Json& root)
      : nlohmann::detail::json_sax_dom_parser<Json>(root, /*allow_exceptions=*/false) {}

  template <class Exception>
  bool parse_error(std::size_t charsRead, const std::string& /*lastToken*/, const Exception& ex) {
    failedAt = charsRead > 0 ? charsRead - 1 : 0;
    reason = ex.what();
    return false;
  }

  std::optional<size_t> failedAt;
  std::string reason;
};

// "[json.exception.parse_error.101] parse error at line 1, column 3: syntax error ..." without
// the library's prefixes; the position is given in the game's own words.
std::string Reason(std::string what) {
  if (auto end = what.find("] "); what.rfind("[json.exception.", 0) == 0 && end != what.npos)
    what.erase(0, end + 2);
  if (what.rfind("parse error", 0) == 0)
    if (auto colon = what.find(": "); colon != what.npos) what.erase(0, colon + 2);
  return what;
}

template <class Json>
std::string Parse(std::string_view text, Json& doc, bool allowComments) {
  doc = nullptr;
  // The parser and every walk over its document recurse: refuse deep nesting before either.
  if (auto deep = engine::JsonTooDeepAt(text))
    return fmt::format("nested deeper than {} arrays and objects at {}", engine::kMaxJsonDepth,
                       TextPosition(text, *deep));
  LocatingParser<Json> parser(doc);
  const bool ok = Json::sax_parse(text, &parser, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, allowComments);
  if (ok && !parser.failedAt) return {};
  doc = nullptr;
  return fmt::format("not valid JSON at {}: {}",
                     TextPosition(text, parser.failedAt.value_or(text.size())),
                     Reason(parser.reason));
}

}  // namespace

std::string TextPosition(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return fmt::format("line {}, column {}", line, offset - lineStart + 1);
}

engine::ReadResult ReadDataFile(const std::string& path, std::string& text, std::string& why) {
  engine::ReadResult r = engine::ReadFileBounded(path, text, engine::kMaxDataFileBytes);
  switch (r.status) {
    case engine::ReadStatus::Ok:
      why.clear();
      break;
    case engine::ReadStatus::Missing:
      why = "missing";
      break;
    case engine::ReadStatus::NotRegular:
      why = "not a regular file";
      break;
    case engine::ReadStatus::TooLarge:
      why = fmt::format("holds more than the {} MiB a data file may",
                        engine::kMaxDataFileBytes >> 20);
      break;
    case engine::ReadStatus::Failed:
      why = "cannot be read (" + r.error + ")";
      break;
  }
  return r;
}

std::string ParseDataText(std::string_view text, nlohmann::json& doc, bool allowComments) {
  return Parse(text, doc, allowComments);
}

std::string ParseDataText(std::string_view text, nlohmann::ordered_json& doc, bool allowComments) {
  return Parse(text, doc, allowComments);
}

}  // namespace Managers::DataSystem
