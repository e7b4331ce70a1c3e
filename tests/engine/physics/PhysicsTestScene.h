/*
 * Gives each test a fresh engine with its own physics world, places objects in it and records the
 * contact calls they receive. A test makes a Scene, adds objects through its helpers, lets time
 * pass with Steps and then reads transforms, bodies or a ContactRecorder. The objects come from
 * the Scene's engine, so references to them must not be used once the Scene is gone.
 */
#pragma once
// A small physics scene for tests: a fresh engine, helpers to place bodies and colliders, and a
// component that records the contact calls it receives.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestEngine.h"

namespace physics_test {

using namespace engine;

// Every contact call, as "<kind> <other object's name>".
class ContactRecorder : public Component {
 public:
  std::vector<std::string> calls;
  std::vector<std::string>* sink = nullptr;  // outlives the recorder, for destroyed objects
  std::vector<Collision> collisions;         // copies; their pointers are only good during the call
  // This and the two fields below describe the latest collision call of whatever kind, so an Exit
  // overwrites what an Enter or Stay left. Trigger calls leave them as they were.
  std::vector<ContactPoint> lastContacts;
  glm::vec3 lastRelativeVelocity{0.0f};
  Collider* lastThisCollider = nullptr;

  void OnCollisionEnter(const Collision& c) override { Record("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Record("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Record("CollisionExit", c); }
  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter " + Name(other)); }
  void OnTriggerStay(Collider& other) override { Add("TriggerStay " + Name(other)); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit " + Name(other)); }

  // Compares the whole string, so "CollisionEnter Ground" does not count a call from an object
  // named "Ground2".
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
  int CountPrefix(const std::string& prefix) const {
    int n = 0;
    // With a start of 0, rfind can match at the front of the string and nowhere else, which makes
    // this a starts-with test. An empty prefix counts all calls.
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

 private:
  static std::string Name(const Collider& c) { return c.gameObject().name(); }
  void Add(std::string call) {
    // The sink must take its copy first, because the next line moves the string away.
    if (sink) sink->push_back(call);
    calls.push_back(std::move(call));
  }
  void Record(const char* kind, const Collision& c) {
    Add(std::string(kind) + " " + Name(*c.collider));
    lastContacts.assign(c.contacts.begin(), c.contacts.end());
    lastRelativeVelocity = c.relativeVelocity;
    lastThisCollider = c.thisCollider;
  }
};

class Scene {
 public:
  explicit Scene(const std::string& name = "physics",
                 const PhysicsSettings& settings = testing_support::ProgramPhysics())
      : engine_(name, 1, settings), world(PhysicsWorld::Of(*engine_)) {}

  Engine& engine() { return *engine_; }

  // One frame of exactly one fixed step.
  void Steps(int n) {
    // Fifty steps simulate one second.
    for (int i = 0; i < n; ++i) engine_->Frame(0.02);
  }

  GameObject& Object(const std::string& name, const glm::vec3& pos = glm::vec3(0),
                     Transform* parent = nullptr) {
    GameObject& o = engine_->CreateObject(name, parent);
    o.transform().SetPosition(pos);
    return o;
  }

  // A static box whose top face is at y = top.
  GameObject& Ground(float top = 0.0f, const glm::vec3& size = {40, 1, 40},
                     const std::string& name = "Ground") {
    // Lowers the centre by half the height: top 0 with a height of 1 puts it at y = -0.5.
    GameObject& g = Object(name, {0, top - size.y / 2, 0});
    g.SetTag("Ground");
    g.AddComponent<BoxCollider>().SetSize(size);
    return g;
  }

  // The box is centred on pos, so a unit box resting on the default ground has y = 0.5.
  GameObject& BoxBody(const std::string& name, const glm::vec3& pos,
                      const glm::vec3& size = glm::vec3(1), float mass = 1.0f) {
    GameObject& o = Object(name, pos);
    o.AddComponent<BoxCollider>().SetSize(size);
    o.AddComponent<Rigidbody>().SetMass(mass);
    return o;
  }

  GameObject& SphereBody(const std::string& name, const glm::vec3& pos, float radius = 0.5f,
                         float mass = 1.0f) {
    GameObject& o = Object(name, pos);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    o.AddComponent<Rigidbody>().SetMass(mass);
    return o;
  }

 private:
  // Must stay declared before world: members are initialised in declaration order, and world is
  // bound through this engine.
  testing_support::TestEngine engine_;

 public:
  PhysicsWorld& world;
};

// The object must already have a Rigidbody, since the pointer is dereferenced without a check.
inline Rigidbody& Body(GameObject& o) {
  return *o.GetComponent<Rigidbody>();
}

}  // namespace physics_test
