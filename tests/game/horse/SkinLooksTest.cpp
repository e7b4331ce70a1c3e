// Skins: the shipped catalogue names a template for every skin, every skin's horse is the
// default's rig under other meshes, figures are meshes alone, and every skin has its names.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/economy/Skin.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseTemplates.h"
#include "game/horse/RigLayout.h"
#include "game/horse/SkinNames.h"
#include "game/horse/skins/SkinLooks.h"
#include "game/localization/TTextSource.h"
#include "support/TestEngine.h"

using engine::GameObject;
using Managers::DataSystem::DataManager;
using Managers::ShopManager::Skin;
namespace Data = Managers::DataSystem::Data;

namespace {

// Read from the enum's name table, so a skin added there joins every test below without further
// changes.
std::vector<Skin> AllSkins() {
  std::vector<Skin> out;
  for (const auto& n : Utilities::Json::EnumNames<Skin>::kNames) out.push_back(n.value);
  return out;
}

// Four decimals keep float noise out of the text, as the rigs are compared as strings.
std::string V(glm::vec3 v) {
  return fmt::format("({:.4f} {:.4f} {:.4f})", v.x, v.y, v.z);
}

// Everything about a copy that physics or play could feel, object by object in build order:
// names, placements, tags, layers, bodies, colliders and joints. Drawn meshes are left out.
void Describe(const GameObject& o, const std::string& path, std::ostringstream& out) {
  const auto& t = o.transform();
  // Local placement, the root's own included, so copies that are to be compared have to be made at
  // the same point.
  out << path << " at " << V(t.localPosition()) << V(t.localEulerAngles()) << V(t.localScale())
      << " tag " << o.tag() << " layer " << o.layer() << " active " << o.activeSelf() << "\n";
  if (auto* b = o.GetComponent<engine::Rigidbody>())
    out << "  body " << b->mass() << " " << b->drag() << " " << b->angularDrag() << " "
        << b->isKinematic() << " " << b->useGravity() << "\n";
  // Asks for the base type to get colliders of every shape; the casts below then add the sizes
  // that belong to each shape.
  for (auto* c : o.GetComponents<engine::Collider>()) {
    out << "  collider trigger " << c->isTrigger() << " friction " << c->friction() << " bounce "
        << c->bounciness();
    if (auto* box = dynamic_cast<engine::BoxCollider*>(c)) out << " box " << V(box->size());
    if (auto* s = dynamic_cast<engine::SphereCollider*>(c)) out << " sphere " << s->radius();
    if (auto* cap = dynamic_cast<engine::CapsuleCollider*>(c))
      out << " capsule " << cap->radius() << " " << cap->height() << " " << cap->direction();
    out << "\n";
  }
  for (auto* j : o.GetComponents<engine::Joint>()) {
    // The connected body is written by name, because a pointer would differ between two copies of
    // the same rig. A joint tied to no body gives a dash.
    out << "  joint to " << (j->connectedBody() ? j->connectedBody()->gameObject().name() : "-")
        << " anchor " << V(j->anchor()) << " collide " << j->enableCollision();
    // Only hinges and cone twists have limits to add; another kind of joint is described by its
    // common line alone.
    if (auto* h = dynamic_cast<engine::HingeJoint*>(j))
      out << " hinge " << h->useLimits() << " " << h->lowerLimit() << " " << h->upperLimit();
    if (auto* ct = dynamic_cast<engine::ConeTwistJoint*>(j))
      out << " cone " << V(ct->axis()) << " " << ct->swing1Limit() << " " << ct->swing2Limit()
          << " " << ct->twistLimit();
    out << "\n";
  }
  // Children follow in their stored order, so the same pieces built in another order count as a
  // different rig.
  for (const auto& child : o.children()) Describe(*child, path + "/" + child->name(), out);
}

// The path starts empty, which leaves out the root's name: templates named differently can still
// give equal texts.
std::string RigOf(const GameObject& root) {
  std::ostringstream out;
  Describe(root, "", out);
  return out.str();
}

// The engine with the horse templates and the shipped catalogue.
class SkinsFixture : public ::testing::Test {
 protected:
  // The physics world and the templates are set up before any copy is made. The DataManager gets
  // no load call here; tests read the catalogue straight after it is added.
  SkinsFixture() : engine_("skins") {
    engine::PhysicsWorld::Of(*engine_);
    Horse::RegisterHorseTemplates(*engine_);
    data_ = &engine_->CreateObject("data").AddComponent<DataManager>();
  }
  // The copy belongs to the engine. Callers check the result for null before they use it.
  GameObject* Make(const std::string& name, glm::vec3 at = glm::vec3(0)) {
    return engine_->templates().Instantiate(name, at);
  }

  testing_support::TestEngine engine_;
  DataManager* data_ = nullptr;
};

TEST_F(SkinsFixture, EverySkinHasAnEnabledEntryWithItsOwnTemplateAndIcons) {
  // Shared by all skins in the loop: insert reports false for a name already seen, which is how a
  // template or icon used twice is found.
  std::set<std::string> models, icons;
  for (Skin skin : AllSkins()) {
    SCOPED_TRACE(Managers::ShopManager::SkinName(skin));
    const Data::HorseInfoData* info = data_->GetHorseDataByType(skin);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->isDisabled);
    EXPECT_EQ(info->model.name, Horse::SkinTemplateName(skin));
    EXPECT_TRUE(engine_->templates().Has(info->model.name)) << info->model.name;
    EXPECT_TRUE(engine_->templates().Has(Horse::FigureTemplateName(info->model.name)));
    EXPECT_TRUE(models.insert(info->model.name).second) << "shared template " << info->model.name;
    // All three sizes go into one set, so the small icon of one skin may not serve as the big icon
    // of another either.
    for (const auto* icon : {&info->smallIcon, &info->bigIcon, &info->bigIconHidden}) {
      EXPECT_FALSE(icon->name.empty());
      EXPECT_TRUE(icons.insert(icon->name).second) << "shared icon " << icon->name;
    }
  }
  // Every skin was found above, so an equal count leaves no room for a second entry or a stray
  // one.
  EXPECT_EQ(data_->GetHorseResources().horseInfoDatas.size(), AllSkins().size())
      << "one entry per skin, no doubles";
}

// Templates are registered by the skins' names and find their look when first used: a look
// named otherwise would never be drawn, a skin without one would be the standard horse.
TEST(SkinLooks, EverySkinHasExactlyOneLookUnderItsTemplateName) {
  // Counts looks by name, then strikes out each name a skin claims. What remains at the end
  // belongs to no skin.
  std::map<std::string, int> looks;
  for (const auto& look : Horse::Skins::AllLooks()) ++looks[look.model];
  for (Skin skin : AllSkins()) {
    const std::string model = Horse::SkinTemplateName(skin);
    // Indexing a missing name creates an entry of 0, so a skin without a look fails here as 0
    // against 1, and two looks of one name fail as 2.
    EXPECT_EQ(looks[model], 1) << model;
    looks.erase(model);
  }
  for (const auto& [model, count] : looks) ADD_FAILURE() << "a look no skin uses: " << model;
}

TEST_F(SkinsFixture, EverySkinIsTheDefaultRigUnderItsOwnMeshes) {
  GameObject* reference = Make(Horse::kDefaultHorseTemplate);
  ASSERT_NE(reference, nullptr);
  const std::string rig = RigOf(*reference);
  // Makes sure the text really holds bodies and joints. Without this, rigs described as bare
  // objects would all match and prove nothing.
  ASSERT_NE(rig.find("body"), std::string::npos);
  ASSERT_NE(rig.find("joint"), std::string::npos);
  for (Skin skin : AllSkins()) {
    const std::string model = data_->GetHorseModelByType(skin).name;
    SCOPED_TRACE(model);
    GameObject* copy = Make(model);
    ASSERT_NE(copy, nullptr);
    // One string compare covers the whole rig; on failure the differing line names the object by
    // its path.
    EXPECT_EQ(RigOf(*copy), rig);
    auto* horse = copy->GetComponent<Horse::HorseModel>();
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(horse->_horseRigidModelController->rigidBodies.size(),
              static_cast<size_t>(Horse::Rig::kPieceCount));
    for (auto* r : copy->GetComponentsInChildren<engine::render::MeshRenderer>(true))
      ASSERT_TRUE(r->mesh) << r->gameObject().name();
  }
}

// A figure is what a picture of the skin needs: the horse's own meshes, each where the horse's
// piece stands before it moves, and nothing that simulates.
TEST_F(SkinsFixture, FigureIsTheHorsesMeshesAtRestWithNoBodies) {
  for (Skin skin : AllSkins()) {
    const std::string model = data_->GetHorseModelByType(skin).name;
    SCOPED_TRACE(model);
    // Horse and figure stand ten metres apart, so positions are compared relative to each root. No
    // frame runs in this test, so physics has not yet moved the horse's pieces.
    GameObject* horse = Make(model, {5, 0, 0});
    GameObject* figure = Make(Horse::FigureTemplateName(model), {-5, 0, 0});
    ASSERT_NE(horse, nullptr);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->GetComponentsInChildren<engine::Rigidbody>(true).empty());
    EXPECT_TRUE(figure->GetComponentsInChildren<engine::Collider>(true).empty());
    EXPECT_TRUE(figure->GetComponentsInChildren<engine::Joint>(true).empty());
    EXPECT_TRUE(figure->GetComponentsInChildren<Horse::HorseModel>(true).empty());

    // Each body's drawn mesh, and where it stands relative to its root.
    std::map<std::string, std::pair<engine::render::MeshPtr, glm::vec3>> pieces;
    for (auto* b : horse->GetComponentsInChildren<engine::Rigidbody>(true)) {
      auto* visual = b->gameObject().transform().Find("Visual");
      ASSERT_NE(visual, nullptr) << b->gameObject().name();
      // Keyed by the body's name, so piece names must be unique within the horse: a repeated name
      // would overwrite its entry and lose a piece.
      pieces[b->gameObject().name()] = {
          visual->gameObject().GetComponent<engine::render::MeshRenderer>()->mesh,
          visual->position() - horse->transform().position()};
    }
    const auto renderers = figure->GetComponentsInChildren<engine::render::MeshRenderer>(true);
    // Equal counts rule out a figure that lacks a piece; the lookup in the loop rules out one the
    // horse does not have.
    ASSERT_EQ(renderers.size(), pieces.size());
    size_t vertices = 0;
    for (auto* r : renderers) {
      // The renderer sits on a child object, so the piece's name is that of its parent.
      const std::string piece = r->gameObject().transform().parent()->gameObject().name();
      ASSERT_TRUE(pieces.count(piece)) << piece;
      // Compares the pointers: the figure must draw the very mesh the horse draws, not an equal
      // copy.
      EXPECT_EQ(r->mesh, pieces[piece].first) << piece;
      const glm::vec3 at = r->gameObject().transform().position() - figure->transform().position();
      EXPECT_LT(glm::length(at - pieces[piece].second), 1e-4f) << piece;
      vertices += r->mesh->vertices().size();
    }
    // Empty meshes would pass all the checks above, so at least something has to be drawn.
    EXPECT_GT(vertices, 0u);
  }
}

// Copies of one skin draw the same look meshes: respawns build none.
TEST_F(SkinsFixture, CopiesOfASkinShareItsLookMeshes) {
  // Collects the addresses of the meshes on objects named "Visual", in tree order; other renderers
  // on the horse are left out.
  auto lookMeshes = [](const GameObject& root) {
    std::vector<const engine::render::Mesh*> out;
    for (auto* r : root.GetComponentsInChildren<engine::render::MeshRenderer>(true))
      if (r->gameObject().name() == "Visual") out.push_back(r->mesh.get());
    return out;
  };
  GameObject* a = Make("Horse_Zebra");
  GameObject* b = Make("Horse_Zebra");
  GameObject* other = Make("Horse_Donkey");
  ASSERT_TRUE(a && b && other);
  const auto ma = lookMeshes(*a);
  // A full set of pieces, so the comparison below cannot succeed on two empty lists.
  ASSERT_EQ(ma.size(), static_cast<size_t>(Horse::Rig::kPieceCount));
  EXPECT_EQ(lookMeshes(*b), ma);
  // One differing mesh is enough here; the two skins may share the rest.
  EXPECT_NE(lookMeshes(*other), ma);
}

TEST(SkinNames, EverySkinHasItsOwnNameInEnglishAndRussian) {
  // Names are kept by language, so a name spelled the same in English and Russian is no clash.
  std::map<std::string, std::set<std::string>> seen;
  for (const char* language : {"EN", "RU"}) {
    // A fresh engine for each language, so no texts carry over from the one before.
    testing_support::TestEngine e(std::string("skin-names-") + language);
    auto& texts = e->CreateObject("texts").AddComponent<TTools::TTextSource>();
    texts.resource = "Localization";
    texts.runtimeLanguageDefinition = false;
    texts.language = language;
    // Listening starts before Init, so complaints from loading the texts are caught along with
    // those from the lookups.
    engine::LogCapture log;
    texts.Init();
    for (Skin skin : AllSkins()) {
      const std::string key = Horse::SkinNameKey(skin);
      SCOPED_TRACE(key);
      EXPECT_EQ(key, "skin_name_" + std::string(Horse::SkinCodeName(skin)));
      const std::string name = texts.GetLocalText(key);
      EXPECT_FALSE(name.empty());
      EXPECT_TRUE(seen[language].insert(name).second) << "two skins named " << name;
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.records().empty()) << log.records().front().message;
  }
}

TEST(SkinNames, CodeNamesRoundTripAndUnknownOnesAreRefused) {
  // Code to name and back must give the same skin, which also means no two skins share a code
  // name.
  for (Skin skin : AllSkins()) EXPECT_EQ(Horse::SkinFromCodeName(Horse::SkinCodeName(skin)), skin);
  EXPECT_EQ(Horse::SkinFromCodeName("zebra"), std::nullopt);  // spelled exactly
  EXPECT_EQ(Horse::SkinFromCodeName(""), std::nullopt);
  // A value outside the enum gives an empty key, not a key with nothing after the prefix.
  EXPECT_EQ(Horse::SkinNameKey(static_cast<Skin>(999)), "");
}

}  // namespace
