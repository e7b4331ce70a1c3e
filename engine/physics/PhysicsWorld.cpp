/*
 * Keeps a Bullet world in step with the engine's components, runs it one fixed step at a time, and
 * gives poses, contacts and query results back. Component changes are mainly recorded as flags and
 * lists, which SyncPending turns into Bullet objects in a fixed order: collider and body shapes,
 * then poses, then joints, since joints take their frames from placed bodies. A body's solid
 * colliders are merged into its own shape, while its triggers and colliders without a body get
 * separate collision objects. After a step, contacts are gathered in scratch_, merged with the
 * last step's pairs_ to tell enter, stay and exit, and delivered from a separate event list so
 * that handlers may change the world. Queries sync first as well, so they see changes made between
 * steps.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletSetup.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::Finite;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// What a Bullet object stands for (its user index); the user pointer is the Collider or the
// Rigidbody.
enum Kind : int {
  kForeign = 0,
  kStaticSolid = 1,
  kStaticTrigger = 2,
  kKinematicBody = 3,  // with a compound (or no) shape: user pointer is the Rigidbody
  kDynamicBody = 4,
  kBodyTrigger = 5,      // a trigger collider of a body, following it
  kKinematicSingle = 6,  // with one collider's shape: user pointer is that Collider
  kDynamicSingle = 7,
};

// Bullet moves these itself from forces and contacts; kinematic kinds take their pose from a
// Transform.
bool IsDynamic(int k) {
  return k == kDynamicBody || k == kDynamicSingle;
}
// For these the user pointer is a Rigidbody, and a contact's child index is needed to find the
// collider it touched.
bool Compound(int k) {
  return k == kKinematicBody || k == kDynamicBody;
}

bool IsTrigger(int k) {
  return k == kStaticTrigger || k == kBodyTrigger;
}

// The index has to be read first, because it decides the real type behind the user pointer: a
// Collider read as a Rigidbody would be garbage. Static kinds have no body and give null.
const Rigidbody* BodyOf(const btCollisionObject* o) {
  switch (o->getUserIndex()) {
    case kKinematicBody:
    case kDynamicBody:
      return static_cast<const Rigidbody*>(o->getUserPointer());
    case kKinematicSingle:
    case kDynamicSingle:
    case kBodyTrigger:
      return static_cast<const Collider*>(o->getUserPointer())->attachedRigidbody();
    default:
      return nullptr;
  }
}

// Which pairs are worth a narrow phase: solid pairs need a dynamic body, trigger pairs need a
// body on either side, and nothing meets its own body.
bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) {
  const int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
  if (k0 == kForeign || k1 == kForeign) return true;
  const Rigidbody* b0 = BodyOf(o0);
  const Rigidbody* b1 = BodyOf(o1);
  // A body's trigger can sit right inside its own solid colliders; without this test that pair
  // would go to the narrow phase for as long as the body exists.
  if (b0 && b0 == b1) return false;
  // A static trigger against a static solid has no body on either side and is dropped; a kinematic
  // body against a static trigger passes.
  if (IsTrigger(k0) || IsTrigger(k1)) return b0 || b1;
  // Kinematic against static, or against another kinematic, is dropped, as neither side would give
  // way.
  return IsDynamic(k0) || IsDynamic(k1);
}

// Mirrored and flattened objects still need a usable shape: a scale of (-2, 0, 1) becomes (2,
// 1e-6, 1), so no extent is negative or zero.
glm::vec3 SafeAbs(const glm::vec3& s) {
  return glm::max(glm::abs(s), glm::vec3(1e-6f));
}

}  // namespace

// Needs collider to be set, as Deliver does before it hands over a collision event; the same holds
// for transform().
GameObject& Collision::gameObject() const {
  return collider->gameObject();
}
Transform& Collision::transform() const {
  return collider->transform();
}

// Bullet asks this when two bounds start to overlap, before any contact work is done. The cheap
// layer bits are tested first, then the kinds of the two objects.
class PhysicsWorld::Filter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both sides must accept each other. Objects added here carry one group bit, 1 << layer, and
    // their layer's row of layerMasks_: layers 3 and 5 meet if row 3 has bit 5 and row 5 has bit
    // 3.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    // A proxy's client object is the collision object it was made for, so the cast gives back the
    // object that carries our user index.
    return PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                       static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

// Two colliders that touch. Lists of pairs are sorted by (idA, idB), which lets DispatchContacts
// compare two steps in one pass. Pairs live on from step to step, so they must be dropped when a
// collider or a body unregisters.
struct PhysicsWorld::Pair {
  std::uint64_t idA = 0, idB = 0;  // idA < idB
  Collider* a = nullptr;
  Collider* b = nullptr;
  // Taken from builtTrigger_, so it says what Bullet saw in the step and not what a flag was
  // changed to since.
  bool trigger = false;
  // Their Bullet objects: a pair whose objects both sleep is kept without calls.
  const btCollisionObject* o0 = nullptr;
  const btCollisionObject* o1 = nullptr;
  // This slice is good for the step that filled it; a resting pair carried into the next step has
  // its count set to 0.
  std::uint32_t first = 0, count = 0;  // contacts in points_, normals pointing towards a
  // Velocities of the two bodies from before the solver's response; zero for a collider without a
  // body.
  glm::vec3 velA{0.0f}, velB{0.0f};
};

// Holds copies of a pair's fields, not an index into pairs_, because handlers can make pairs_
// shrink while events are still being delivered.
struct PhysicsWorld::PendingEvent {
  // The order matters twice: events are delivered in it, and Deliver takes values up to
  // TriggerExit as trigger events.
  enum Type {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit
  };
  Type type;
  Collider* a = nullptr;
  Collider* b = nullptr;
  // A slice of points_ as it stands after the swap in DispatchContacts; exit events have none.
  std::uint32_t first = 0, count = 0;
  glm::vec3 velA{0.0f}, velB{0.0f};
};

// The speed limits are stored squared so that AfterStep can compare squared lengths without a
// root. Bullet keeps plain pointers to the parts handed to it, so they must exist before world_
// and outlive it.
PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : settings_(settings),
      maxLinearSpeed2_(settings.maxLinearSpeed * settings.maxLinearSpeed),
      maxAngularSpeed2_(settings.maxAngularSpeed * settings.maxAngularSpeed),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<Filter>()) {
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  bullet_setup::ConfigureWorld(*world_, settings_);
  bullet_setup::ConfigureBroadphase(*static_cast<btDbvtBroadphase*>(broadphase_.get()));
  // The pair cache stores a plain pointer, so filter_ must live as long as the broadphase asks it.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  for (auto& m : layerMasks_) m = kAllLayers;
}

// Constraints go first because they point at bodies, then the bodies, then the separate collider
// objects. The flags keep this from removing anything twice.
PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first; take out whatever is still in Bullet's lists.
  for (Joint* j : joints_) RemoveConstraint(*j);
  for (Rigidbody* b : bodies_)
    if (b->inWorld_) RemoveBodyFromWorld(*b);
  for (Collider* c : colliders_)
    if (c->objectInWorld_) {
      world_->removeCollisionObject(c->object_.get());
      c->objectInWorld_ = false;
    }
  // Components can outlive the world; leave them unregistered and without a dangling pointer to
  // it.
  for (Rigidbody* b : bodies_) b->world_ = nullptr, b->registered_ = false;
  for (Collider* c : colliders_) c->world_ = nullptr, c->registered_ = false;
  for (Joint* j : joints_) j->world_ = nullptr, j->registered_ = false;
}

// The world is made on first use from the engine's settings, so it does not matter which component
// asks first.
PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* w = engine.GetSubsystem<PhysicsWorld>()) return *w;
  return engine.AddSubsystem<PhysicsWorld>(engine.config().physics);
}

glm::vec3 PhysicsWorld::gravity() const {
  return ToGlm(world_->getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  // A NaN or infinity would spread into the velocity of falling bodies in the next step.
  if (!Finite(g)) {
    Log::Error("[Physics] Gravity refused: not a finite value");
    return;
  }
  world_->setGravity(ToBt(g));
  // Bodies that opted out of gravity must stay at zero whatever the world's value is.
  for (Rigidbody* b : bodies_)
    if (!b->useGravity_) b->body_->setGravity(btVector3(0, 0, 0));
}

// ---- layers ---------------------------------------------------------------------------------

int PhysicsWorld::GroupLayer(int layer) const {
  // Keeps the shift 1u << layer defined and the table index in range: layer 40 becomes 31 and -1
  // becomes 0.
  return std::clamp(layer, 0, kLayerCount - 1);
}

// Bit n of the result is set when this layer may meet layer n.
std::uint32_t PhysicsWorld::MaskFor(int layer) const {
  return layerMasks_[GroupLayer(layer)];
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
    Log::Error(fmt::format("[Physics] No layers {} and {}: layers run from 0 to 31", a, b));
    return;
  }
  // Both directions are written so the table stays symmetric: for 2 and 5, bit 5 changes in row 2
  // and bit 2 in row 5. With a equal to b, both lines touch the same bit.
  if (ignore) {
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  } else {
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  }
  // Existing pairs are filtered again only when objects re-enter the broadphase.
  for (Rigidbody* body : bodies_)
    if (body->inWorld_) {
      // Adding a body again also rereads its Transform and wakes it if it is dynamic, so a pose
      // set since the last sync is taken in here.
      RemoveBodyFromWorld(*body);
      AddBodyToWorld(*body);
    }
  for (Collider* c : colliders_)
    if (c->objectInWorld_) {
      // The layer is read again from the GameObject, so one changed since the object was added
      // takes effect too.
      world_->removeCollisionObject(c->object_.get());
      const int layer = GroupLayer(c->gameObject().layer());
      world_->addCollisionObject(c->object_.get(), static_cast<int>(1u << layer),
                                 static_cast<int>(MaskFor(layer)));
    }
}

// Row a alone is enough, because both directions are written together. A layer out of range counts
// as not ignored.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return (layerMasks_[a] & (1u << b)) == 0;
}

// ---- registration ---------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.registered_) return;
  // Bodies and colliders share one counter, and 0 means no id yet. The id survives unregistering,
  // so a component that comes back keeps its place in the sort orders.
  if (b.id_ == 0) b.id_ = nextId_++;
  b.registered_ = true;
  // Bullet does not have the body yet; the rebuild that this flag asks for also adds it to the
  // world.
  b.shapeDirty_ = true;
  // A negative limit means that none was chosen.
  if (b.maxAngularVelocity_ < 0) b.maxAngularVelocity_ = settings_.defaultMaxAngularVelocity;
  bullet_setup::ConfigureBody(*b.body_, settings_);
  // The number of ancestors, used to sort parents ahead of children: a root has 0, its grandchild
  // 2.
  b.depth_ = 0;
  for (Transform* p = b.transform().parent(); p; p = p->parent()) ++b.depth_;
  bodies_.push_back(&b);
  bodiesUnsorted_ = true;
  // Colliders registered earlier may belong to this body from now on, so RebuildTopology has to
  // look up their owners again.
  bodiesChanged_ = true;
  jointsDirty_ = true;
  // A joint on this object, or one that connects to this body, may be waiting for it; have it
  // built in the next sync.
  for (Joint* j : joints_)
    if (j->connected_.Get() == &b || &j->gameObject() == &b.gameObject()) j->dirty_ = true;
}

// Undoes the links in order of dependence: constraints that point at the body, the body itself,
// then its colliders. Those are left without an owner, so the next sync gives them to a body
// further up or makes them static.
void PhysicsWorld::Unregister(Rigidbody& b) {
  if (!b.registered_) return;
  watchDirty_ = true;
  for (Joint* j : joints_)
    if (j->own_ == &b || j->builtOther_ == &b) {
      RemoveConstraint(*j);
      j->dirty_ = true;
      jointsDirty_ = true;
    }
  if (b.inWorld_) RemoveBodyFromWorld(b);
  // DispatchContacts reads o0 and o1 of old pairs, so no pair may outlive the Bullet object of
  // this body.
  std::erase_if(pairs_,
                [&](const Pair& p) { return p.o0 == b.body_.get() || p.o1 == b.body_.get(); });
  for (Collider* c : b.colliders_) {
    if (c->objectInWorld_) {
      world_->removeCollisionObject(c->object_.get());
      c->objectInWorld_ = false;
    }
    c->body_ = nullptr;
    c->inCompound_ = false;
    // Set directly, without an entry in dirtyColliders_; bodiesChanged_ below is what makes the
    // next sync go through the colliders.
    c->dirty_ = true;
  }
  b.colliders_.clear();
  b.children_.clear();
  b.single_ = nullptr;
  // The body must stop pointing at the compound before the compound is freed, and at a single
  // collider's shape before that collider can go.
  b.body_->setCollisionShape(b.empty_.get());
  b.compound_.reset();
  b.registered_ = false;
  std::erase(bodies_, &b);
  bodiesChanged_ = true;
}

void PhysicsWorld::Register(Collider& c) {
  if (c.registered_) return;
  if (c.id_ == 0) c.id_ = nextId_++;
  c.registered_ = true;
  c.dirty_ = true;
  // Sorted by id, so the order in which colliders are built does not depend on the order in which
  // they were switched back on.
  auto it = std::lower_bound(colliders_.begin(), colliders_.end(), &c,
                             [](const Collider* x, const Collider* y) { return x->id_ < y->id_; });
  colliders_.insert(it, &c);
  dirtyColliders_.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (!c.registered_) return;
  watchDirty_ = true;
  // The pairs hold plain pointers to this collider and to its Bullet object.
  DropPairsOf(c);
  if (c.objectInWorld_) {
    world_->removeCollisionObject(c.object_.get());
    c.objectInWorld_ = false;
  }
  c.registered_ = false;
  std::erase(colliders_, &c);
  std::erase(dirtyColliders_, &c);
  if (Rigidbody* b = c.body_) {
    // The body's shape holds this collider's: rebuild it now, before the shape can go.
    std::erase(b->colliders_, &c);
    c.body_ = nullptr;
    // Read before the flags are cleared. A trigger, or a collider that was left out of the shape,
    // is not part of it and needs no rebuild.
    const bool held = c.inCompound_ || b->single_ == &c;
    c.inCompound_ = false;
    if (held) RebuildBody(*b);
  }
}

void PhysicsWorld::Register(Joint& j) {
  if (j.registered_) return;
  j.registered_ = true;
  j.dirty_ = true;
  joints_.push_back(&j);
  jointsDirty_ = true;
}

void PhysicsWorld::Unregister(Joint& j) {
  if (!j.registered_) return;
  RemoveConstraint(j);
  j.registered_ = false;
  std::erase(joints_, &j);
}

// The flag also says that the collider is listed already, so several changes before a sync leave
// one entry.
void PhysicsWorld::ColliderChanged(Collider& c) {
  if (!c.dirty_) {
    c.dirty_ = true;
    dirtyColliders_.push_back(&c);
  }
}

// A full rebuild is used because the settings reach far: the kinematic flag decides which
// colliders may join the shape, and the mass decides the inertia.
void PhysicsWorld::BodyChanged(Rigidbody& b) {
  if (!b.registered_) return;
  if (b.shapeDirty_ || !b.inWorld_) return;  // the pending rebuild reads the new settings
  RebuildBody(b);
}

// The collider can be on either side of a pair. Erasing keeps the others in order, which the merge
// in DispatchContacts relies on.
void PhysicsWorld::DropPairsOf(const Collider& c) {
  std::erase_if(pairs_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

// ---- building -------------------------------------------------------------------------------

void PhysicsWorld::SyncPending(bool beforeStep) {
  if (bodiesUnsorted_) {
    // Parents come before their children because AfterStep writes world poses in this order: a
    // parent moved after its child would carry the child away again. Ids settle equal depths, so
    // the order is the same in each run.
    std::sort(bodies_.begin(), bodies_.end(), [](const Rigidbody* x, const Rigidbody* y) {
      return x->depth_ != y->depth_ ? x->depth_ < y->depth_ : x->id_ < y->id_;
    });
    bodiesUnsorted_ = false;
  }
  if (bodiesChanged_ || !dirtyColliders_.empty()) RebuildTopology();
  SyncTransforms(beforeStep);
  // Last, because a joint takes its frames from the poses its bodies have in Bullet at this
  // moment.
  if (jointsDirty_) BuildJoints();
}

// Searches the collider's own object and then its parents, so the nearest body wins. Bodies that
// are not registered are passed over, and one further up can own the collider meanwhile.
Rigidbody* PhysicsWorld::OwnerOf(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->IsAlive() && rb->registered_)
        return rb;
  return nullptr;
}

void PhysicsWorld::RebuildTopology() {
  if (bodiesChanged_) {
    // A body that came or left can change the owner of colliders that nobody marked; compare and
    // mark them.
    for (Collider* c : colliders_)
      if (OwnerOf(*c) != c->body_) c->dirty_ = true;
    bodiesChanged_ = false;
  }
  // The list tells SyncPending that there is work; from here the flags decide which colliders are
  // rebuilt.
  dirtyColliders_.clear();
  for (Collider* c : colliders_) {
    if (!c->dirty_) continue;
    // Detaching marks the old body's shape and attaching the new one's, so both bodies are rebuilt
    // below when a collider moves between them.
    DetachCollider(*c);
    BuildColliderShape(*c);
    AttachCollider(*c, OwnerOf(*c));
    c->dirty_ = false;
  }
  // Done after the colliders, so a body with several changed colliders is rebuilt once. Newly
  // registered bodies, even without colliders, enter the world here.
  for (Rigidbody* b : bodies_)
    if (b->shapeDirty_) RebuildBody(*b);
  retiredShapes_.clear();  // no body refers to them any more
}

// The collider's shape is not freed here, because the body's Bullet shape refers to it until
// RebuildBody has run.
void PhysicsWorld::DetachCollider(Collider& c) {
  watchDirty_ = true;
  if (c.objectInWorld_) {
    world_->removeCollisionObject(c.object_.get());
    c.objectInWorld_ = false;
  }
  if (Rigidbody* b = c.body_) {
    std::erase(b->colliders_, &c);
    b->shapeDirty_ = true;
    c.body_ = nullptr;
  }
}

void PhysicsWorld::BuildColliderShape(Collider& c) {
  const glm::vec3 scale = c.transform().lossyScale();
  // A body's shape may still hold the old one until the body is rebuilt.
  if (c.shape_) retiredShapes_.push_back(std::move(c.shape_));
  c.shape_ = c.CreateShape(SafeAbs(scale));
  // The signed scale is kept, not the one given to CreateShape, since SyncTransforms compares it
  // with lossyScale() to notice a rescaled static collider.
  c.builtScale_ = scale;
}

// A solid collider of a body gets a pose relative to the body and waits for RebuildBody to merge
// it. Triggers and colliders without an owner go on and get a Bullet object of their own.
void PhysicsWorld::AttachCollider(Collider& c, Rigidbody* owner) {
  watchDirty_ = true;
  // Contacts and object kinds go by this copy, so a change of isTrigger_ counts once the collider
  // is attached again.
  c.builtTrigger_ = c.isTrigger_;
  // Marks the collider as not yet synced; the real version is noted at the end, once the object is
  // placed.
  c.syncedVersion_ = ~0ul;
  if (!c.shape_) return;  // nothing to collide with (an empty mesh, too few hull points)
  const glm::vec3 scale = c.transform().lossyScale();
  // The centre is in the collider's own space, so it is scaled first and then rotated: scale 2,
  // centre (0,1,0) and position (5,0,0) without rotation give (5,2,0).
  const glm::vec3 pos = c.transform().position() + c.transform().rotation() * (scale * c.center_);
  const glm::quat rot = c.transform().rotation();
  if (owner) {
    c.body_ = owner;
    auto it =
        std::lower_bound(owner->colliders_.begin(), owner->colliders_.end(), &c,
                         [](const Collider* x, const Collider* y) { return x->id_ < y->id_; });
    owner->colliders_.insert(it, &c);
    // Takes the pose into the body's frame: a collider at (5,2,0) on an unrotated body at (5,0,0)
    // gets (0,2,0). The body's scale is not divided out, as the collider's shape has its full
    // scale built in.
    const glm::quat inv = glm::inverse(owner->transform().rotation());
    c.localPosition_ = inv * (pos - owner->transform().position());
    c.localRotation_ = glm::normalize(inv * rot);
    owner->shapeDirty_ = true;
    if (!c.builtTrigger_) return;
  }
  if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c);
  o.setFriction(c.friction_);
  o.setRestitution(c.bounciness_);
  // The object may be reused from another role, so the old role bits have to go before new ones
  // are set.
  int flags = o.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (owner) {
    o.setUserIndex(kBodyTrigger);
    // Kinematic even under a dynamic body, because PlaceColliderObject writes its pose and the
    // solver must not.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
  } else {
    o.setUserIndex(c.builtTrigger_ ? kStaticTrigger : kStaticSolid);
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (c.builtTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  o.setCollisionFlags(flags);
  // Placed before it is added, so that the broadphase starts with its true bounds.
  PlaceColliderObject(c);
  const int layer = GroupLayer(c.gameObject().layer());
  world_->addCollisionObject(&o, static_cast<int>(1u << layer), static_cast<int>(MaskFor(layer)));
  // A trigger that follows a body must stay awake to be tested as it moves. A static object has to
  // count as asleep, or a pair with a sleeping body would not be seen as resting in
  // CollectContacts and DispatchContacts.
  o.forceActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c.objectInWorld_ = true;
  c.syncedVersion_ = c.transform().version();
}

void PhysicsWorld::PlaceColliderObject(Collider& c) {
  btCollisionObject& o = *c.object_;
  if (c.body_) {
    // A body's trigger follows the Bullet pose and not the Transform, so it stays exactly with the
    // simulated body.
    o.setWorldTransform(c.body_->body_->getWorldTransform() *
                        ToBt(c.localPosition_, c.localRotation_));
  } else {
    const Transform& t = c.transform();
    const glm::vec3 pos = t.position() + t.rotation() * (t.lossyScale() * c.center_);
    // A bad pose leaves the object where it was, which keeps NaN out of the broadphase.
    if (!Finite(pos) || !Finite(t.rotation())) return;
    o.setWorldTransform(ToBt(pos, t.rotation()));
  }
}

// Picks the shape: the empty one without solid colliders, the collider's own when a single one
// sits exactly on the body, otherwise a compound. The body is out of the world meanwhile, and
// AddBodyToWorld then works out its inertia from the new shape.
void PhysicsWorld::RebuildBody(Rigidbody& b) {
  if (b.inWorld_) RemoveBodyFromWorld(b);
  std::vector<Collider*> solid;
  bool skippedMesh = false;
  for (Collider* c : b.colliders_) {
    c->inCompound_ = false;
    if (c->builtTrigger_ || !c->shape_) continue;
    // A kinematic body may carry such a shape, since the solver does not move it. The collider
    // stays in b.colliders_, so a later rebuild as kinematic takes it in again.
    if (c->staticOnly() && !b.isKinematic_) {
      skippedMesh = true;
      continue;
    }
    solid.push_back(c);
  }
  if (skippedMesh)
    Log::Warning(
        fmt::format("[Physics] '{}': a mesh collider cannot move under dynamics and is "
                    "left out of the body",
                    b.gameObject().name()));
  b.children_.clear();
  b.single_ = nullptr;
  // Kept until the function ends, because the body points at the old compound until
  // setCollisionShape below.
  std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound_);
  btCollisionShape* shape = b.empty_.get();
  // Tells whether the collider can do without a compound around it. A quaternion and its negative
  // are the same rotation, so w may be 1 or -1, hence the inner absolute value.
  auto identity = [&](const Collider& c) {
    return &c.gameObject() == &b.gameObject() && glm::length(c.localPosition_) < 1e-6f &&
           std::abs(std::abs(c.localRotation_.w) - 1.0f) < 1e-6f;
  };
  if (solid.size() == 1 && identity(*solid[0])) {
    b.single_ = solid[0];
    shape = solid[0]->shape_.get();
  } else if (!solid.empty()) {
    // With nine or more children the compound keeps a tree of their bounds, so that a test need
    // not visit each child.
    b.compound_ =
        std::make_unique<btCompoundShape>(solid.size() > 8, static_cast<int>(solid.size()));
    for (Collider* c : solid) {
      b.compound_->addChildShape(ToBt(c->localPosition_, c->localRotation_), c->shape_.get());
      c->inCompound_ = true;
      // Same order as in the compound, so that ColliderOf can use a contact's child index to look
      // up the collider here.
      b.children_.push_back(c);
    }
    shape = b.compound_.get();
  }
  b.body_->setCollisionShape(shape);
  if (!solid.empty()) {
    // Bullet has one friction and one restitution for the whole body; they come from the solid
    // collider with the lowest id, as b.colliders_ is sorted by id.
    b.body_->setFriction(solid[0]->friction_);
    b.body_->setRestitution(solid[0]->bounciness_);
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 half = (mx - mn) * 0.5f;
    // Half the thinnest side of the bounds, later used to set up continuous collision: bounds of 1
    // by 0.4 by 2 give 0.2.
    b.innerRadius_ = std::min({half.x(), half.y(), half.z()});
  } else {
    b.innerRadius_ = 0.05f;
  }
  b.shapeDirty_ = false;
  if (b.registered_) AddBodyToWorld(b);
}

// Flags, mass and gravity choice must be set before addRigidBody, because that call sorts the body
// as static or moving and decides by them whether it gets the world's gravity.
void PhysicsWorld::AddBodyToWorld(Rigidbody& b) {
  btRigidBody& rb = *b.body_;
  int flags = rb.getCollisionFlags();
  if (b.isKinematic_) {
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Zero mass tells Bullet that forces and contacts cannot move the body; a nonzero mass in the
    // other branch takes that back.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCcdMotionThreshold(0);
    rb.setUserIndex(b.single_ ? kKinematicSingle : kKinematicBody);
  } else {
    rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    const btCollisionShape* shape = rb.getCollisionShape();
    // An empty or concave shape gives no usable inertia, so a sphere of radius 0.1 is used instead
    // and the body can still turn: mass 10 gives 0.4 * 10 * 0.01 = 0.04 about each axis.
    if (shape == b.empty_.get() || shape->isConcave()) {
      btSphereShape(0.1f).calculateLocalInertia(b.mass_, inertia);
    } else {
      shape->calculateLocalInertia(b.mass_, inertia);
    }
    rb.setMassProps(b.mass_, inertia);
    bullet_setup::ConfigureCcd(rb, b.innerRadius_, settings_);
    rb.setUserIndex(b.single_ ? kDynamicSingle : kDynamicBody);
  }
  // Must agree with the user index set above, because BodyOf and ColliderOf choose their cast by
  // that index.
  rb.setUserPointer(b.single_ ? static_cast<void*>(b.single_) : static_cast<void*>(&b));
  if (b.useGravity_)
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Needed when the pose below is refused; otherwise setCenterOfMassTransform refreshes the tensor
  // again for the new rotation.
  rb.updateInertiaTensor();
  const Transform& t = b.transform();
  const glm::vec3 pos = t.position();
  const glm::quat rot = t.rotation();
  if (Finite(pos) && Finite(rot)) {
    rb.setCenterOfMassTransform(ToBt(pos, rot));
    // Bullet derives a kinematic body's velocity from where it stood at the last step; a body
    // entering the world stood nowhere yet (the origin), which read as a leap from there to here
    // in one step: whatever touched it or was joined to it in that step was flung.
    if (b.isKinematic_) {
      rb.setInterpolationWorldTransform(rb.getWorldTransform());
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    }
  } else {
    Log::Error(
        fmt::format("[Physics] '{}' has a non-finite Transform; its body keeps its last pose",
                    b.gameObject().name()));
  }
  const int layer = GroupLayer(b.gameObject().layer());
  world_->addRigidBody(&rb, static_cast<int>(1u << layer), static_cast<int>(MaskFor(layer)));
  // The flag just stops the world from assigning its gravity; a value the body still holds from
  // before would go on pulling.
  if (!b.useGravity_) rb.setGravity(btVector3(0, 0, 0));
  if (b.isKinematic_) {
    // Bullet skips sleeping bodies when it derives kinematic velocities, so this one must not fall
    // asleep.
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
  }
  b.inWorld_ = true;
  // The pose has just been taken in; without this SyncTransforms would treat it as a teleport.
  b.writtenVersion_ = t.version();
  const btTransform& x = rb.getWorldTransform();
  // With these poses equal, Render does not sweep the body in from an old place, and AfterStep has
  // a state to go back to from the first step on.
  b.curPosition_ = b.prevPosition_ = b.renderPosition_ = b.goodPosition_ = ToGlm(x.getOrigin());
  b.curRotation_ = b.prevRotation_ = b.renderRotation_ = b.goodRotation_ = ToGlm(x.getRotation());
  b.goodVelocity_ = ToGlm(rb.getLinearVelocity());
  b.goodAngularVelocity_ = ToGlm(rb.getAngularVelocity());
  // Its triggers take their place from the Bullet pose that was set above.
  for (Collider* c : b.colliders_)
    if (c->object_ && c->objectInWorld_) PlaceColliderObject(*c);
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody& b) {
  world_->removeRigidBody(b.body_.get());
  b.inWorld_ = false;
}

// Carries Transform changes into Bullet by comparing version numbers. AfterStep notes the version
// of its own writes, so results of the simulation are not read back as teleports. Bodies go first,
// because their triggers are placed from them.
void PhysicsWorld::SyncTransforms(bool beforeStep) {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    const Transform& t = b->transform();
    if (t.version() == b->writtenVersion_) continue;
    // Noted before the pose is checked, so a bad one is logged once and not again in each sync.
    b->writtenVersion_ = t.version();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (!Finite(pos) || !Finite(rot)) {
      Log::Error(fmt::format("[Physics] '{}' was given a non-finite pose; the body keeps its last",
                             b->gameObject().name()));
      continue;
    }
    btRigidBody& rb = *b->body_;
    const btTransform x = ToBt(pos, rot);
    if (b->isKinematic_) {
      rb.setWorldTransform(x);  // Bullet turns the move into the body's velocity
    } else {
      rb.setWorldTransform(x);  // a teleport: keeps the velocity
      rb.setInterpolationWorldTransform(x);
      rb.activate(true);
      // Previous and current pose are set alike, so Render does not draw a slide from the old
      // place to the new one.
      b->prevPosition_ = b->curPosition_ = b->renderPosition_ = pos;
      b->prevRotation_ = b->curRotation_ = b->renderRotation_ = rot;
    }
    // A query may come before the next step and needs the new bounds.
    world_->updateSingleAabb(&rb);
  }
  if (watchDirty_) {
    // Compact lists, so the per-step check reads little more than each Transform's version.
    watchDirty_ = false;
    statics_.clear();
    followers_.clear();
    for (Collider* c : colliders_) {
      if (!c->objectInWorld_) continue;
      if (c->body_)
        followers_.push_back(c);
      else
        statics_.push_back(StaticWatch{&c->transform(), c->syncedVersion_, c});
    }
  }
  for (Collider* c : followers_) {
    PlaceColliderObject(*c);
    // Followers never sleep, and a step begins by re-bounding every awake object: only a query
    // between steps needs their bounds now.
    if (!beforeStep) world_->updateSingleAabb(c->object_.get());
  }
  for (size_t i = 0; i < statics_.size(); ++i) {
    StaticWatch& w = statics_[i];
    const unsigned long v = w.transform->version();
    if (v == w.version) continue;
    w.version = v;
    Collider* c = w.collider;
    c->syncedVersion_ = v;
    // Moving an object leaves its shape valid, but the scale is built into the shape.
    if (c->transform().lossyScale() != c->builtScale_) {
      // A rescaled static collider needs a new shape; rebuild it in place.
      DetachCollider(*c);
      BuildColliderShape(*c);
      retiredShapes_.clear();  // only this static object used it
      // This sets watchDirty_, so the lists are made anew in the next sync; the loop goes on over
      // the present list, which is not touched.
      AttachCollider(*c, nullptr);
      w.version = c->syncedVersion_;
      continue;
    }
    PlaceColliderObject(*c);
    world_->updateSingleAabb(c->object_.get());
  }
}

// Does not change dirty_ or broken_, so the caller decides whether the joint is built again.
// Without a constraint it just forgets the bodies.
void PhysicsWorld::RemoveConstraint(Joint& j) {
  if (j.constraint_) {
    // Bullet holds a plain pointer, so the constraint leaves the world before it is freed.
    world_->removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    // A body held still may have fallen asleep; let go, it must move again.
    if (j.own_ && j.own_->inWorld_) j.own_->body_->activate(true);
    if (j.builtOther_ && j.builtOther_->inWorld_) j.builtOther_->body_->activate(true);
  }
  j.own_ = nullptr;
  j.builtOther_ = nullptr;
}

void PhysicsWorld::ApplySolverIterations(Joint& j) {
  if (!j.constraint_) return;
  // The joint's own count wins over the setting: 0 with a setting of 12 gives 12, while 0 with 0
  // gives -1.
  const int passes =
      j.solverIterations_ > 0 ? j.solverIterations_ : settings_.jointSolverIterations;
  j.constraint_->setOverrideNumSolverIterations(passes > 0 ? passes : -1);  // -1: the world's
}

void PhysicsWorld::BuildJoints() {
  // Cleared first, because a joint that must wait for a body sets it again below and is so retried
  // in the next sync.
  jointsDirty_ = false;
  for (Joint* j : joints_) {
    if (!j->dirty_ || j->broken_) continue;
    RemoveConstraint(*j);
    Rigidbody* own = j->GetComponent<Rigidbody>();
    // The joint stays dirty but does not set jointsDirty_, which keeps this error from being
    // logged again in each sync.
    if (!own) {
      Log::Error(fmt::format("[Physics] Joint on '{}' needs a Rigidbody on the same object",
                             j->gameObject().name()));
      continue;  // tried again when a body joins
    }
    if (!own->inWorld_) {
      jointsDirty_ = true;  // wait for the body
      continue;
    }
    Rigidbody* other = j->connected_.Get();
    // hasConnected_ tells a connected body that has gone from one that was never set; in the
    // second case the joint ties its body to the world.
    if (j->hasConnected_ && !other) {
      j->dirty_ = false;  // its connected body is gone: the joint holds nothing
      continue;
    }
    if (other && !other->inWorld_) {
      jointsDirty_ = true;
      continue;
    }
    if (other == own) {
      Log::Error(fmt::format("[Physics] Joint on '{}' cannot connect its body to itself",
                             j->gameObject().name()));
      j->dirty_ = false;
      continue;
    }
    const btTransform& worldA = own->body_->getWorldTransform();
    const glm::vec3 axis = glm::normalize(j->jointAxis());
    // The frame's X axis is laid along the joint's axis: for an axis of (0,1,0) this is a quarter
    // turn about Z.
    const glm::quat basis = glm::rotation(glm::vec3(1, 0, 0), axis);
    const btTransform frameA = ToBt(j->transform().lossyScale() * j->anchor_, basis);
    const btTransform anchorWorld = worldA * frameA;
    // Both frames name the same place at this moment, so the joint starts without error. Without
    // rotations, a body at (1,0,0) with its frame at (0,2,0) and another at (0,5,0) give (1,-3,0).
    // Without another body the world frame is used.
    const btTransform frameB =
        other ? other->body_->getWorldTransform().inverse() * anchorWorld : anchorWorld;
    // Bullet's shared fixed body takes the part of the world.
    btRigidBody& bodyB = other ? *other->body_ : btTypedConstraint::getFixedBody();
    j->constraint_ = j->CreateConstraint(*own->body_, bodyB, frameA, frameB);
    j->frameAPos_ = ToGlm(frameA.getOrigin());
    j->frameARot_ = ToGlm(frameA.getRotation());
    j->frameBPos_ = ToGlm(frameB.getOrigin());
    j->frameBRot_ = ToGlm(frameB.getRotation());
    ApplySolverIterations(*j);
    // Bullet writes the joint's forces here during a step and BreakJoints reads them. The object
    // is reused when a joint is built again, so it is zeroed: old forces must not break the new
    // constraint.
    if (!j->feedback_) j->feedback_ = std::make_unique<btJointFeedback>();
    *j->feedback_ = btJointFeedback();
    j->constraint_->setJointFeedback(j->feedback_.get());
    j->constraint_->enableFeedback(true);
    j->ApplyPreprocessing(*j->constraint_, j->enablePreprocessing_);
    // Bullet's argument switches collisions between the two bodies off, hence the negation.
    world_->addConstraint(j->constraint_.get(), !j->enableCollision_);
    // A sleeping body would not respond to the new constraint until something else woke it.
    own->body_->activate(true);
    if (other) other->body_->activate(true);
    j->own_ = own;
    j->builtOther_ = other;
    j->dirty_ = false;
  }
}

// ---- the step -------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
  SyncPending(true);
  ApplyPending(dt);
  // With 0 substeps allowed, Bullet takes dt as one single step and does not cut it into steps of
  // its own.
  world_->stepSimulation(dt, 0);
  ++steps_;
  // Before AfterStep, so that the Transforms get the corrected poses and not the drifted ones.
  ProjectJoints();
  AfterStep();
  BreakJoints();
  CollectContacts();
  // Handlers run at the very end, when Transforms already show the result of this step.
  DispatchContacts();
}

namespace {
// Shortens the spin and keeps its axis: with a limit of 7, a spin of 14 is halved. A limit of 0
// stops it.
void CapSpin(btRigidBody& rb, float max) {
  const btVector3 w = rb.getAngularVelocity();
  const float len = w.length();
  if (len > max && len > 0) rb.setAngularVelocity(w * (max / len));
}
}  // namespace

// Turns the forces gathered since the last step into one change of velocity, and notes the speed
// before impact that CollectContacts reports.
void PhysicsWorld::ApplyPending(float /*dt*/) {
  for (Rigidbody* b : bodies_) {
    if (!b->hasPending_) {
      // Needed even without pending forces, because the solver will overwrite the velocity when
      // the body hits something.
      if (b->inWorld_ && !b->isKinematic_)
        b->impactVelocity_ = ToGlm(b->body_->getLinearVelocity());
      continue;
    }
    b->hasPending_ = false;
    // What was gathered is thrown away; if kept, it would strike all at once when the body became
    // dynamic.
    if (!b->inWorld_ || b->isKinematic_) {
      b->linearDv_ = b->linearImpulse_ = b->angularDv_ = b->angularImpulse_ = glm::vec3(0);
      continue;
    }
    btRigidBody& rb = *b->body_;
    // The first part ignores mass and the second does not: a change of 1 and an impulse of 6 on a
    // mass of 3 give 1 + 2 = 3.
    const glm::vec3 dv = b->linearDv_ + b->linearImpulse_ / b->mass_;
    // World inverse inertia from the current rotation: R * diag(1/I) * R^T.
    const btMatrix3x3 r = rb.getWorldTransform().getBasis();
    const btMatrix3x3 invInertia = r.scaled(rb.getInvInertiaDiagLocal()) * r.transpose();
    const btVector3 dw = ToBt(b->angularDv_) + invInertia * ToBt(b->angularImpulse_);
    rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(dv));
    rb.setAngularVelocity(rb.getAngularVelocity() + dw);
    CapSpin(rb, b->maxAngularVelocity_);
    // Setting a velocity does not wake a body in Bullet.
    rb.activate(true);
    b->impactVelocity_ = ToGlm(rb.getLinearVelocity());
    b->linearDv_ = b->linearImpulse_ = b->angularDv_ = b->angularImpulse_ = glm::vec3(0);
  }
}

namespace {
// Whether moving the body from its pose to `to` would push it deeper into something solid that
// does not give way (static or kinematic) at a point where they touch; `slack` metres allowed.
bool PushesIntoFixed(btDispatcher& d, const btRigidBody& body, const btTransform& to, float slack) {
  // Takes a world point into the body's frame, so that `to * (back * at)` is where the point would
  // be carried.
  const btTransform back = body.getWorldTransform().inverse();
  for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    // Bullet may have the body on either side of a manifold, and the direction of the normal
    // depends on which.
    const bool first = m->getBody0() == &body;
    if (!first && m->getBody1() != &body) continue;
    const btCollisionObject* other = first ? m->getBody1() : m->getBody0();
    if (!other->isStaticOrKinematicObject() || !other->hasContactResponse()) continue;
    for (int c = 0; c < m->getNumContacts(); ++c) {
      const btManifoldPoint& p = m->getContactPoint(c);
      // A positive distance is a gap, so points further apart than the slack are not touching.
      if (p.getDistance() > slack) continue;
      // The normal points from the second body to the first.
      const btVector3 out = first ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
      const btVector3& at = first ? p.getPositionWorldOnA() : p.getPositionWorldOnB();
      const btVector3 moved = to * (back * at) - at;
      // A negative dot product is movement into the other object: with the normal (0,1,0), a move
      // of (0,-0.02,0) gives -0.02, below -0.005, so it counts.
      if (moved.dot(out) < -slack) return true;
    }
  }
  return false;
}

// The relative velocity of two points, each moving with its body (b may be the world).
btVector3 PointVelocity(const btRigidBody* b, const btVector3& point) {
  if (!b) return btVector3(0, 0, 0);
  return b->getVelocityInLocalPoint(point - b->getCenterOfMassPosition());
}
}  // namespace

// How far a projection may push a piece into what it touches (the contact solver's own slop).
constexpr float kProjectionSlack = 0.005f;

void PhysicsWorld::ProjectJoints() {
  // Parents first (joints in the order they were made): a chain is put back from its root.
  for (Joint* j : joints_) ProjectJoint(*j);
}

// Puts the own body back on the joint when gap or turn is past its tolerance, and takes away the
// velocity that would open it again. Returns true if the joint was past tolerance, even when
// something fixed kept the body from being moved.
bool PhysicsWorld::ProjectJoint(Joint& j) {
  if (!j.projects_ || !j.constraint_ || j.broken_ || !j.own_) return false;
  btRigidBody* a = j.own_->body_.get();
  const btRigidBody* b = j.builtOther_ ? j.builtOther_->body_.get() : nullptr;
  // A kinematic body belongs to its Transform, and a sleeping one is left at rest.
  if (j.own_->isKinematic_ || !a->isActive()) return false;
  // Every rig joint is read every step and nearly all hold: the reading is kept to the anchors'
  // gap and one relative turn, the full poses are made only for a joint that is put back.
  const btVector3 anchorA = a->getWorldTransform() * ToBt(j.frameAPos_);
  const btVector3 anchorB = b ? b->getWorldTransform() * ToBt(j.frameBPos_) : ToBt(j.frameBPos_);
  const float gap = (anchorA - anchorB).length();
  glm::quat relative(1, 0, 0, 0), allowed(1, 0, 0, 0);
  bool allowedKnown = !j.projectsTurn_;  // a gap alone keeps the turn: `allowed` is not used
  float turn = 0;
  if (j.projectsTurn_) {
    const glm::quat onA = ToGlm(a->getOrientation()) * j.frameARot_;
    const glm::quat onB = b ? ToGlm(b->getOrientation()) * j.frameBRot_ : j.frameBRot_;
    // The turn of the own frame as seen from the other one: onA equals onB * relative.
    relative = glm::normalize(glm::inverse(onB) * onA);
    // The turn past the limits in degrees, worked out only when it may be past the tolerance.
    if (!j.WithinTolerance(relative, j.projectionCosHalfAngle_)) {
      allowed = j.NearestAllowed(relative);
      allowedKnown = true;
      // The dot product of two unit quaternions is the cosine of half the angle between them:
      // 0.9962 is cos 5 degrees, so the turn is 10 degrees. The absolute value treats q and -q as
      // the same rotation, and the minimum keeps rounding above 1 out of acos.
      const float cosHalf = std::min(1.0f, std::abs(glm::dot(relative, allowed)));
      if (!(cosHalf >= j.projectionCosHalfAngle_)) turn = glm::degrees(2.0f * std::acos(cosHalf));
      if (!std::isfinite(turn)) return false;
    }
  }
  // A body gone to infinity or NaN is the step guard's to handle, not a joint's.
  if (!std::isfinite(gap)) return false;
  if (gap <= j.projectionDistance_ && turn <= j.projectionAngle_) return false;
  // The turn was within tolerance and just the gap is too wide, so the allowed turn has not been
  // worked out yet.
  if (!allowedKnown) allowed = j.NearestAllowed(relative);
  const btTransform frameA = ToBt(j.frameAPos_, j.frameARot_);
  const btTransform frameB = ToBt(j.frameBPos_, j.frameBRot_);
  const btTransform onA = a->getWorldTransform() * frameA;
  const btTransform onB = b ? b->getWorldTransform() * frameB : frameB;
  // The pose of the own body that puts its joint frame on the other's, at the allowed turn.
  // A gap alone moves the body as it is turned (its basis kept bit for bit).
  btTransform target = a->getWorldTransform();
  if (j.projectsTurn_)
    target =
        btTransform(ToBt(ToGlm(onB.getRotation()) * allowed), onB.getOrigin()) * frameA.inverse();
  else
    target.setOrigin(target.getOrigin() + onB.getOrigin() - onA.getOrigin());
  // The world rotation still to be made. Its sign is chosen so that w is not negative, which gives
  // the axis of the shorter way; for a tiny angle the axis is undefined and zero is used.
  const btQuaternion fix = target.getRotation() * a->getWorldTransform().getRotation().inverse();
  const btVector3 fixAxis = fix.getAngleShortestPath() > 1e-5f
                                ? (fix.getW() < 0 ? -fix : fix).getAxis()
                                : btVector3(0, 0, 0);
  // The unit direction from the own anchor to the other. A negative `away` then means that the
  // anchors are parting: with the other anchor at +X and the own one moving at -2 along X, it is
  // -2. A zero vector switches the velocity change off.
  const btVector3 back =
      gap > 1e-6f ? (onB.getOrigin() - onA.getOrigin()) / gap : btVector3(0, 0, 0);
  const btVector3 rel = PointVelocity(a, onA.getOrigin()) - PointVelocity(b, onB.getOrigin());
  const btVector3 spin =
      a->getAngularVelocity() - (b ? b->getAngularVelocity() : btVector3(0, 0, 0));
  const float away = rel.dot(back), turning = spin.dot(fixAxis);
  // A piece held by something fixed (a hoof on the ground, a head wedged in a fence) is pushed
  // into it only for what its joint is open past jointHeldProjectionFactor times the tolerances,
  // since the contact then pushes it out again; the other body, when free, stops moving on away
  // from it, as a stiff joint would stop it, and the solver closes the rest.
  float share = 1;  // of the way to the target
  if (PushesIntoFixed(*dispatcher_, *a, target, kProjectionSlack)) {
    btRigidBody* other = j.builtOther_ ? j.builtOther_->body_.get() : nullptr;
    if (other && !j.builtOther_->isKinematic_) {
      // The other body takes on the parting speed: in the example above it gains -2 along X, so
      // its anchor keeps up with the own one.
      if (away < 0) other->setLinearVelocity(other->getLinearVelocity() + away * back);
      if (turning < 0) other->setAngularVelocity(other->getAngularVelocity() + turning * fixAxis);
    }
    const float distance = settings_.jointHeldProjectionFactor * j.projectionDistance_;
    const float angle = settings_.jointHeldProjectionFactor * j.projectionAngle_;
    // The greater need of the two decides: a tolerance of 0.01 with a factor of 3 and a gap of
    // 0.05 gives (0.05 - 0.03) / 0.05 = 0.4 of the way.
    share = std::max(gap > distance ? (gap - distance) / gap : 0.0f,
                     turn > angle ? (turn - angle) / turn : 0.0f);
    ++j.projections_;
    // Within the widened tolerances the own body is not moved, so the joint does not fight the
    // contact.
    if (share <= 0) return true;
  } else {
    ++j.projections_;
  }
  // Drop the velocity away from there: along the gap at the anchor, and the turn past the limit.
  if (away < 0) a->setLinearVelocity(a->getLinearVelocity() - away * back);
  if (turning < 0) a->setAngularVelocity(a->getAngularVelocity() - turning * fixAxis);
  const btTransform& from = a->getWorldTransform();
  // A share of 1 uses the target itself, free of slerp rounding, which keeps the body's basis
  // unchanged when just a gap is closed.
  a->setCenterOfMassTransform(
      share >= 1 ? target
                 : btTransform(from.getRotation().slerp(target.getRotation(), share),
                               from.getOrigin().lerp(target.getOrigin(), share)));
  // The body moved after Bullet had bounded it.
  world_->updateSingleAabb(a);
  return true;
}

// Checks dynamic bodies for broken states, then copies their poses to the Transforms and shifts
// the current pose to the previous one for Render. The check comes first so that NaN does not
// reach a Transform and its children.
void PhysicsWorld::AfterStep() {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_ || b->isKinematic_) continue;
    btRigidBody& rb = *b->body_;
    const btTransform& x = rb.getWorldTransform();
    const btVector3& v = rb.getLinearVelocity();
    const btVector3& w = rb.getAngularVelocity();
    const bool finite = Finite(x) && Finite(v) && Finite(w);
    // Comparisons with NaN are false, so the speed tests alone would let a NaN through.
    if (!finite || v.length2() > maxLinearSpeed2_ || w.length2() > maxAngularSpeed2_) {
      Log::Error(
          fmt::format("[Physics] Body '{}' became {} in step {}; restored to its last good "
                      "state",
                      b->gameObject().name(), finite ? "too fast" : "non-finite", steps_));
      const btTransform good = ToBt(b->goodPosition_, b->goodRotation_);
      rb.setCenterOfMassTransform(good);
      rb.setLinearVelocity(ToBt(b->goodVelocity_));
      rb.setAngularVelocity(ToBt(b->goodAngularVelocity_));
      rb.clearForces();
      world_->updateSingleAabb(&rb);
    }
    CapSpin(rb, b->maxAngularVelocity_);
    // A sleeping body needs no write unless its Transform has changed since. Setting the previous
    // pose to the current one stops Render from replaying the last bit of motion.
    if (rb.getActivationState() == ISLAND_SLEEPING &&
        b->writtenVersion_ == b->transform().version()) {
      b->prevPosition_ = b->curPosition_;  // asleep and already where its Transform says
      b->prevRotation_ = b->curRotation_;
      continue;
    }
    const glm::vec3 pos = ToGlm(rb.getWorldTransform().getOrigin());
    const glm::quat rot = ToGlm(rb.getWorldTransform().getRotation());
    Transform& t = b->transform();
    t.SetPositionAndRotation(pos, rot);
    // Read after the write, so that SyncTransforms does not mistake this pose for a teleport.
    b->writtenVersion_ = t.version();
    b->prevPosition_ = b->curPosition_;
    b->prevRotation_ = b->curRotation_;
    // The state that passed the checks, or was restored, becomes the one to go back to.
    b->curPosition_ = b->goodPosition_ = pos;
    b->curRotation_ = b->goodRotation_ = rot;
    b->goodVelocity_ = ToGlm(rb.getLinearVelocity());
    b->goodAngularVelocity_ = ToGlm(rb.getAngularVelocity());
  }
}

// Joints over their limits are collected first and broken afterwards, because a handler may add or
// remove joints and so change joints_. Handles are used since one handler may destroy a joint that
// is still waiting in the list.
void PhysicsWorld::BreakJoints() {
  std::vector<std::pair<Handle<Joint>, float>> broken;
  for (Joint* j : joints_) {
    if (!j->constraint_ || j->broken_) continue;
    const float fl = j->feedback_->m_appliedForceBodyA.length();
    const float tl = j->feedback_->m_appliedTorqueBodyA.length();
    // The force is tested first, so a joint over both limits reports its force and not its torque.
    if (fl > j->breakForce_)
      broken.emplace_back(j, fl);
    else if (tl > j->breakTorque_)
      broken.emplace_back(j, tl);
  }
  for (auto& [handle, value] : broken) {
    Joint* j = handle.Get();
    if (!j || !j->registered_) continue;
    RemoveConstraint(*j);
    // Set before the handlers run, so that BuildJoints leaves the joint alone even if it is marked
    // dirty again.
    j->broken_ = true;
    try {
      j->JointBreakEvent.Raise(value);
    } catch (const std::exception& e) {
      Log::Error(fmt::format("[Physics] Joint break handler on '{}' threw: {}",
                             j->gameObject().name(), e.what()));
    }
    // A handler may have destroyed the joint already.
    if (j->IsAlive()) j->engine().Destroy(j);
  }
}

// The child index counts for compound bodies alone. An index out of range, such as -1 for no child
// or any index on a body without colliders, gives null.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
  switch (o->getUserIndex()) {
    case kStaticSolid:
    case kStaticTrigger:
    case kBodyTrigger:
    case kKinematicSingle:
    case kDynamicSingle:
      return static_cast<Collider*>(o->getUserPointer());
    case kKinematicBody:
    case kDynamicBody: {
      auto* b = static_cast<Rigidbody*>(o->getUserPointer());
      if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children_.size())
        return b->children_[static_cast<size_t>(childIndex)];
      return nullptr;
    }
    default:
      return nullptr;
  }
}

// Turns Bullet's manifolds into records in scratch_ with their points in pointsScratch_. Two
// compounds can touch at several children in mixed order, so records of the same pair may be
// scattered; the end of the method sorts and joins them.
void PhysicsWorld::CollectContacts() {
  scratch_.clear();
  pointsScratch_.clear();
  // Starts a record for the pair (c0, c1) unless the pair cannot raise callbacks; its contact
  // normals will point towards the lower-id collider.
  auto begin = [&](Collider* c0, Collider* c1, const btCollisionObject* o0,
                   const btCollisionObject* o1) -> Pair* {
    if (!c0 || !c1 || c0 == c1) return nullptr;
    // Bullet may list the two in either order; going by id gives a pair the same key in each step.
    const bool swap = c1->id_ < c0->id_;
    Pair pair;
    pair.a = swap ? c1 : c0;
    pair.b = swap ? c0 : c1;
    pair.idA = pair.a->id_;
    pair.idB = pair.b->id_;
    pair.trigger = pair.a->builtTrigger_ || pair.b->builtTrigger_;
    const Rigidbody* ba = pair.a->body_;
    const Rigidbody* bb = pair.b->body_;
    // The rule of PairAllowed, applied to the two colliders and their bodies as they are now.
    if (pair.trigger) {
      if (!ba && !bb) return nullptr;
    } else if (!(ba && !ba->isKinematic_) && !(bb && !bb->isKinematic_)) {
      return nullptr;
    }
    // Velocities before the solver stopped them; kinematic ones are derived in the step.
    auto impact = [](const Rigidbody* r) {
      if (!r) return glm::vec3(0);
      return r->isKinematic_ ? ToGlm(r->body_->getLinearVelocity()) : r->impactVelocity_;
    };
    pair.velA = impact(ba);
    pair.velB = impact(bb);
    pair.o0 = o0;
    pair.o1 = o1;
    // Points appended from here on belong to this record, so it must be filled before another one
    // is started.
    pair.first = static_cast<std::uint32_t>(pointsScratch_.size());
    pair.count = 0;
    scratch_.push_back(pair);
    // Points into a vector and is good until the next record is pushed.
    return &scratch_.back();
  };
  auto point = [&](Pair& pair, const btManifoldPoint& pt, bool towardsBody0) {
    // Bullet's normal points from body1 towards body0.
    const glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
    // The position is midway between the two surfaces. The normal is turned round when body0 is
    // not `a`, so that it points towards a in either case.
    pointsScratch_.push_back(
        ContactPoint{(ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f,
                     towardsBody0 ? n : -n, pt.getDistance()});
    ++pair.count;
  };
  auto compound = [](const btCollisionObject* o) { return Compound(o->getUserIndex()); };
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* mf = dispatcher_->getManifoldByIndexInternal(m);
    const int n = mf->getNumContacts();
    if (n == 0) continue;
    // Bullet also keeps points whose surfaces are still apart; a manifold without one nearer than
    // touchDistance is skipped, and the later loops start at the first that counts.
    int firstTouch = 0;
    while (firstTouch < n &&
           mf->getContactPoint(firstTouch).getDistance() >= settings_.touchDistance)
      ++firstTouch;
    if (firstTouch == n) continue;
    const btCollisionObject* o0 = mf->getBody0();
    const btCollisionObject* o1 = mf->getBody1();
    // A resting pair raises no stay and keeps its record from the last step (see below).
    if (!o0->isActive() && !o1->isActive()) continue;
    // Without a compound, the manifold's points share one pair, so a single record is enough.
    if (!compound(o0) && !compound(o1)) {
      Collider* c0 = ColliderOf(o0, -1);
      Pair* pair = begin(c0, ColliderOf(o1, -1), o0, o1);
      if (!pair) continue;
      const bool towards0 = pair->a == c0;
      for (int p = firstTouch; p < n; ++p) {
        const btManifoldPoint& pt = mf->getContactPoint(p);
        if (pt.getDistance() >= settings_.touchDistance) continue;
        point(*pair, pt, towards0);
      }
      continue;
    }
    // A compound body: each point names the child collider it touched.
    for (int p = firstTouch; p < n; ++p) {
      const btManifoldPoint& pt = mf->getContactPoint(p);
      if (pt.getDistance() >= settings_.touchDistance) continue;
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      Pair* last = scratch_.empty() ? nullptr : &scratch_.back();
      // Neighbouring points often touch the same colliders and extend the last record. Points that
      // touch children A, B and A again make three records, which are joined below.
      const bool sameAsLast =
          last && last->first + last->count == pointsScratch_.size() &&
          ((last->a == c0 && last->b == c1) || (last->a == c1 && last->b == c0));
      Pair* pair = sameAsLast ? last : begin(c0, c1, o0, o1);
      if (!pair) continue;
      point(*pair, pt, pair->a == c0);
    }
  }
  // One record per collider pair, sorted by ids, its points contiguous. Sorting small keys
  // and gathering once is cheaper than sorting the records.
  keys_.clear();
  bool ordered = true;
  for (std::uint32_t i = 0; i < scratch_.size(); ++i) {
    const Pair& p = scratch_[i];
    keys_.push_back(SortKey{p.idA, p.idB, i});
    if (i > 0) {
      const SortKey& prev = keys_[i - 1];
      // Keys must rise strictly: two equal keys also clear the flag, because their records still
      // have to be joined.
      ordered = ordered && (prev.a < p.idA || (prev.a == p.idA && prev.b < p.idB));
    }
  }
  // The records are sorted and unique already, and both lists stay where DispatchContacts looks
  // for them.
  if (ordered) return;
  // The index comes last in the comparison, so records of one pair keep the order in which they
  // were found.
  std::sort(keys_.begin(), keys_.end(), [](const SortKey& x, const SortKey& y) {
    return x.a != y.a ? x.a < y.a : x.b != y.b ? x.b < y.b : x.i < y.i;
  });
  gathered_.clear();
  points_.clear();
  for (const SortKey& k : keys_) {
    const Pair& src = scratch_[k.i];
    // Equal keys are neighbours after the sort and their points are copied one after another, so
    // raising the count is enough: records with 2 and 1 points become one with 3.
    if (!gathered_.empty() && gathered_.back().idA == k.a && gathered_.back().idB == k.b) {
      gathered_.back().count += src.count;
    } else {
      gathered_.push_back(src);
      gathered_.back().first = static_cast<std::uint32_t>(points_.size());
    }
    points_.insert(points_.end(), pointsScratch_.begin() + src.first,
                   pointsScratch_.begin() + src.first + src.count);
  }
  // Leaves the result in the same two lists as the early return above, and keeps the old buffers
  // for the next step.
  std::swap(scratch_, gathered_);
  std::swap(points_, pointsScratch_);
}

// Walks last step's pairs_ and this step's scratch_ together, both sorted by ids. Old pairs (1,2)
// and (3,4) with new pairs (1,2) and (2,5) give a stay for the first, an enter for (2,5) and, if
// it is awake, an exit for (3,4).
void PhysicsWorld::DispatchContacts() {
  events_.clear();
  using E = PendingEvent;
  auto add = [&](E::Type type, const Pair& p) {
    events_.push_back(E{type, p.a, p.b, p.first, p.count, p.velA, p.velB});
  };
  // The old pair's slice refers to an earlier list of points, so an exit carries none.
  auto exitOf = [&](const Pair& p) {
    events_.push_back(
        E{p.trigger ? E::TriggerExit : E::CollisionExit, p.a, p.b, 0, 0, p.velA, p.velB});
  };
  // The next list of touching pairs: this step's, plus last step's resting pairs, whose
  // sleeping manifolds Bullet leaves untouched (no stay, no exit while they sleep).
  gathered_.clear();
  size_t i = 0, k = 0;
  while (i < pairs_.size() || k < scratch_.size()) {
    const bool same = i < pairs_.size() && k < scratch_.size() &&
                      pairs_[i].idA == scratch_[k].idA && pairs_[i].idB == scratch_[k].idB;
    const bool takeOld =
        !same && (k >= scratch_.size() ||
                  (i < pairs_.size() &&
                   (pairs_[i].idA < scratch_[k].idA ||
                    (pairs_[i].idA == scratch_[k].idA && pairs_[i].idB < scratch_[k].idB))));
    if (same) {
      const Pair& now = scratch_[k];
      // A collider was switched between trigger and solid since the last step: the old kind of
      // contact ends and the new kind begins.
      if (pairs_[i].trigger != now.trigger) {
        exitOf(pairs_[i]);
        add(now.trigger ? E::TriggerEnter : E::CollisionEnter, now);
      } else {
        add(now.trigger ? E::TriggerStay : E::CollisionStay, now);
      }
      gathered_.push_back(now);
      ++i, ++k;
    } else if (takeOld) {
      const Pair& old = pairs_[i];
      if (!old.o0->isActive() && !old.o1->isActive()) {
        gathered_.push_back(old);
        // Its points are not in this step's list.
        gathered_.back().count = 0;
      } else {
        exitOf(old);
      }
      ++i;
    } else {
      const Pair& now = scratch_[k];
      add(now.trigger ? E::TriggerEnter : E::CollisionEnter, now);
      gathered_.push_back(now);
      ++k;
    }
  }
  // Swapped before delivery, so that removals made by handlers act on the new list, and the slices
  // in the events index this step's points.
  std::swap(pairs_, gathered_);
  std::swap(points_, pointsScratch_);
  // Trigger enter, stay, exit, then collision enter, stay, exit; pair order within each.
  // Handlers may add or remove colliders, which only touches pairs_, not this list.
  for (int type = E::TriggerEnter; type <= E::CollisionExit; ++type)
    for (size_t e = 0; e < events_.size(); ++e)
      if (events_[e].type == type) Deliver(events_[e]);
}

// The records hold plain pointers: destroyed objects and components are only released at the
// end of the engine's frame, after every step of it, so a pointer taken in this step stays
// readable through the dispatch, and IsAlive() plus registration tell whether it still counts.
bool PhysicsWorld::Live(const Collider* c) {
  return c->IsAlive() && c->registered_;
}

// Tells both colliders about each other. On each side the components of the collider's own object
// come first, then those of its body's object when that is a different one.
void PhysicsWorld::Deliver(const PendingEvent& e) {
  using E = PendingEvent;
  const bool trigger = e.type <= E::TriggerExit;
  // Asked again before each call, because a handler may have ended either collider; the rest of
  // the event is then dropped.
  auto live = [&] { return Live(e.a) && Live(e.b); };
  for (int side = 0; side < 2; ++side) {
    if (!live()) return;
    Collider* self = side == 0 ? e.a : e.b;
    Collider* other = side == 0 ? e.b : e.a;
    Collision collision;
    if (!trigger) {
      collision.collider = other;
      collision.rigidbody = other->body_;
      collision.thisCollider = self;
      const glm::vec3 vSelf = side == 0 ? e.velA : e.velB;
      const glm::vec3 vOther = side == 0 ? e.velB : e.velA;
      // The other's motion as seen from this side: own speed 3 and other speed -1 along X give -4,
      // while the other side gets 4.
      collision.relativeVelocity = vOther - vSelf;
      if (e.count > 0 && e.type != E::CollisionExit) {
        if (side == 0) {
          collision.contacts = std::span<const ContactPoint>(points_.data() + e.first, e.count);
        } else {
          // Stored normals point towards a, so the second side gets a reversed copy. The span
          // refers to flipped_, which later events overwrite, so a handler must not keep it.
          flipped_.assign(points_.begin() + e.first, points_.begin() + e.first + e.count);
          for (auto& cp : flipped_) cp.normal = -cp.normal;
          collision.contacts = std::span<const ContactPoint>(flipped_.data(), flipped_.size());
        }
      }
    }
    GameObject* objects[2] = {&self->gameObject(), nullptr};
    // A collider on the body's own object must not be told twice.
    if (self->body_ && &self->body_->gameObject() != objects[0])
      objects[1] = &self->body_->gameObject();
    for (GameObject* target : objects) {
      if (!target || !target->IsAlive()) continue;
      // A copy of the list is walked, because handlers may add or remove components; those
      // destroyed meanwhile are skipped below.
      receivers_.clear();
      for (const auto& c : target->components()) receivers_.push_back(c.get());
      for (Component* c : receivers_) {
        if (!live()) return;
        if (!c->IsAlive() || !target->IsAlive()) continue;
        try {
          switch (e.type) {
            case E::TriggerEnter:
              c->OnTriggerEnter(*other);
              break;
            case E::TriggerStay:
              c->OnTriggerStay(*other);
              break;
            case E::TriggerExit:
              c->OnTriggerExit(*other);
              break;
            case E::CollisionEnter:
              c->OnCollisionEnter(collision);
              break;
            case E::CollisionStay:
              c->OnCollisionStay(collision);
              break;
            case E::CollisionExit:
              c->OnCollisionExit(collision);
              break;
          }
        } catch (const std::exception& ex) {
          // An exception from one handler does not keep the others from being called.
          Log::Error(fmt::format("[Physics] Contact handler on '{}' threw: {}", target->name(),
                                 ex.what()));
        }
      }
    }
  }
}

// ---- rendering ------------------------------------------------------------------------------

void PhysicsWorld::Render(float interpolation) {
  // Clamped so that a body is drawn between its last two steps and not beyond them: at 0.25, a
  // move from x 0 to x 4 is drawn at 1.
  const float a = std::clamp(interpolation, 0.0f, 1.0f);
  for (Rigidbody* b : bodies_) {
    if (b->inWorld_ && !b->isKinematic_ && b->interpolate_) {
      b->renderPosition_ = glm::mix(b->prevPosition_, b->curPosition_, a);
      b->renderRotation_ = glm::slerp(b->prevRotation_, b->curRotation_, a);
    } else {
      b->renderPosition_ = b->transform().position();
      b->renderRotation_ = b->transform().rotation();
    }
  }
}

// Looks for the nearest body in the world on t's object or above it, and shifts t by the
// difference between that body's drawn and simulated pose.
glm::mat4 PhysicsWorld::RenderMatrix(const Transform& t) const {
  for (const GameObject* o = &t.gameObject(); o; o = o->parent()) {
    const Rigidbody* b = o->GetComponent<Rigidbody>();
    if (!b || !b->inWorld_) continue;
    // This body is drawn at its Transform, and t belongs to it, so the shift of a body further up
    // must not be applied.
    if (b->isKinematic_ || !b->interpolate_) break;
    const glm::mat4 drawn =
        glm::translate(glm::mat4(1), b->renderPosition_) * glm::mat4_cast(b->renderRotation_);
    const glm::mat4 actual =
        glm::translate(glm::mat4(1), b->curPosition_) * glm::mat4_cast(b->curRotation_);
    // The inverse takes t into the body's frame and `drawn` puts it back at the blended pose: with
    // the body at x 4 but drawn at 1, a child at 5 is drawn at 2.
    return drawn * glm::inverse(actual) * t.localToWorldMatrix();
  }
  return t.localToWorldMatrix();
}

// ---- queries --------------------------------------------------------------------------------

namespace {
// Queries open Bullet's own filter bits and leave the choice to this test, which goes by the
// collider's current layer and trigger flag. Null stands for objects that ColliderOf could not
// name.
bool Accept(const Collider* c, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  if (!c) return false;
  if (triggers == QueryTriggerInteraction::Ignore && c->isTrigger()) return false;
  const int layer = std::clamp(c->gameObject().layer(), 0, kLayerCount - 1);
  return (layerMask & (1u << layer)) != 0;
}
}  // namespace

// Tests a temporary sphere, which is not added to the world, against the colliders. Results are
// filtered after the test and come back sorted by id, with each collider listed once.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  if (!Finite(center) || !Finite(radius) || radius <= 0) {
    Log::Error("[Physics] OverlapSphere refused: centre and radius must be finite, radius above 0");
    return found;
  }
  SyncPending();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* world;
    const btCollisionObject* probe;
    std::vector<Collider*>* out;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
      // A negative distance means that the two really overlap; near or just touching surfaces do
      // not count.
      if (cp.getDistance() >= 0) return 0;
      // Bullet may hand over the two objects in either order, and the child index has to be taken
      // from the side that is not the probe.
      const bool firstIsProbe = w0->getCollisionObject() == probe;
      const btCollisionObject* o =
          firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
      if (Collider* c = world->ColliderOf(o, firstIsProbe ? index1 : index0)) out->push_back(c);
      return 0;
    }
  } cb;
  // All bits set, so that Bullet's group and mask test refuses nothing on account of its layer.
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  cb.world = this;
  cb.probe = &probe;
  cb.out = &found;
  world_->contactTest(&probe, cb);
  std::erase_if(found, [&](const Collider* c) { return !Accept(c, layerMask, triggers); });
  // One collider may be reported for several contact points; sorting puts the duplicates side by
  // side, as std::unique needs.
  std::sort(found.begin(), found.end(),
            [](const Collider* x, const Collider* y) { return x->physicsId() < y->physicsId(); });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// Finds the nearest collider that Accept lets through. `hit` is written just when the result is
// true.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
  const float len = glm::length(direction);
  if (!Finite(origin) || !Finite(direction) || len < 1e-9f || std::isnan(maxDistance) ||
      maxDistance < 0) {
    Log::Error("[Physics] Raycast refused: origin, direction and distance must be finite");
    return false;
  }
  SyncPending();
  // An infinite distance is allowed; the cap keeps the end point finite.
  const float dist = std::min(maxDistance, 1e6f);
  const glm::vec3 dir = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
    const PhysicsWorld* world;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    Collider* best = nullptr;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      // ColliderOf ignores this index for objects with a single shape.
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = world->ColliderOf(r.m_collisionObject, child);
      // Returning the present fraction leaves the ray as long as it was, so colliders behind the
      // refused one can still be found.
      if (!Accept(c, mask, triggers)) return m_closestHitFraction;
      best = c;
      // The base class shortens the ray to this hit, so later calls bring nearer ones and `best`
      // ends up as the closest.
      return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
  } cb(from, to);
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  cb.world = this;
  cb.mask = layerMask;
  cb.triggers = triggers;
  world_->rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.best) return false;
  hit.collider = cb.best;
  hit.rigidbody = cb.best->attachedRigidbody();
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  // The fraction is measured along the capped ray: 0.25 of 40 is 10.
  hit.distance = cb.m_closestHitFraction * dist;
  return true;
}

// Works like Raycast, with a sphere swept along the line; a collider that already overlaps the
// sphere at the start is passed over.
bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                              QueryTriggerInteraction triggers) {
  const float len = glm::length(direction);
  if (!Finite(origin) || !Finite(direction) || len < 1e-9f || !Finite(radius) || radius <= 0 ||
      std::isnan(maxDistance) || maxDistance < 0) {
    Log::Error("[Physics] SphereCast refused: arguments must be finite, radius above 0");
    return false;
  }
  SyncPending();
  const float dist = std::min(maxDistance, 1e6f);
  const glm::vec3 dir = direction / len;
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
  btSphereShape sphere(radius);
  struct Callback : btCollisionWorld::ClosestConvexResultCallback {
    Callback(const btVector3& f, const btVector3& t) : ClosestConvexResultCallback(f, t) {}
    const PhysicsWorld* world;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    Collider* best = nullptr;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = world->ColliderOf(r.m_hitCollisionObject, child);
      // As in the ray test, a refused collider must not shorten the sweep.
      if (!Accept(c, mask, triggers)) return m_closestHitFraction;
      best = c;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
  } cb(from.getOrigin(), to.getOrigin());
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  cb.world = this;
  cb.mask = layerMask;
  cb.triggers = triggers;
  world_->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit() || !cb.best) return false;
  hit.collider = cb.best;
  hit.rigidbody = cb.best->attachedRigidbody();
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  // How far the sphere's centre travelled, not the distance to hit.point: a fraction of 0.5 on a
  // sweep of 10 gives 5.
  hit.distance = cb.m_closestHitFraction * dist;
  return true;
}

}  // namespace engine
