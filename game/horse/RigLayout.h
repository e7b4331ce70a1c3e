#pragma once
// The horse rig's measures, shared by the template that builds the bodies and the looks that
// dress them. Every skin stands on this one rig: its bodies, joints, masses and colliders are
// the same for all, so the tuned jump is too.
//
// The rig stands on y = 0. The pieces are laid out facing +z under "Rig", which turns them
// round to face -z: the catalogue's jump vector leans towards -z and its spin (about the body's
// x axis) somersaults a horse facing -z forwards, so the horse travels head first. A pony-sized
// horse: standing, the torso's centre is below the move controller's turning height (0.7 m), so
// a horse at rest on flat ground at y = 0 does not spin; every jump lifts it above.
#include <array>

#include <glm/glm.hpp>

namespace Horse::Rig {

constexpr float kLift = 0.02f;  // clearance so the hooves do not start inside the ground
constexpr glm::vec3 kTorsoSize{0.36f, 0.34f, 0.9f};
constexpr float kTorsoY = 0.63f + kLift;
constexpr float kLegTopY = kTorsoY - 0.15f;
constexpr float kUpperLegLength = 0.22f;
constexpr float kLowerLegLength = kLegTopY - kUpperLegLength - kLift;
constexpr float kLegRadius = 0.055f;
constexpr float kLegX = 0.11f;
constexpr float kLegZ = 0.32f;
constexpr float kNeckLength = 0.34f;
constexpr float kNeckTilt = 40.0f;  // degrees forward from upright
constexpr glm::vec3 kNeckPos{0, kTorsoY + 0.24f, 0.5f};
constexpr glm::vec3 kHeadSize{0.17f, 0.19f, 0.36f};
constexpr glm::vec3 kHeadPos{0, kTorsoY + 0.30f, 0.72f};
constexpr float kHeadTilt = 25.0f;  // nose down
constexpr glm::vec3 kTailPos{0, kTorsoY + 0.02f, -0.56f};
constexpr float kTailTilt = -35.0f;  // hangs backwards and down
constexpr float kTailLength = 0.3f;

// Masses kept within a factor of ten of their neighbours: Bullet's solver goes soft and
// jittery on larger ratios across a joint.
constexpr float kTorsoMass = 4.0f;
constexpr float kNeckMass = 1.2f;
constexpr float kHeadMass = 0.8f;
constexpr float kUpperLegMass = 0.8f;
constexpr float kLowerLegMass = 0.5f;
constexpr float kTailMass = 0.4f;

// The rig's pieces, in the order the template makes their bodies.
enum class Piece : int {
  Torso,
  Neck,
  Head,
  Tail,
  FrontLeftUpper,
  FrontLeftLower,
  FrontRightUpper,
  FrontRightLower,
  HindLeftUpper,
  HindLeftLower,
  HindRightUpper,
  HindRightLower,
};
constexpr int kPieceCount = 12;

// Where a piece rests under "Rig" (position, Euler degrees): its body starts there, and so does
// a figure of the look without bodies. Local frames: the torso's and head's +z point to the
// nose and +y up; the neck's, the legs' and the tail's +y run along them (the neck's up to the
// head, the legs' up to the hip, the tail's from its root down to its tip).
struct Rest {
  const char* name;
  glm::vec3 position;
  glm::vec3 euler;
};

inline constexpr std::array<Rest, kPieceCount> kRest = {{
    {"Torso", {0, kTorsoY, 0}, {0, 0, 0}},
    {"Neck", kNeckPos, {kNeckTilt, 0, 0}},
    {"Head", kHeadPos, {kHeadTilt, 0, 0}},
    {"Tail", kTailPos, {kTailTilt - 90.0f, 0, 0}},
    {"FrontLeftUpper", {-kLegX, kLegTopY - kUpperLegLength * 0.5f, kLegZ}, {0, 0, 0}},
    {"FrontLeftLower", {-kLegX, kLift + kLowerLegLength * 0.5f, kLegZ}, {0, 0, 0}},
    {"FrontRightUpper", {kLegX, kLegTopY - kUpperLegLength * 0.5f, kLegZ}, {0, 0, 0}},
    {"FrontRightLower", {kLegX, kLift + kLowerLegLength * 0.5f, kLegZ}, {0, 0, 0}},
    {"HindLeftUpper", {-kLegX, kLegTopY - kUpperLegLength * 0.5f, -kLegZ}, {0, 0, 0}},
    {"HindLeftLower", {-kLegX, kLift + kLowerLegLength * 0.5f, -kLegZ}, {0, 0, 0}},
    {"HindRightUpper", {kLegX, kLegTopY - kUpperLegLength * 0.5f, -kLegZ}, {0, 0, 0}},
    {"HindRightLower", {kLegX, kLift + kLowerLegLength * 0.5f, -kLegZ}, {0, 0, 0}},
}};

constexpr const Rest& RestOf(Piece p) {
  return kRest[static_cast<int>(p)];
}
constexpr bool IsUpperLeg(Piece p) {
  return p == Piece::FrontLeftUpper || p == Piece::FrontRightUpper || p == Piece::HindLeftUpper ||
         p == Piece::HindRightUpper;
}
constexpr bool IsLowerLeg(Piece p) {
  return p == Piece::FrontLeftLower || p == Piece::FrontRightLower || p == Piece::HindLeftLower ||
         p == Piece::HindRightLower;
}

}  // namespace Horse::Rig
