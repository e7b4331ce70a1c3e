#pragma once
// Shorthands for writing looks: placements, colours, and shapes several looks share.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"
#include "game/horse/skins/Look.h"

namespace Horse::Skins::Kit {

namespace Meshes = engine::render::Meshes;
using engine::Color;
using engine::render::MeshPtr;

// A placement: moved to `p`, turned by Euler degrees, scaled.
glm::mat4 At(glm::vec3 p, glm::vec3 euler = glm::vec3(0), glm::vec3 scale = glm::vec3(1));
// The placement that lays a shape's +y axis from `a` to `b`, centred between them; a unit-high
// shape then spans the segment when `stretch` is true.
glm::mat4 Between(glm::vec3 a, glm::vec3 b, bool stretch = false);
// A point given under "Rig" (the horse standing at its rest pose, facing +z) in a piece's own
// frame: shapes that must meet across pieces are placed from one picture of the whole horse.
glm::vec3 InPiece(Piece piece, glm::vec3 rigPoint);
// The turn that makes a shape on the piece stand as it would under "Rig" (upright on a tilted
// neck or head), as Euler degrees.
glm::vec3 Upright(Piece piece);
Color Hex(std::uint32_t rgb);
// A flat polygon (a convex outline, in order) seen from both sides: the renderer culls faces
// seen from behind.
MeshPtr Panel(const std::vector<glm::vec3>& outline);
Color Mix(Color a, Color b, float t);

// A capsule from `a` to `b` (its caps reach the points).
void Limb(Look& look, Piece on, glm::vec3 a, glm::vec3 b, float radius, Color color,
          int segments = 6);
// An arc of capsules in a plane across the piece's z axis at `z`: points (rx cos a, ry sin a)
// about `centre`, from angle `a0` to `a1` (degrees, 90 is straight up), in `segments` pieces.
void Arc(Look& look, Piece on, glm::vec3 centre, float rx, float ry, float a0, float a1,
         float radius, Color color, int segments = 6);
// A chain of rods through `points`, rounded at every bend and at the end, its radius running
// from `r0` to `r1` (tails, necks).
void Chain(Look& look, Piece on, const std::vector<glm::vec3>& points, float r0, float r1,
           Color color, int segments = 6);
// The same on all four legs: `upper` and `lower` placed in each leg's frame.
void OnLegs(Look& look, bool upper, const MeshPtr& mesh, const glm::mat4& at, Color color);
// The standard parts of all four legs stretched by `scale` (thinner, thicker).
void ShapeLegs(Look& look, glm::vec3 scale);
// Bands around the torso, across it from side to side (count of them, evenly along z).
void TorsoBands(Look& look, int count, float width, Color color, float z0 = -0.38f,
                float z1 = 0.38f);
// Rings around every leg piece at the given heights (fractions of the piece from its bottom).
void LegBands(Look& look, const std::vector<float>& at, float width, Color color);
// A saddle with a cloth under it, on the torso's back; `z` shifts it along the back.
void Saddle(Look& look, Color seat, Color cloth, float z = 0.0f);
// Feathered wings raised from the shoulders: `span` long, `feather` their colour.
void FeatherWings(Look& look, float span, Color feather, Color tip);
// Bat-like wings: ribs with a membrane between them.
void MembraneWings(Look& look, float span, Color rib, Color membrane);
// A horn on the forehead, pointing forwards and up.
void Horn(Look& look, float length, Color color, Color ring);
// Spots scattered over the torso's sides and back, from a fixed pattern.
void TorsoSpots(Look& look, int count, float size, Color color, std::uint32_t seed);
// Round tufts along the neck's back (a fluffy or upright mane).
void NeckTufts(Look& look, int count, float radius, Color color, float lift = 0.0f);

}  // namespace Horse::Skins::Kit
