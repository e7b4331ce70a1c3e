#pragma once
// The physics world: one Bullet dynamics world stepped once per engine fixed step (0.02 s),
// then the step's contacts are handed to components as OnCollision*/OnTrigger* calls.
//
// A step: build pending colliders/bodies/joints, sync moved static colliders and kinematic
// bodies (and teleport dynamic bodies whose Transform was set) -> apply queued forces -> Bullet
// step -> guard every dynamic body (non-finite or absurdly fast: restored, logged) -> write
// poses to Transforms -> break overloaded joints -> deliver contact callbacks.
//
// Callbacks: one per collider pair and step, in this order: trigger enter, stay, exit, then
// collision enter, stay, exit; within each group by the pair's collider ids (creation order).
// Each goes to the components of the first collider's object, of its body's object (when
// that is another object), then likewise for the second collider. Deactivating or destroying
// a collider drops its pairs without exit calls. Handlers may destroy objects, add joints or
// switch triggers: every call re-checks that both colliders are still alive and registered.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;
class Collider;
class Joint;

class PhysicsWorld final : public Subsystem {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world, added on first use with the engine's EngineConfig::physics.
  static PhysicsWorld& Of(Engine& engine);

  // As made; gravity may change later (SetGravity), the rest holds for the world's life.
  const PhysicsSettings& settings() const { return settings_; }

  void FixedStep(float dt) override;
  void Render(float interpolation) override;

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& g);

  // Layers 0..31 (the object's layer). Bodies use their own object's layer for all their solid
  // colliders; statics and triggers use their collider's object's layer.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Every registered collider whose volume overlaps the sphere (touching is not overlapping),
  // in ascending collider id, that is the order the colliders first joined the world.
  std::vector<Collider*> OverlapSphere(
      const glm::vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The nearest hit along the ray within maxDistance.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
               float maxDistance = 1e6f, std::uint32_t layerMask = kAllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The nearest hit of a sphere swept along the ray; colliders overlapping it at the start are
  // not reported.
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                  RaycastHit& hit, float maxDistance = 1e6f, std::uint32_t layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // The world matrix a renderer should draw `t` with: its Transform's, moved along with the
  // interpolated pose of the dynamic body it belongs to.
  glm::mat4 RenderMatrix(const Transform& t) const;

  std::uint64_t stepCount() const { return steps_; }
  btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class Joint;
  struct Pair;
  struct PendingEvent;
  class Filter;

  // Registration, called by the components.
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Joint& j);
  void Unregister(Joint& j);
  void ColliderChanged(Collider& c);
  void BodyChanged(Rigidbody& b);  // kinematic switch, mass, gravity: re-add with new flags

  // Brings Bullet up to date with the components and Transforms (before steps and queries).
  void SyncPending(bool beforeStep = false);
  void RebuildTopology();
  void AttachCollider(Collider& c, Rigidbody* owner);
  void DetachCollider(Collider& c);
  void BuildColliderShape(Collider& c);
  void RebuildBody(Rigidbody& b);
  void AddBodyToWorld(Rigidbody& b);
  void RemoveBodyFromWorld(Rigidbody& b);
  void PlaceColliderObject(Collider& c);
  void SyncTransforms(bool beforeStep);
  void BuildJoints();
  void ApplySolverIterations(Joint& j);
  void RemoveConstraint(Joint& j);
  void DropPairsOf(const Collider& c);

  void ApplyPending(float dt);
  void ProjectJoints();
  // Puts one joint back when it is open past its projection tolerances; false when left alone.
  bool ProjectJoint(Joint& j);
  void AfterStep();
  void BreakJoints();
  void CollectContacts();
  void DispatchContacts();
  void Deliver(const PendingEvent& e);
  static bool Live(const Collider* c);

  std::uint32_t MaskFor(int layer) const;
  int GroupLayer(int layer) const;
  Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;
  Rigidbody* OwnerOf(const Collider& c) const;

  PhysicsSettings settings_;
  float maxLinearSpeed2_, maxAngularSpeed2_;  // the blow-up limits squared
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::uint64_t nextId_ = 1;
  std::uint64_t steps_ = 0;
  std::uint32_t layerMasks_[kLayerCount];
  std::vector<Rigidbody*> bodies_;    // registered, in hierarchy depth then id order
  std::vector<Collider*> colliders_;  // registered, in id order
  std::vector<Joint*> joints_;
  std::vector<Collider*> dirtyColliders_;
  struct StaticWatch {
    const Transform* transform;
    unsigned long version;
    Collider* collider;
  };
  std::vector<StaticWatch> statics_;  // static colliders with their last synced version
  std::vector<Collider*> followers_;  // trigger colliders of bodies
  bool watchDirty_ = true;
  bool bodiesChanged_ = false;
  bool bodiesUnsorted_ = false;
  bool jointsDirty_ = false;

  std::vector<Pair> pairs_;    // touching pairs of the last step, sorted by key
  std::vector<Pair> scratch_;  // this step's, being collected
  std::vector<ContactPoint> points_, pointsScratch_;
  std::vector<PendingEvent> events_;
  struct SortKey {
    std::uint64_t a, b;
    std::uint32_t i;
  };
  std::vector<SortKey> keys_;
  std::vector<Pair> gathered_;
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
  std::vector<Component*> receivers_;
  std::vector<ContactPoint> flipped_;
};

}  // namespace engine
