/*
 * Turns a recorded look into one drawn mesh per rig piece. A Look only collects data: colours,
 * kept parts, a placement per piece and a list of extras. BuildMeshes then goes piece by piece:
 * StandardParts gives the horse's own parts, the piece's placement reshapes them, the extras are
 * appended as given, and the result is combined and flattened. A look must therefore be complete
 * before BuildMeshes is called.
 */
#include "game/horse/skins/Look.h"

#include "game/horse/skins/Kit.h"

namespace Horse::Skins {
namespace {

using engine::Color;
using engine::render::MeshPart;
using engine::render::MeshPtr;
using Kit::At;
using Kit::Mix;
namespace Meshes = engine::render::Meshes;
using namespace Rig;

// Rounded shapes of the standard horse, or boxes of the same extent for a blocky look.
struct Shapes {
  bool blocky;
  MeshPtr Rounded(glm::vec3 size, float radius) const {
    return blocky ? Meshes::Box(size) : Meshes::RoundedBox(size, radius, 1);
  }
  MeshPtr Capsule(float radius, float height, int segments) const {
    // A square of side 1.8r covers 3.24r², close to the circle's 3.14r², so a blocky limb keeps
    // its bulk.
    return blocky ? Meshes::Box({radius * 1.8f, height, radius * 1.8f})
                  : Meshes::Capsule(radius, height, segments, 1);
  }
  MeshPtr Cone(float radius, float height) const {
    return blocky ? Meshes::Box({radius * 1.4f, height, radius * 1.4f})
                  : Meshes::Cone(radius, height, 4);
  }
  MeshPtr Hoof(float radius, float height) const {
    return blocky ? Meshes::Box({radius * 2, height, radius * 2})
                  : Meshes::Cylinder(radius, height, 6);
  }
};

// The standard horse's parts on one piece, in its own frame.
std::vector<MeshPart> StandardParts(const Look& look, Piece piece) {
  const HorseSkinLook& c = look.colours;
  const HorseParts& keep = look.parts;
  const Shapes s{keep.blocky};
  std::vector<MeshPart> out;
  // A dropped piece breaks out with the list still empty, which leaves only its extras to draw.
  switch (piece) {
    case Piece::Torso:
      if (!keep.torso) break;
      out.push_back({s.Rounded(kTorsoSize, 0.1f), At({0, 0, 0}), c.coat});
      if (keep.belly)
        out.push_back({s.Rounded({0.3f, 0.06f, 0.7f}, 0.02f), At({0, -kTorsoSize.y * 0.5f, 0}),
                       Mix(c.coat, c.markings, 0.25f)});
      break;
    case Piece::Neck:
      if (!keep.neck) break;
      out.push_back({s.Capsule(0.09f, kNeckLength + 0.04f, 6), At({0, 0, 0}), c.coat});
      // The strip spans z -0.135 to -0.035 and the neck's radius is 0.09, so its root is buried
      // and 0.045 stands out.
      if (keep.mane)
        out.push_back(
            {s.Rounded({0.05f, kNeckLength, 0.1f}, 0.02f), At({0, 0.04f, -0.085f}), c.mane});
      break;
    case Piece::Head:
      if (!keep.head) break;
      out.push_back({s.Rounded(kHeadSize, 0.05f), At({0, 0, 0}), c.coat});
      if (keep.muzzle)
        out.push_back({s.Rounded({0.15f, 0.15f, 0.12f}, 0.04f), At({0, -0.02f, 0.17f}),
                       Mix(c.coat, c.hooves, 0.4f)});
      if (keep.ears) {
        out.push_back({s.Cone(0.035f, 0.1f), At({0.055f, 0.13f, -0.12f}), c.coat});
        out.push_back({s.Cone(0.035f, 0.1f), At({-0.055f, 0.13f, -0.12f}), c.coat});
      }
      if (keep.eyes) {
        // The eyes use the hooves' colour and the muzzle mixes it in, so recolouring the hooves
        // changes the face too.
        out.push_back({Meshes::Box({0.03f, 0.04f, 0.04f}), At({0.087f, 0.04f, 0.02f}), c.hooves});
        out.push_back({Meshes::Box({0.03f, 0.04f, 0.04f}), At({-0.087f, 0.04f, 0.02f}), c.hooves});
      }
      if (keep.forelock)
        out.push_back({s.Rounded({0.05f, 0.06f, 0.14f}, 0.02f), At({0, 0.1f, -0.1f}), c.mane});
      if (c.hasBlaze)
        out.push_back({Meshes::Box({0.04f, 0.02f, 0.26f}), At({0, 0.095f, 0.04f}), c.markings});
      break;
    case Piece::Tail:
      if (keep.tail)
        out.push_back({s.Capsule(0.055f, kTailLength + 0.04f, 5), At({0, 0.02f, 0}), c.mane});
      break;
    // Any piece without a case above is drawn as a leg, so a new piece that is not a leg needs its
    // own case.
    default:
      if (!keep.legs) break;
      if (IsUpperLeg(piece)) {
        out.push_back({s.Capsule(kLegRadius + 0.015f, kUpperLegLength + 0.06f, 6),
                       At({0, 0.02f, 0}), c.coat});
      } else {
        const Color sock = c.hasSocks ? c.markings : c.coat;
        out.push_back({s.Capsule(kLegRadius, kLowerLegLength, 6), At({0, 0.01f, 0}), sock});
        // Raised by half its 0.06 height, the hoof ends level with the lower leg's nominal length.
        if (keep.hooves)
          out.push_back({s.Hoof(kLegRadius + 0.012f, 0.06f),
                         At({0, -kLowerLegLength * 0.5f + 0.03f, 0}), c.hooves});
      }
      break;
  }
  return out;
}

}  // namespace

Look::Look(std::string modelName, HorseSkinLook c) : model(std::move(modelName)), colours(c) {
  // Identity leaves the standard parts as they are on pieces that Shape is not called for.
  shape.fill(glm::mat4(1));
}

Look& Look::Add(Piece on, MeshPtr mesh, const glm::mat4& at, Color color) {
  extras.push_back({on, {std::move(mesh), at, color}});
  return *this;
}

Look& Look::Shape(Piece on, const glm::mat4& placement) {
  // A second call for the same piece replaces the first placement; they do not accumulate.
  shape[static_cast<int>(on)] = placement;
  return *this;
}

PieceMeshes BuildMeshes(const Look& look) {
  PieceMeshes meshes;
  for (int i = 0; i < kPieceCount; ++i) {
    const auto piece = static_cast<Piece>(i);
    std::vector<MeshPart> parts = StandardParts(look, piece);
    // The look's matrix goes on the left, so it acts after the part's own placement: a y scale of
    // 2 also moves a part from y 0.1 to 0.2.
    for (MeshPart& p : parts) p.transform = look.shape[i] * p.transform;
    for (const Part& extra : look.extras)
      if (extra.on == piece) parts.push_back(extra.mesh);
    // The list is empty when a piece keeps no parts and has no extras; the result is dereferenced
    // at once, so a mesh is needed even then.
    auto mesh = Meshes::Combine(parts);
    mesh->Flatten();
    meshes[i] = std::move(mesh);
  }
  return meshes;
}

}  // namespace Horse::Skins
