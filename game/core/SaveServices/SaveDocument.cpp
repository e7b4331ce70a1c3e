/*
 * Converts the save between JSON text and SaveData. ParseSaveDocument first rejects a document
 * that is unusable as a whole, setting only `failure`, then walks "States" and drops unusable
 * records one by one, while the registry's entries create and read the rest. During the parse,
 * DuplicateKeyFinder listens to the parser's events to report what the finished document no longer
 * shows. WriteSaveDocument goes the other way, finding each entry by the record's runtime type.
 * ApplyLegacyRenames edits the raw text, so it has to run before parsing.
 */
#include "game/core/SaveServices/SaveDocument.h"

#include <unordered_set>

#include <fmt/format.h>

#include "engine/core/JsonDepth.h"

namespace Tallowmere::SaveServices {
namespace {

using Utilities::Json::ordered_json;

// Strips spaces and tabs only. The result is a view into the caller's text, which must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Finds keys that occur twice in one object while the parser reads the text: the parser keeps
// the last silently, and a save with a doubled field has been damaged (or edited) like one with
// a value of the wrong form.
class DuplicateKeyFinder {
 public:
  explicit DuplicateKeyFinder(const std::string& source) : source_(source) {}

  bool operator()(int /*depth*/, nlohmann::detail::parse_event_t event, ordered_json& parsed) {
    using Event = nlohmann::detail::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        // One frame per open object or array; the last one is the innermost.
        frames_.push_back(Frame{event == Event::array_start, 0, {}, {}});
        break;
      case Event::object_end:
      case Event::array_end:
        if (!frames_.empty()) frames_.pop_back();
        // The container just closed is itself an element of the array around it, so the parent's
        // index moves on after the pop. Inside the second object of an array the index is
        // therefore 1.
        CountElement();
        break;
      case Event::key:
        if (!frames_.empty() && parsed.is_string()) {
          Frame& top = frames_.back();
          top.key = parsed.get<std::string>();
          // The insert fails when this object already had the key, so a key that occurs three
          // times is reported twice.
          if (!top.keys.insert(top.key).second)
            problems_.push_back(fmt::format("{}: {}duplicate key \"{}\", the last one is used",
                                            source_, Location(), top.key));
        }
        break;
      case Event::value:
        CountElement();
        break;
    }
    // Returning false would make the parser discard the value; this callback only watches.
    return true;
  }
  std::vector<std::string> TakeProblems() { return std::move(problems_); }

 private:
  struct Frame {
    bool array;
    size_t index;
    std::string key;
    std::unordered_set<std::string> keys;
  };

  void CountElement() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }
  // "States.Some.Manager: ", the path of the object holding the key.
  std::string Location() const {
    std::string path;
    // Stops before the innermost frame, whose key is the duplicate that the message names itself.
    // A key doubled inside record "A.B" gives "States.A.B: ", and one doubled at the top level
    // gives an empty path.
    for (size_t i = 0; i + 1 < frames_.size(); ++i) {
      if (frames_[i].array) {
        path += Utilities::Json::IndexSegment(frames_[i].index);
        continue;
      }
      if (!path.empty()) path += '.';
      path += frames_[i].key;
    }
    return path.empty() ? path : path + ": ";
  }

  // A reference, so the source name must outlive the finder.
  const std::string& source_;
  std::vector<Frame> frames_;
  std::vector<std::string> problems_;
};

}  // namespace

bool ApplyLegacyRenames(std::string& text) {
  // Spares a text without the old prefix the copy and both replacements.
  if (text.find("Managers.ShopManager") == std::string::npos) return false;
  const std::string before = text;
  ReplaceAll(text, "Managers.ShopManager.SkinsManager", "Managers.SkinSystem.SkinsManager");
  ReplaceAll(text, "Managers.ShopManager.SkinsState", "Managers.SkinSystem.SkinsState");
  // The prefix may stand in a name that neither replacement matches, so the texts are compared:
  // true means a real change, which LoadSave then writes back.
  return text != before;
}

ParsedSave ParseSaveDocument(std::string_view text, const StateTypeRegistry& types,
                             const std::string& sourceName) {
  ParsedSave result;
  // Before the parser: it and the walk below recurse once per level of nesting.
  if (auto at = engine::JsonTooDeepAt(text)) {
    result.failure =
        fmt::format("nested more than {} levels deep at byte {}", engine::kMaxJsonDepth, *at);
    return result;
  }
  DuplicateKeyFinder duplicates(sourceName);
  // The parser takes its callback by value; without std::ref a copy would collect the problems and
  // `duplicates` would stay empty. With exceptions off, a syntax error gives a discarded value
  // instead.
  ordered_json doc = ordered_json::parse(text, std::ref(duplicates), /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    result.failure = "not a JSON document";
    return result;
  }
  if (!doc.is_object()) {
    result.failure = "the document is not an object";
    return result;
  }
  auto states = doc.find("States");
  if (states == doc.end() || !states->is_object()) {
    result.failure = "no \"States\" object";
    return result;
  }
  // From here on the load counts as successful: what follows can drop single records, and an empty
  // "States" gives an empty save, not a null one.
  result.data = std::make_unique<SaveData>();
  Utilities::Json::ReadContext ctx(sourceName);
  Utilities::Json::PathScope inStates(ctx, "States");
  for (auto it = states->begin(); it != states->end(); ++it) {
    Utilities::Json::PathScope at(ctx, it.key());
    const ordered_json& value = *it;
    if (value.is_null()) {
      ctx.Problem("no record (null), left out");
      ++result.droppedEntries;
      continue;
    }
    if (!value.is_object()) {
      ctx.Expected("a record object", value);
      ++result.droppedEntries;
      continue;
    }
    auto type = value.find("$type");
    if (type == value.end() || !type->is_string()) {
      ctx.Problem("no \"$type\", record left out");
      ++result.droppedEntries;
      continue;
    }
    // "Full.Type.Name, Maneworks"
    std::string_view typeText = type->get_ref<const std::string&>();
    // For "A.B, M" the comma is at 3, which gives the name "A.B" and the module "M". Without a
    // comma, substr(0, npos) takes the whole text as the name and the module stays empty.
    const size_t comma = typeText.find(',');
    std::string_view typeName = Trim(typeText.substr(0, comma));
    std::string_view module =
        comma == std::string_view::npos ? std::string_view() : Trim(typeText.substr(comma + 1));
    const StateTypeRegistry::Entry* entry = types.FindByName(typeName);
    if (!entry || module != kModuleName) {
      ctx.Problem("unknown record type \"" + std::string(typeText) + "\", record left out");
      ++result.droppedEntries;
      continue;
    }
    std::shared_ptr<IState> record = entry->create();
    // Problems found while reading go to `ctx` and do not drop the record: it is stored either
    // way.
    entry->read(value, *record, ctx);
    result.data->States.Set(it.key(), std::move(record));
  }
  // A doubled key keeps its last value (as a dictionary would) and is reported.
  result.problems = duplicates.TakeProblems();
  // The parser's problems come first, then those of the walk over the records.
  result.problems.insert(result.problems.end(), ctx.problems().begin(), ctx.problems().end());
  return result;
}

std::string WriteSaveDocument(const SaveData& data, const StateTypeRegistry& types,
                              std::vector<std::string>* problems) {
  ordered_json states = ordered_json::object();
  for (const auto& [key, record] : data.States) {
    const IState* state = record.get();
    // IState is polymorphic, so typeid of the dereferenced pointer gives the record's actual
    // class. A null record gets no entry and is left out like one of an unknown type.
    const StateTypeRegistry::Entry* entry = state ? types.FindByType(typeid(*state)) : nullptr;
    if (!entry) {
      if (problems) problems->push_back("record under " + key + " has no known type, not saved");
      continue;
    }
    ordered_json value = ordered_json::object();
    // Set before the fields: ordered_json keeps insertion order, so "$type" leads the record. The
    // form matches what ParseSaveDocument splits at the comma.
    value["$type"] = entry->typeName + ", " + std::string(kModuleName);
    entry->write(*record, value);
    states[key] = std::move(value);
  }
  ordered_json doc = ordered_json::object();
  doc["States"] = std::move(states);
  // Indents by two spaces. The replace handler puts U+FFFD in place of invalid UTF-8, where the
  // default handler would throw and no text would be produced.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Tallowmere::SaveServices
