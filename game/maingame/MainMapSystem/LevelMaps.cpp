/*
 * Turns JSON level files into map templates that the engine can instantiate by name. Each file is
 * read, parsed into a plain LevelMap with its problems collected, and registered only if there
 * were none. The registered callback keeps that LevelMap and its materials, and builds the scene
 * objects anew for each instance. Files are handled one after another and share the list of
 * registered names, which stops a map from reusing another's name or placing another map. The
 * game's own templates must be registered beforehand, because the parser looks up each placed
 * name.
 */
#include "game/maingame/MainMapSystem/LevelMaps.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataSystem/DataText.h"
#include "game/maingame/MainMapSystem/MainMapModel.h"

namespace Game::MainGame::MainMapSystem {
namespace {

using nlohmann::json;
namespace render = engine::render;

// One template instance on the map. The defaults are what a file gets when it leaves out the
// optional rotation or scale.
struct Placement {
  std::string templateName;
  glm::vec3 at{0}, rotation{0}, scale{1};
};
// One box of ground; the same size serves both its collider and its mesh, so what is seen and what
// is stood on agree.
struct GroundPiece {
  glm::vec3 at{0}, size{1}, rotation{0};
  engine::Color color;
};
// A parsed level file, with positions relative to the map's root. It is shared by all instances of
// the map, so building must not change it.
struct LevelMap {
  std::string name;
  glm::vec3 start{0}, startRotation{0}, finish{0};
  engine::Color grass, path;
  std::vector<GroundPiece> ground;
  std::vector<Placement> objects;
};

struct Palette {
  const char* name;
  unsigned grass, path;
};
// The first entry is also the default for a map that names no location.
constexpr Palette kPalettes[] = {
    {"meadow", 0x7BC950, 0xE8C07D},
    {"farm", 0x93C95A, 0xC99A5B},
    {"desert", 0xE9C98B, 0xD49A5A},
};

// Splits 0xRRGGBB into channels from 0 to 1, fully opaque: 0xFF8000 becomes 1, 0.502, 0.
engine::Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          1};
}

// Bounds of a level file: generous beside the shipped levels (at most 32 placements, 4 ground
// pieces, 90 m of track), tight enough that a file cannot make a level that never loads or a
// pick-up per frame for minutes (each one is a save).
constexpr size_t kMaxObjects = 400;
constexpr size_t kMaxGroundPieces = 100;
constexpr float kMaxExtent = 1000;    // m, every coordinate and every side of a ground piece
constexpr float kMaxRotation = 3600;  // degrees
// The lower limit also rules out zero and negative factors, which would flatten or mirror a piece.
constexpr float kMinScale = 0.05f, kMaxScale = 20;
constexpr float kMinTrackLength = 1;    // m from the start to the finish, along -z
constexpr size_t kMaxErrorsShown = 20;  // a file of broken entries is not a log of thousands

// Every map builds one of these under its finish; a map of that name would build itself.
constexpr const char* kFinishArch = "FinishArch";

// Collects located problems while reading one file.
class Reader {
 public:
  explicit Reader(std::string path) : path_(std::move(path)) {}
  std::vector<std::string> errors;

  // Beyond the limit problems are only counted: 25 of them give 20 full lines, and Finish adds one
  // line saying that 5 more are not listed.
  void Error(const std::string& where, const std::string& what) {
    if (errors.size() < kMaxErrorsShown)
      errors.push_back(fmt::format("{}: {}: {}", path_, where, what));
    else
      ++unshown_;
  }
  // Closes the list with the number of problems left out.
  void Finish() {
    // Pushes straight to the list, since Error would only count this line once the limit is
    // reached.
    if (unshown_ > 0)
      errors.push_back(fmt::format("{}: {} more problems not listed", path_, unshown_));
  }
  // Three numbers, each within +-limit (which also keeps them finite as floats).
  bool Vec3(const json& j, const std::string& where, glm::vec3& out, bool required,
            float limit = kMaxExtent) {
    if (!j.is_array() || j.size() != 3) {
      // An absent optional field returns false without an error, and `out` keeps its default. So
      // false alone does not mean a bad file; the error list decides that.
      if (required || !j.is_null()) Error(where, "expected three numbers [x, y, z]");
      return false;
    }
    for (int i = 0; i < 3; ++i) {
      if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) {
        Error(where, "expected three numbers [x, y, z]");
        return false;
      }
      // The range is tested on the double, before the narrowing to float below.
      if (std::abs(j[i].get<double>()) > limit) {
        Error(where,
              fmt::format("{} is out of range (at most {} either way)", j[i].get<double>(), limit));
        return false;
      }
      out[i] = j[i].get<float>();
    }
    return true;
  }
  bool Colour(const json& j, const std::string& where, engine::Color& out) {
    // No colour given counts as success and leaves the caller's default in place.
    if (j.is_null()) return true;
    if (!j.is_string() || j.get<std::string>().size() != 7 || j.get<std::string>()[0] != '#') {
      Error(where, "expected a colour like \"#A0C850\"");
      return false;
    }
    // std::stoul throws when it finds no number to read; the catch turns that into a located error
    // instead of letting one bad colour end the loading.
    try {
      out = Hex(static_cast<unsigned>(std::stoul(j.get<std::string>().substr(1), nullptr, 16)));
    } catch (...) {
      Error(where, "expected a colour like \"#A0C850\"");
      return false;
    }
    return true;
  }

 private:
  std::string path_;
  size_t unshown_ = 0;
};

// The member, or null; a reference, so reading a field never copies the document under it.
const json& At(const json& j, const char* key) {
  // Static, so the returned reference stays valid after the call. A missing key, an explicit null
  // and a parent that is no object all look the same to the readers, which then apply their own
  // rule for a missing value.
  static const json kAbsent;
  if (!j.is_object()) return kAbsent;
  auto it = j.find(key);
  return it == j.end() ? kAbsent : *it;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// `maps` are the level maps registered so far: a map may neither take their names nor place
// them (a map of maps of maps would multiply without bound).
bool Parse(engine::Engine& engine, Reader& r, const std::string& text,
           const std::vector<std::string>& maps, LevelMap& map) {
  // Only unreadable text or a document that is no object ends the parse early. After that, each
  // section is checked even if an earlier one failed, so one run can list a file's problems
  // together. On failure `map` may be partly filled and must be dropped.
  json doc;
  if (const std::string error = Managers::DataSystem::ParseDataText(text, doc); !error.empty()) {
    r.Error("document", error);
    return false;
  }
  if (!doc.is_object()) {
    r.Error("document", "expected an object");
    return false;
  }
  if (const json& name = At(doc, "name"); !name.is_string() || name.get<std::string>().empty()) {
    r.Error("name", "expected the map's template name");
  } else if (Contains(maps, name.get<std::string>())) {
    r.Error("name", fmt::format("\"{}\" is taken by another level map", name.get<std::string>()));
  } else if (name.get<std::string>() == kFinishArch ||
             engine.templates().Has(name.get<std::string>())) {
    r.Error("name", fmt::format("\"{}\" is the name of one of the game's templates; a map needs "
                                "a name of its own",
                                name.get<std::string>()));
  } else {
    map.name = name.get<std::string>();
  }
  // The two results guard the distance check below, so an unreadable point is not reported a
  // second time through its default of 0. With the start at z 0, a finish at z -1 just passes and
  // one at -0.5 does not.
  const bool hasStart = r.Vec3(At(doc, "start"), "start", map.start, true);
  const bool hasFinish = r.Vec3(At(doc, "finish"), "finish", map.finish, true);
  r.Vec3(At(doc, "startRotation"), "startRotation", map.startRotation, false, kMaxRotation);
  // The horse jumps towards -z: a finish anywhere else can never be reached.
  if (hasStart && hasFinish && map.finish.z > map.start.z - kMinTrackLength)
    r.Error("finish", fmt::format("must lie at least {} m ahead of the start along -z (the "
                                  "track runs towards -z; start z {}, finish z {})",
                                  kMinTrackLength, map.start.z, map.finish.z));

  const Palette* palette = &kPalettes[0];
  if (const json& loc = At(doc, "location"); loc.is_string()) {
    auto it = std::find_if(std::begin(kPalettes), std::end(kPalettes),
                           [&](const Palette& p) { return loc.get<std::string>() == p.name; });
    if (it == std::end(kPalettes))
      r.Error("location", fmt::format("unknown location \"{}\"", loc.get<std::string>()));
    else
      palette = &*it;
  }
  map.grass = Hex(palette->grass);
  map.path = Hex(palette->path);

  const json& ground = At(doc, "ground");
  // Ground is required and may not be empty, unlike the list of objects further down.
  if (!ground.is_array() || ground.empty()) {
    r.Error("ground", "expected a list of ground pieces");
  } else if (ground.size() > kMaxGroundPieces) {
    r.Error("ground", fmt::format("{} pieces; a level map holds at most {}", ground.size(),
                                  kMaxGroundPieces));
  } else {
    for (size_t i = 0; i < ground.size(); ++i) {
      const std::string where = fmt::format("ground[{}]", i);
      GroundPiece g;
      // Set before the optional colour is read, so a piece without one takes the location's path
      // colour.
      g.color = map.path;
      r.Vec3(At(ground[i], "at"), where + ".at", g.at, true);
      // The sides are compared only after a successful read, so a malformed size gives one error
      // and not two.
      if (r.Vec3(At(ground[i], "size"), where + ".size", g.size, true) &&
          (g.size.x <= 0 || g.size.y <= 0 || g.size.z <= 0))
        r.Error(where + ".size", "every side must be above 0");
      r.Vec3(At(ground[i], "rotation"), where + ".rotation", g.rotation, false, kMaxRotation);
      r.Colour(At(ground[i], "color"), where + ".color", g.color);
      map.ground.push_back(g);
    }
  }
  const json& objects = At(doc, "objects");
  // A missing list is allowed: the size of a JSON null is 0, so it passes the limit check, and the
  // is_array test in the loop then skips it.
  if (!objects.is_null() && !objects.is_array()) {
    r.Error("objects", "expected a list");
  } else if (objects.size() > kMaxObjects) {
    r.Error("objects", fmt::format("{} placements; a level map holds at most {}", objects.size(),
                                   kMaxObjects));
  } else {
    for (size_t i = 0; objects.is_array() && i < objects.size(); ++i) {
      const std::string where = fmt::format("objects[{}]", i);
      Placement p;
      const json& name = At(objects[i], "template");
      if (!name.is_string()) {
        r.Error(where + ".template", "expected a template name");
      } else {
        // A level map is tested for first because registered maps are templates too, and the plain
        // lookup would accept them.
        p.templateName = name.get<std::string>();
        if (Contains(maps, p.templateName))
          r.Error(where + ".template",
                  fmt::format("\"{}\" is a level map; a map cannot hold another", p.templateName));
        else if (!engine.templates().Has(p.templateName))
          r.Error(where + ".template", fmt::format("unknown template \"{}\"", p.templateName));
      }
      r.Vec3(At(objects[i], "at"), where + ".at", p.at, true);
      r.Vec3(At(objects[i], "rotation"), where + ".rotation", p.rotation, false, kMaxRotation);
      if (r.Vec3(At(objects[i], "scale"), where + ".scale", p.scale, false, kMaxScale) &&
          (p.scale.x < kMinScale || p.scale.y < kMinScale || p.scale.z < kMinScale))
        r.Error(where + ".scale", fmt::format("every factor must be at least {}", kMinScale));
      // Added even after an error, as the next entries still need checking; the false result keeps
      // such a map from being built.
      map.objects.push_back(p);
    }
  }
  // Judges all that the reader has collected, so each file needs a reader of its own.
  return r.errors.empty();
}

// The map's scene objects, shared meshes and materials made once per registered map.
void Build(engine::GameObject& root, const LevelMap& map,
           const std::shared_ptr<const std::vector<render::MaterialPtr>>& groundMaterials,
           const render::MaterialPtr& grassMaterial) {
  engine::Engine& e = root.engine();
  auto& model = root.AddComponent<MainMapModel>();

  auto& start = e.CreateObject("PlayerStartPoint", &root.transform());
  start.transform().SetLocalPosition(map.start);
  start.transform().SetLocalEulerAngles(map.startRotation);
  auto& finish = e.CreateObject("PlayerFinishPoint", &root.transform());
  finish.transform().SetLocalPosition(map.finish);
  // Left at the root's origin, so the placements' coordinates are the map's own.
  auto& obstacles = e.CreateObject("Obstacles", &root.transform());
  model.playerStartPoint = &start;
  model.playerFinishPoint = &finish;
  model.obstaclesParent = &obstacles;

  // The wide field the track runs through: floor for a horse that leaves the path.
  const float minZ = std::min(map.start.z, map.finish.z) - 40;
  // The field reaches 40 m past both ends: start z 0 and finish z -90 give -130 to 40, a box 170
  // long centred on -45.
  const float maxZ = std::max(map.start.z, map.finish.z) + 40;
  auto& field = e.CreateObject("Field", &root.transform());
  field.SetTag("Ground");
  // Half the box's height of 1 below zero, which puts its top at y 0.
  field.transform().SetLocalPosition({0, -0.5f, (minZ + maxZ) * 0.5f});
  field.AddComponent<engine::BoxCollider>().SetSize({200, 1, maxZ - minZ});
  auto& fieldLook = e.CreateObject("FieldLook", &field.transform());
  // The visible plane ends up at y -0.01 (-0.5 + 0.49), just under the collider's top, so it does
  // not share a plane with a surface drawn at y 0 and flicker against it.
  fieldLook.transform().SetLocalPosition({0, 0.49f, 0});
  fieldLook
      .AddComponent<render::MeshRenderer>(render::Meshes::Plane(200, maxZ - minZ, 1), grassMaterial)
      .castShadows = false;

  auto& groundParent = e.CreateObject("Ground", &root.transform());
  for (size_t i = 0; i < map.ground.size(); ++i) {
    const GroundPiece& g = map.ground[i];
    auto& piece = e.CreateObject("GroundPiece", &groundParent.transform());
    piece.SetTag("Ground");
    piece.transform().SetLocalPosition(g.at);
    piece.transform().SetLocalEulerAngles(g.rotation);
    piece.AddComponent<engine::BoxCollider>().SetSize(g.size);
    // The materials are matched by index: they were made from the same list in the same order, one
    // for each piece.
    piece.AddComponent<render::MeshRenderer>(render::Meshes::Box(g.size), (*groundMaterials)[i]);
  }
  for (const Placement& p : map.objects) {
    auto* copy = e.templates().InstantiateUnder(p.templateName, obstacles.transform());
    if (!copy) continue;
    copy->transform().SetLocalPosition(p.at);
    copy->transform().SetLocalEulerAngles(p.rotation);
    // Sets the scale even when the file gave none, so the default of 1 replaces any scale on the
    // template's root.
    copy->transform().SetLocalScale(p.scale);
  }
  // The arch is optional. As a child of the finish point it moves along if the finish is moved
  // later.
  if (e.templates().Has(kFinishArch))
    if (auto* arch = e.templates().InstantiateUnder(kFinishArch, finish.transform()))
      arch->transform().SetLocalPosition({0, 0, 0});
}

}  // namespace

bool RegisterLevelMap(engine::Engine& engine, const std::string& displayPath,
                      const std::string& text, LevelMapReport& report) {
  Reader reader(displayPath);
  // Shared ownership, because the callback registered below outlives this function and reads the
  // map at each instantiation.
  auto map = std::make_shared<LevelMap>();
  if (!Parse(engine, reader, text, report.registered, *map)) {
    reader.Finish();
    for (const auto& e : reader.errors) {
      engine::Log::Error(e);
      report.errors.push_back(e);
    }
    return false;
  }
  auto materials = std::make_shared<std::vector<render::MaterialPtr>>();
  // One material per ground piece, in list order; Build relies on this when it indexes them.
  for (const auto& g : map->ground) materials->push_back(render::Material::Lit(g.color));
  auto grass = render::Material::Lit(map->grass);
  engine.templates().Register(map->name, [map, materials, grass](engine::GameObject& root) {
    Build(root, *map, materials, grass);
  });
  // Recorded only after a successful registration. From here on, later files can neither take this
  // name nor place this map.
  report.registered.push_back(map->name);
  return true;
}

LevelMapReport RegisterLevelMaps(engine::Engine& engine, const std::string& dir,
                                 const std::string& displayDir) {
  LevelMapReport report;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // An unreadable folder gives no entries, so without this check it would look like a folder with
  // no levels.
  if (ec) {
    const std::string e =
        fmt::format("{}: cannot read the level folder ({})", displayDir, ec.message());
    engine::Log::Error(e);
    report.errors.push_back(e);
    return report;
  }
  // Directory order is unspecified, and the first file to claim a name keeps it. Sorting makes
  // that repeatable: if a.json and b.json use the same name, a.json is registered and b.json is
  // refused.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string text, why;
    const std::string shown = displayDir + "/" + f.filename().string();
    if (!Managers::DataSystem::ReadDataFile(f.string(), text, why).ok()) {
      const std::string e = shown + ": " + why;
      engine::Log::Error(e);
      report.errors.push_back(e);
      // One unreadable file is reported and skipped; the rest still load.
      continue;
    }
    // The result can be ignored here, as a failure has already been logged and added to the
    // report.
    RegisterLevelMap(engine, shown, text, report);
  }
  return report;
}

}  // namespace Game::MainGame::MainMapSystem
