// Tests of the log guard itself. Half of them must fail: this program is not run by CTest
// directly but by check_log_guard.py, which judges each test's outcome from gtest's report.
// Names say what the guard must make of them: Fails_* or Passes_*.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/LogGuard.h"
#include "support/TestEngine.h"

namespace {

using testing_support::TestEngine;

struct Thrower : engine::Component {
  void Update() override { throw std::runtime_error("boom"); }
};

struct ErrorsOnDestroy : engine::Component {
  void OnDestroy() override { engine::Log::Error("torn down badly"); }
};

void ThrowInOneFrame(TestEngine& e) {
  e->CreateObject("thrower").AddComponent<Thrower>();
  e.Frames(1);
}

TEST(LogGuardSelfCheck, Fails_ThrowInUpdate) {
  TestEngine e("guard-throw");
  ThrowInOneFrame(e);
}

TEST(LogGuardSelfCheck, Passes_ThrowInUpdateDeclared) {
  testing_support::ExpectLogError("Unhandled exception in Update on 'thrower': boom");
  TestEngine e("guard-throw-declared");
  ThrowInOneFrame(e);
}

TEST(LogGuardSelfCheck, Fails_DeclaredErrorNeverLogged) {
  testing_support::ExpectLogError("an error that never comes");
  TestEngine e("guard-missing");
  e.Frames(1);
}

TEST(LogGuardSelfCheck, Passes_AllowedErrorNeverLogged) {
  testing_support::AllowLogError("an error that may come");
  TestEngine e("guard-allowed");
  e.Frames(1);
}

TEST(LogGuardSelfCheck, Fails_OtherErrorBesideTheDeclaredOne) {
  testing_support::ExpectLogError("boom");
  TestEngine e("guard-other");
  ThrowInOneFrame(e);
  engine::Log::Error("something else went wrong");
}

TEST(LogGuardSelfCheck, Fails_PhysicsGuardRestoresABody) {
  TestEngine e("guard-physics");
  engine::GameObject& box = e->CreateObject("Box");
  box.AddComponent<engine::BoxCollider>();
  engine::Rigidbody& body = box.AddComponent<engine::Rigidbody>();
  e.Frames(2);
  body.SetVelocity({0, 0, 1e5f});
  e.Frames(2);
}

TEST(LogGuardSelfCheck, Fails_ErrorWhileTheEngineShutsDown) {
  TestEngine e("guard-shutdown");
  e->CreateObject("doomed").AddComponent<ErrorsOnDestroy>();
  e.Frames(1);
}

TEST(LogGuardSelfCheck, Passes_WarningsAreNotErrors) {
  engine::Log::Warning("a warning");
}

}  // namespace
