#pragma once
// A skin's look: what is drawn on the rig's pieces. The rig itself (bodies, joints, masses,
// colliders) is the same for every skin; a look only chooses colours, which parts of the
// standard horse it keeps, the proportions of those drawn parts, and extra shapes that ride on
// the pieces (horns, wings, a rider...). Extras never collide: they are meshes, nothing more.
//
// Shapes are placed in a piece's own frame (see Rig::Rest): metres from the piece's centre.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"
#include "game/horse/RigLayout.h"

namespace Horse {

// The colours of the standard horse.
struct HorseSkinLook {
  engine::Color coat{0.55f, 0.33f, 0.18f, 1};
  engine::Color mane{0.18f, 0.1f, 0.06f, 1};
  engine::Color hooves{0.12f, 0.1f, 0.09f, 1};
  engine::Color markings{0.95f, 0.92f, 0.86f, 1};
  bool hasBlaze = true;   // white stripe on the face
  bool hasSocks = false;  // white lower legs
};

namespace Skins {

using Rig::Piece;

// The standard horse's drawn parts that a look keeps.
struct HorseParts {
  bool ears = true;
  bool mane = true;  // the strip along the neck
  bool forelock = true;
  bool muzzle = true;
  bool eyes = true;
  bool tail = true;
  bool hooves = true;
  bool belly = true;    // the lighter strip under the torso
  bool neck = true;     // false: the neck draws its extras only
  bool head = true;     // false: the head draws its extras only (and no ears, eyes or mane)
  bool torso = true;    // false: the torso draws its extras only (and no belly)
  bool legs = true;     // false: the legs draw their extras only (and no hooves)
  bool blocky = false;  // boxes in place of rounded boxes, capsules and cones
};

// One extra shape on a piece.
struct Part {
  Piece on = Piece::Torso;
  engine::render::MeshPart mesh;
};

struct Look {
  explicit Look(std::string model, HorseSkinLook colours = {});

  std::string model;  // the template's name
  HorseSkinLook colours;
  HorseParts parts;
  // Per piece, a placement of the standard parts it keeps (stretches and shifts them about the
  // piece's centre); extras are placed as given.
  std::array<glm::mat4, Rig::kPieceCount> shape;
  std::vector<Part> extras;

  Look& Add(Piece on, engine::render::MeshPtr mesh, const glm::mat4& at, engine::Color color);
  Look& Shape(Piece on, const glm::mat4& placement);
};

// A look's drawn mesh for every piece: the kept standard parts in their proportions, then its
// extras, combined and faceted.
using PieceMeshes = std::array<engine::render::MeshPtr, Rig::kPieceCount>;
PieceMeshes BuildMeshes(const Look& look);

}  // namespace Skins
}  // namespace Horse
