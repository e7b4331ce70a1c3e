// Rider looks: every rider skin is a figure of its own in the saddle, told apart from every other
// by its outline (seen from behind, as the level's camera sees it, and from the side), not by
// its colours alone; and nothing it wears or carries sinks into the ground or strays off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "game/economy/Skin.h"
#include "game/horse/RigLayout.h"
#include "game/horse/skins/Kit.h"
#include "game/horse/skins/Rider.h"
#include "game/horse/skins/SkinLooks.h"

using Horse::Skins::Look;
namespace Rig = Horse::Rig;
namespace Riders = Horse::Skins::Riders;

namespace {

bool IsRider(const std::string& model) {
  return model.ends_with("_Humanoid");
}

std::vector<Look> RiderLooks() {
  std::vector<Look> out;
  for (Look& look : Horse::Skins::AllLooks())
    if (IsRider(look.model)) out.push_back(std::move(look));
  return out;
}

// Every drawn triangle of a look at the rig's rest pose, in the "Rig" frame (facing +z).
using Triangle = std::array<glm::vec3, 3>;
std::vector<Triangle> RestTriangles(const Look& look) {
  const Horse::Skins::PieceMeshes meshes = Horse::Skins::BuildMeshes(look);
  std::vector<Triangle> out;
  for (int i = 0; i < Rig::kPieceCount; ++i) {
    const Rig::Rest& rest = Rig::kRest[static_cast<size_t>(i)];
    const glm::mat4 at = glm::translate(glm::mat4(1), rest.position) *
                         glm::mat4_cast(engine::EulerDegrees(rest.euler));
    const auto& v = meshes[static_cast<size_t>(i)]->vertices();
    const auto& idx = meshes[static_cast<size_t>(i)]->indices();
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
      Triangle t;
      for (int c = 0; c < 3; ++c) t[c] = glm::vec3(at * glm::vec4(v[idx[k + c]].position, 1));
      out.push_back(t);
    }
  }
  return out;
}

// A black-and-white picture of what a view covers: a grid over a fixed window of the plane
// the view looks at, a cell set when a triangle covers its centre.
struct View {
  const char* name;
  int u, v;  // the axes of the plane: 0 x, 1 y, 2 z
  glm::vec2 min, max;
};
constexpr View kBehind{"behind", 0, 1, {-1.1f, -0.1f}, {1.1f, 2.1f}};
constexpr View kSide{"side", 2, 1, {-1.6f, -0.1f}, {1.8f, 2.1f}};
constexpr int kGrid = 160;

using Silhouette = std::vector<bool>;

Silhouette Outline(const std::vector<Triangle>& triangles, const View& view) {
  Silhouette cells(kGrid * kGrid, false);
  const glm::vec2 cell = (view.max - view.min) / static_cast<float>(kGrid);
  for (const Triangle& t : triangles) {
    glm::vec2 p[3];
    for (int c = 0; c < 3; ++c) p[c] = (glm::vec2(t[c][view.u], t[c][view.v]) - view.min) / cell;
    const float area =
        (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::abs(area) < 1e-9f) continue;  // seen edge on
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    const int x1 =
        std::min(kGrid - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 =
        std::min(kGrid - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 q(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        auto edge = [&](glm::vec2 a, glm::vec2 b) {
          return ((b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y)) * area;
        };
        if (edge(p[0], p[1]) >= 0 && edge(p[1], p[2]) >= 0 && edge(p[2], p[0]) >= 0)
          cells[static_cast<size_t>(y * kGrid + x)] = true;
      }
  }
  return cells;
}

// The share of cells covered by one outline and not the other, of the cells either covers.
float Difference(const Silhouette& a, const Silhouette& b) {
  int either = 0, one = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    either += a[i] || b[i];
    one += a[i] != b[i];
  }
  return either ? static_cast<float>(one) / static_cast<float>(either) : 0.0f;
}

int Covered(const Silhouette& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), true));
}

// The plainest rider: the figure in the saddle and nothing else.
Look PlainRider() {
  Look l("Plain_Humanoid");
  Riders::AddRider(l, Riders::Rider{}, engine::Color::Black(), engine::Color::White());
  return l;
}

}  // namespace

TEST(RiderLooks, EveryRiderSkinHasALookOfItsOwn) {
  std::vector<std::string> expected;
  for (const auto& n : Utilities::Json::EnumNames<Managers::ShopManager::Skin>::kNames)
    if (IsRider(std::string(n.name))) expected.push_back(fmt::format("Horse_{}", n.name));
  std::vector<std::string> models;
  for (const Look& look : RiderLooks()) models.push_back(look.model);
  std::sort(expected.begin(), expected.end());
  std::sort(models.begin(), models.end());
  EXPECT_EQ(models, expected);
  EXPECT_EQ(models.size(), 24u);
}

TEST(RiderLooks, EveryRiderStandsOutFromThePlainRiderAndFromEveryOtherByItsOutline) {
  // From behind alone some pairs are close (a hat against a hood); from the side alone others
  // are. A look must differ in one view or the other by at least what raising an arm changes
  // (about 0.06 from behind); another hair style or a cap changes under 0.02, colours nothing.
  constexpr float kMinDifference = 0.06f;
  std::vector<Look> looks = RiderLooks();
  looks.push_back(PlainRider());
  struct Outlines {
    std::string model;
    Silhouette behind, side;
  };
  std::vector<Outlines> all;
  for (const Look& look : looks) {
    const auto triangles = RestTriangles(look);
    all.push_back({look.model, Outline(triangles, kBehind), Outline(triangles, kSide)});
    ASSERT_GT(Covered(all.back().behind), 500) << look.model;
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const float d =
          std::max(Difference(all[i].behind, all[j].behind), Difference(all[i].side, all[j].side));
      EXPECT_GE(d, kMinDifference) << all[i].model << " and " << all[j].model << " differ by " << d;
    }
}

TEST(RiderLooks, EveryRiderSitsHighInTheSaddleAndKeepsClearOfTheGround) {
  // At rest the hooves stand on y = 0: nothing drawn may reach below it (a robe, a tail, a
  // case carried low), and nothing may stray far from the horse, where a misplaced part ends.
  for (const Look& look : RiderLooks()) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Triangle& t : RestTriangles(look))
      for (const glm::vec3& p : t) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
    SCOPED_TRACE(look.model);
    EXPECT_GE(lo.y, -0.001f);
    EXPECT_GT(hi.y, Rig::kTorsoY + Riders::kHead.y);  // a head above the saddle at least
    EXPECT_LT(hi.y, 2.2f);
    EXPECT_LT(std::max(-lo.x, hi.x), 0.8f);
    EXPECT_LT(std::max(-lo.z, hi.z), 1.6f);
  }
}
