#pragma once
// Keyframed clips: per animated object (found by a path of child names under the animator's
// object) curves of local position, rotation (Euler degrees), scale and base colour. Keys are
// blended linearly (rotations angle by angle); before the first key and after the last the nearest
// key holds.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine::animation {

template <class T>
struct Keyframe {
  float time;
  T value;
};

template <class T>
struct Curve {
  std::vector<Keyframe<T>> keys;  // in increasing time
  bool empty() const { return keys.empty(); }
  float length() const { return keys.empty() ? 0.0f : keys.back().time; }
  // The two keys around t and the blend factor between them.
  template <class Lerp>
  T Evaluate(float t, Lerp lerp) const {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].time) {
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        const float span = b.time - a.time;
        return span > 0 ? lerp(a.value, b.value, (t - a.time) / span) : b.value;
      }
    }
    return keys.back().value;
  }
};

struct Track {
  std::string path;  // "" is the animator's own object, "Body/Head" a descendant
  Curve<glm::vec3> position;
  Curve<glm::vec3> rotation;  // Euler degrees, applied Z, X, Y as the transforms do
  Curve<glm::vec3> scale;
  Curve<Color> color;  // to the object's AnimatedColor, else its MeshRenderer's "_BaseColor"
};

struct AnimationClip {
  std::string name;
  bool loop = true;
  std::vector<Track> tracks;

  // The last key of any curve.
  float length() const;
  Track& TrackFor(const std::string& path);
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// A sampled pose of one track at one time; absent parts are left as the object has them.
struct TrackPose {
  bool hasPosition = false, hasRotation = false, hasScale = false, hasColor = false;
  glm::vec3 position{0}, scale{1};
  glm::vec3 rotationEuler{0};
  Color color;
};
TrackPose Sample(const Track& track, float time);

}  // namespace engine::animation
