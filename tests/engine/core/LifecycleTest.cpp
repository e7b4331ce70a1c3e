/*
 * Checks the order in which the engine calls a component's lifecycle methods, and what creation,
 * disabling, deactivation, destruction and exceptions do to that order. A recording component
 * appends "label.Step" to a journal owned by the fixture and reached through a global pointer; a
 * test drives frames, then compares the whole journal with an expected list. Taking the journal
 * also empties it, so a comparison covers just the calls since the previous take. The closing
 * tests look at which per-frame steps a component class overrides, first by counting calls and
 * then by reading a mask computed from the class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEngine.h"
#include "support/LogGuard.h"

using engine::Component;
using engine::GameObject;
using testing_support::TestEngine;

namespace {

// Null outside a running test. A Recorder writes through it unchecked, so an engine that holds one
// must be gone before TearDown; the tests ensure this by keeping the engine local to the test
// body.
std::vector<std::string>* g_journal = nullptr;  // per-test journal of lifecycle calls

class Recorder : public Component {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    // Noted before the callback runs, so whatever the callback causes lands after "Update" in the
    // journal.
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  // Lets a test act from inside Update. It gets the recorder itself, through which a lambda
  // reaches the engine and the game object.
  std::function<void(Recorder&)> onUpdate;

 private:
  void Note(const char* step) { g_journal->push_back(label_ + "." + step); }
  std::string label_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_journal = &journal; }
  void TearDown() override { g_journal = nullptr; }
  // The exchange hands out the recorded calls and leaves the same vector object empty, so
  // g_journal stays valid.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  std::vector<std::string> journal;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, StepsRunInOrderAcrossFrames) {
  TestEngine e;
  auto& obj = e->CreateObject("a");
  obj.AddComponent<Recorder>("a");
  // Both calls happen inside AddComponent, with no frame run yet; Start waits for the first frame.
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
  // 0.02 s of real time owes exactly one physics step.
  e->Frame(0.02);
  EXPECT_EQ(Take(), (V{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  // Destroy is deferred: the object still gets Update and LateUpdate in the coming frame, unlike
  // the victim of DestroyImmediate below.
  e->Destroy(&obj);
  e->Frame(0.001);  // no physics step this frame; destruction after LateUpdate
  EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateWakesAtOnceAndUpdatesNextFrame) {
  TestEngine e;
  auto& spawner = e->CreateObject("spawner").AddComponent<Recorder>("s");
  bool spawned = false;
  // The flag limits this to one child. Without it the second frame would create another, and its
  // Awake and OnEnable would show up in the second list.
  spawner.onUpdate = [&](Recorder& self) {
    if (spawned) return;
    spawned = true;
    self.engine().CreateObject("child").AddComponent<Recorder>("c");
  };
  Take();
  e->Frame(0.001);
  // The child wakes within the spawner's Update, hence its place before s.LateUpdate. It gets no
  // Start, Update or LateUpdate of its own in this frame.
  EXPECT_EQ(Take(), (V{"s.Start", "s.Update", "c.Awake", "c.OnEnable", "s.LateUpdate"}));
  e->Frame(0.001);
  // Start runs ahead of the updates, and one step finishes for both components before the next
  // step begins.
  EXPECT_EQ(Take(), (V{"c.Start", "s.Update", "c.Update", "s.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButStartsOnlyWhenEnabled) {
  TestEngine e;
  auto& obj = e->CreateObject("a");
  {
    // Holds back activation until the closing brace, so that SetEnabled(false) comes before the
    // component wakes. Without the batch, AddComponent would already have called OnEnable, as in
    // the first test.
    engine::Engine::ActivationBatch batch(*e);
    obj.AddComponent<Recorder>("a").SetEnabled(false);
  }
  EXPECT_EQ(Take(), (V{"a.Awake"}));
  e->Frame(0.001);
  EXPECT_EQ(Take(), V{});
  obj.GetComponent<Recorder>()->SetEnabled(true);
  e->Frame(0.001);
  EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
  // Enabling again never repeats Awake or Start.
  obj.GetComponent<Recorder>()->SetEnabled(false);
  obj.GetComponent<Recorder>()->SetEnabled(true);
  // No frame runs between the two switches: OnDisable and OnEnable are called from SetEnabled
  // itself.
  EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivationEnablesThem) {
  TestEngine e;
  auto& parent = e->CreateObject("p");
  auto& child = e->CreateObject("c", &parent.transform());
  child.AddComponent<Recorder>("c");
  Take();
  parent.SetActive(false);
  // The child's own flag stays true while the inactive parent makes it inactive in the hierarchy.
  // That is why reactivating the parent alone is enough to enable it again.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(Take(), (V{"c.OnDisable"}));
  e->Frame(0.001);
  EXPECT_EQ(Take(), V{});
  parent.SetActive(true);
  EXPECT_EQ(Take(), (V{"c.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentsOnInactiveObjectWakeOnFirstActivation) {
  TestEngine e;
  auto& obj = e->CreateObject("a");
  // Deactivated before the component is added, so AddComponent finds an inactive object and even
  // Awake is put off.
  obj.SetActive(false);
  obj.AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), V{});
  obj.SetActive(true);
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheVictimsLaterCalls) {
  TestEngine e;
  auto& killer = e->CreateObject("k").AddComponent<Recorder>("k");
  auto& victim = e->CreateObject("v");
  victim.AddComponent<Recorder>("v");
  // A warm-up frame gets both Starts out of the way, so the journal of the next frame holds
  // nothing but the steps under test.
  e->Frame(0.001);
  Take();
  // The killer was created first and updates first, so the victim dies before its own Update of
  // that frame and gets neither that nor LateUpdate.
  killer.onUpdate = [&](Recorder& self) { self.engine().DestroyImmediate(&victim); };
  e->Frame(0.001);
  EXPECT_EQ(Take(), (V{"k.Update", "v.OnDisable", "v.OnDestroy", "k.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDestroyingItselfInUpdateIsSafe) {
  TestEngine e;
  auto& self = e->CreateObject("self").AddComponent<Recorder>("s");
  // The running lambda is stored in the very component it destroys, so the call depends on that
  // component's memory outliving Update.
  self.onUpdate = [](Recorder& r) {
    r.engine().DestroyImmediate(&r.gameObject());
    // Still safe to touch: memory is released at the end of the frame.
    EXPECT_FALSE(r.IsAlive());
  };
  Take();
  e->Frame(0.001);
  EXPECT_EQ(Take(), (V{"s.Start", "s.Update", "s.OnDisable", "s.OnDestroy"}));
  EXPECT_EQ(e->roots().size(), 0u);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenFirst) {
  TestEngine e;
  auto& parent = e->CreateObject("p");
  parent.AddComponent<Recorder>("p");
  e->CreateObject("c", &parent.transform()).AddComponent<Recorder>("c");
  Take();
  e->DestroyImmediate(&parent);
  EXPECT_EQ(Take(), (V{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, EngineTeardownRunsDestructionSteps) {
  {
    // The inner scope destroys the engine while the fixture's journal is still in place to receive
    // the calls.
    TestEngine e;
    e->CreateObject("a").AddComponent<Recorder>("a");
    Take();
  }
  EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ApplicationNotificationsReachEveryLiveComponent) {
  // Signed counters tell the cases apart: focus(false) gives -1 and pause(true) gives 1, a missed
  // call leaves 0 and a repeated one gives -2 or 2.
  struct Listener : Component {
    int focus = 0, pause = 0, quit = 0;
    void OnApplicationFocus(bool f) override { focus += f ? 1 : -1; }
    void OnApplicationPause(bool p) override { pause += p ? 1 : -1; }
    void OnApplicationQuit() override { ++quit; }
  };
  TestEngine e;
  auto& a = e->CreateObject("a").AddComponent<Listener>();
  auto& b = e->CreateObject("b").AddComponent<Listener>();  // not started yet: still notified
  e->NotifyFocus(false);
  e->NotifyPause(true);
  e->NotifyQuit();
  for (Listener* l : {&a, &b}) {
    EXPECT_EQ(l->focus, -1);
    EXPECT_EQ(l->pause, 1);
    EXPECT_EQ(l->quit, 1);
  }
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
  testing_support::ExpectLogError("Unhandled exception in Update on 't': boom");
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  TestEngine e;
  // The thrower is created before the recorder, so "a.Update" in the journal shows that the frame
  // went on past the exception.
  e->CreateObject("t").AddComponent<Thrower>();
  e->CreateObject("a").AddComponent<Recorder>("a");
  Take();
  engine::LogCapture log;
  e->Frame(0.001);
  EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Error));
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
}

}  // namespace

// The engine skips the per-frame steps a component's class leaves alone; every way of
// overriding one must still be called.
namespace hooks {
struct Counts {
  int fixed = 0, update = 0, late = 0;
};
// A virtual call through Component reaches these overrides although they are private. Naming them
// as members from outside the class would be an access error, which makes this the hard case for
// finding out the steps from the class.
class PrivateOverrides : public Component {
 public:
  Counts* counts = nullptr;

 private:
  void FixedUpdate() override { ++counts->fixed; }
  void Update() override { ++counts->update; }
  void LateUpdate() override { ++counts->late; }
};
class ProtectedUpdate : public Component {
 public:
  Counts* counts = nullptr;

 protected:
  void Update() override { ++counts->update; }
};
class InheritsUpdate : public ProtectedUpdate {};  // the override sits in a base
class Plain : public Component {};
}  // namespace hooks

TEST(ComponentHooksTest, OverridesAreCalledWhateverTheirAccessOrWhereTheyAreDeclared) {
  TestEngine e;
  hooks::Counts priv, prot, inherited;
  auto& o = e->CreateObject("o");
  // The pointer must be set before the first frame, since the overrides use it unchecked.
  o.AddComponent<hooks::PrivateOverrides>().counts = &priv;
  o.AddComponent<hooks::ProtectedUpdate>().counts = &prot;
  o.AddComponent<hooks::InheritsUpdate>().counts = &inherited;
  o.AddComponent<hooks::Plain>();
  // A frame of 0.02 s owes one physics step, so three frames give 3 for the fixed count as well as
  // for the other two.
  for (int i = 0; i < 3; ++i) e->Frame(0.02);
  EXPECT_EQ(priv.fixed, 3);
  EXPECT_EQ(priv.update, 3);
  EXPECT_EQ(priv.late, 3);
  EXPECT_EQ(prot.update, 3);
  EXPECT_EQ(inherited.update, 3);
}

TEST(ComponentHooksTest, StepsAreKnownFromTheClass) {
  using engine::detail::HooksOf;
  // The mask comes from the type alone, with no engine or instance. Exact comparison means that a
  // bit too many fails as surely as one missing.
  EXPECT_EQ(HooksOf<hooks::Plain>(), 0);
  EXPECT_EQ(HooksOf<hooks::InheritsUpdate>(), engine::kHookUpdate);
  EXPECT_EQ(HooksOf<hooks::PrivateOverrides>(),
            engine::kHookFixedUpdate | engine::kHookUpdate | engine::kHookLateUpdate);
}
