/*
 * Builds the simulation settings by laying a JSON document over a set of defaults. Loading reads
 * the text and passes it to the parser, which wraps the root object in a Section and asks it for
 * each key by name. A Section writes to its target only after a value passes its checks, so
 * whatever fails leaves the default in place. Each Section also remembers the keys it was asked
 * for, and the rest are reported once reading is over.
 */
#include "game/device/SimSettings.h"

#include <cmath>
#include <functional>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataText.h"

namespace Device {
namespace {

constexpr const char* kTag = "[Simulation] ";
// Long enough for any test of patience, short enough that a typo cannot hang a run for a day.
constexpr double kMaxSeconds = 3600;

using Json = nlohmann::json;

// The message promises the default, so a reader that calls this must return without touching its
// output.
void Warn(const std::string& origin, const std::string& key, const std::string& why) {
  engine::Log::Warning(fmt::format("{}{}: {} {}; the default is used", kTag, origin, key, why));
}

// One object's keys: each known key has a reader; any other key is named in a warning.
class Section {
 public:
  // Keeps a reference to the object, not a copy, so the parsed document must outlive the Section.
  // The path is empty for the root.
  Section(const Json& object, std::string origin, std::string path)
      : object_(object), origin_(std::move(origin)), path_(std::move(path)) {}

  // Both bounds are allowed values. A value outside them is refused, not clamped: a fill of 1.5
  // gives the default 1 because that is the default, not because it is the nearest limit.
  void Number(const char* key, double& out, double min, double max) {
    Known(key);
    const Json* v = Find(key);
    if (!v) return;
    // NaN compares false with both bounds, so it would slip through the range check below if it
    // were not refused here.
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
      Warn(origin_, Name(key), "is not a number");
      return;
    }
    const double d = v->get<double>();
    if (d < min || d > max) {
      Warn(origin_, Name(key), fmt::format("is {} (allowed {} to {})", d, min, max));
      return;
    }
    out = d;
  }

  void Bool(const char* key, bool& out) {
    Known(key);
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) {
      Warn(origin_, Name(key), "is not true or false");
      return;
    }
    out = v->get<bool>();
  }

  template <class E>
  void Choice(const char* key, E& out, const std::map<std::string, E>& names) {
    // The key is marked before any early return, so a bad value gets its own warning and is not
    // also listed as unknown.
    Known(key);
    const Json* v = Find(key);
    if (!v) return;
    if (v->is_string()) {
      // The match is exact and case-sensitive: "wifi" is found, "WiFi" is not.
      if (auto it = names.find(v->get<std::string>()); it != names.end()) {
        out = it->second;
        return;
      }
    }
    // Reached by a value that is not a string as well as by an unlisted name. The map iterates in
    // sorted order, so the network names are listed as "carrier", "none", "wifi".
    std::string allowed;
    for (const auto& [name, value] : names)
      allowed += (allowed.empty() ? "\"" : ", \"") + name + "\"";
    Warn(origin_, Name(key), "is not one of " + allowed);
  }

  // A nested object; a value of another kind is named and skipped.
  void Object(const char* key, const std::function<void(Section&)>& read) {
    Known(key);
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_object()) {
      Warn(origin_, Name(key), "is not an object");
      return;
    }
    // The inner Section carries the full path, so a bad fill for banners is reported as
    // formats.banner.fill.
    Section inner(*v, origin_, Name(key));
    read(inner);
    // Must follow read, since only then are the known keys of this object registered; earlier,
    // every key would look unknown.
    inner.WarnUnknown();
  }

  void WarnUnknown() const {
    for (const auto& [key, value] : object_.items())
      if (!known_.count(key))
        engine::Log::Warning(
            fmt::format("{}{}: unknown key {}; it is ignored", kTag, origin_, Name(key.c_str())));
  }

 private:
  // Null means the key is absent, which the readers accept silently. An explicit JSON null is
  // found and so is reported as a value of the wrong kind.
  const Json* Find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  void Known(const char* key) { known_[key] = true; }
  std::string Name(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

  const Json& object_;
  std::string origin_, path_;
  std::map<std::string, bool> known_;
};

void ReadFormat(Section& s, AdFormatSim& f, bool banner) {
  s.Number("fill", f.fill, 0, 1);
  s.Number("latency", f.latency, 0, kMaxSeconds);
  s.Bool("loadError", f.loadError);
  // Banners have a height but no full-screen timing. The keys of the other kind are never asked
  // for, so "duration" under banner, or "height" under rewarded, is reported as unknown.
  if (banner) {
    s.Number("height", f.bannerHeight, 1, 1000);
    return;
  }
  s.Number("duration", f.duration, 0, kMaxSeconds);
  s.Bool("showFailure", f.showFailure);
  s.Bool("earlyClose", f.earlyClose);
  s.Number("earlyCloseAfter", f.earlyCloseAfter, 0, kMaxSeconds);
}

const std::map<std::string, NetworkKind> kNetworkNames{{"none", NetworkKind::None},
                                                       {"carrier", NetworkKind::Carrier},
                                                       {"wifi", NetworkKind::LocalArea}};

}  // namespace

// These strings are the keys looked up under "formats", so changing one changes what the settings
// file must contain.
const char* AdFormatKey(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen:
      return "appOpen";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewardedInterstitial";
    case AdFormat::Banner:
      return "banner";
  }
  // Every enumerator returns above, so only a value cast from outside the enum gets here.
  return "interstitial";
}

// Runs after the member initialisers and replaces some of them: banner latency goes from 0.5 to
// 0.3, and both rewarded durations from 5 to 8. Parsing starts from these values too.
SimSettings::SimSettings() {
  // A banner loads faster than a full-screen advert; a rewarded video runs longer.
  format(AdFormat::Banner).latency = 0.3;
  format(AdFormat::Rewarded).duration = 8;
  format(AdFormat::RewardedInterstitial).duration = 8;
}

SimSettings ParseSimSettings(const std::string& text, const std::string& origin) {
  SimSettings sim;
  Json doc;
  // A non-empty string from the parser is the reason it failed. Nothing has been read yet, so sim
  // still holds the defaults.
  if (std::string why = Managers::DataSystem::ParseDataText(text, doc); !why.empty()) {
    engine::Log::Warning(fmt::format("{}{}: {}; every default is used", kTag, origin, why));
    return sim;
  }
  if (!doc.is_object()) {
    engine::Log::Warning(
        fmt::format("{}{}: the document is not an object; every default is used", kTag, origin));
    return sim;
  }
  Section root(doc, origin, "");
  root.Number("initLatency", sim.initLatency, 0, kMaxSeconds);
  // The lower bound leaves room for -1, the negative value that means only the player closes the
  // advert. A value of -5 is refused and the default 3 applies.
  root.Number("viewerClosesAfter", sim.viewerClosesAfter, -1, kMaxSeconds);
  root.Number("screenDpi", sim.screenDpi, 0, 2000);
  root.Object("formats", [&](Section& formats) {
    // The casts rely on the enumerators running from 0 to kAdFormatCount - 1 without gaps; the
    // same number indexes the formats array. A new format needs the count raised as well.
    for (int i = 0; i < kAdFormatCount; ++i) {
      const auto f = static_cast<AdFormat>(i);
      formats.Object(AdFormatKey(f),
                     [&](Section& s) { ReadFormat(s, sim.format(f), f == AdFormat::Banner); });
    }
  });
  root.Object("network", [&](Section& s) {
    s.Choice("atStart", sim.network.atStart, kNetworkNames);
    // Here -1 means the network never returns, and the upper bound is one day in seconds.
    s.Number("returnsAt", sim.network.returnsAt, -1, 86400);
    s.Choice("returnsAs", sim.network.returnsAs, kNetworkNames);
    s.Number("pingLatency", sim.network.pingLatency, 0, kMaxSeconds);
    s.Bool("dropPings", sim.network.dropPings);
  });
  root.Object("consent", [&](Section& s) {
    s.Choice("status", sim.consent.status,
             std::map<std::string, ConsentSimStatus>{{"notRequired", ConsentSimStatus::NotRequired},
                                                     {"required", ConsentSimStatus::Required},
                                                     {"obtained", ConsentSimStatus::Obtained}});
    s.Bool("privacyOptionsRequired", sim.consent.privacyOptionsRequired);
    s.Bool("formAvailable", sim.consent.formAvailable);
    s.Choice("error", sim.consent.error,
             std::map<std::string, ConsentSimError>{{"none", ConsentSimError::None},
                                                    {"update", ConsentSimError::Update},
                                                    {"load", ConsentSimError::Load},
                                                    {"show", ConsentSimError::Show}});
    s.Bool("userConsents", sim.consent.userConsents);
    s.Number("latency", sim.consent.latency, 0, kMaxSeconds);
    s.Number("formSeconds", sim.consent.formSeconds, 0, kMaxSeconds);
  });
  root.Object("services", [&](Section& s) {
    s.Bool("gamesSignIn", sim.services.gamesSignIn);
    s.Number("gamesLatency", sim.services.gamesLatency, 0, kMaxSeconds);
    s.Bool("notificationsGranted", sim.services.notificationsGranted);
  });
  // Nested objects report their own unknown keys inside Object; the root has no parent to do it,
  // so it is done here after the last section.
  root.WarnUnknown();
  return sim;
}

SimSettings LoadSimSettings(const std::string& path) {
  std::string text, why;
  const engine::ReadResult read = Managers::DataSystem::ReadDataFile(path, text, why);
  // Having no file is a normal case and stays silent, while a file that exists but cannot be read
  // is logged below.
  if (read.status == engine::ReadStatus::Missing) return SimSettings{};
  if (!read.ok()) {
    engine::Log::Warning(fmt::format("{}{}: {}; every default is used", kTag, path, why));
    return SimSettings{};
  }
  return ParseSimSettings(text, path);
}

}  // namespace Device
