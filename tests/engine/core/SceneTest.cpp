/*
 * Checks scene loading and object templates, both of which build objects through registered
 * builder functions. A load request is queued and swaps the scene at the end of a frame, so the
 * tests run a frame before looking for the new objects. Configured records the speed it saw in
 * Awake, which shows whether a builder finished setting up a component before it woke. Unknown
 * names and failing builders are checked to leave nothing behind.
 */
#include <gtest/gtest.h>

#include "support/TestEngine.h"
#include "support/LogGuard.h"

using engine::Component;
using engine::GameObject;
using engine::Handle;
using testing_support::TestEngine;

namespace {

struct Configured : Component {
  int speed = 0;
  // Starts at -1 so that a missing Awake differs from one that saw the default speed of 0.
  int speedSeenInAwake = -1;
  void Awake() override { speedSeenInAwake = speed; }
};

// Registration order gives the build index: "First" is 0 and "Second" is 1.
void RegisterScenes(engine::Engine& e) {
  e.scenes().Register("First", [](engine::Engine& en) {
    // The speed is set after AddComponent returns, so Awake has to be held back until the builder
    // is done.
    en.CreateObject("first-object").AddComponent<Configured>().speed = 7;
  });
  e.scenes().Register("Second", [](engine::Engine& en) { en.CreateObject("second-object"); });
}

TEST(SceneTest, LoadReplacesSceneAtEndOfFrameAndSurvivorsStay) {
  TestEngine e;
  RegisterScenes(*e);
  ASSERT_TRUE(e->scenes().LoadScene("First"));
  EXPECT_EQ(e->Find("first-object"), nullptr);  // takes effect at the end of the frame
  e.Frames(1);
  GameObject* first = e->Find("first-object");
  ASSERT_NE(first, nullptr);
  // Builders configure components before they wake.
  EXPECT_EQ(first->GetComponent<Configured>()->speedSeenInAwake, 7);
  auto& keeper = e->CreateObject("keeper");
  e->DontDestroyOnLoad(keeper);
  // The handle turns false once its object is destroyed, whereas the raw pointer would dangle
  // after the load.
  Handle<GameObject> firstHandle(first);
  e->scenes().LoadScene("Second");
  e.Frames(1);
  EXPECT_FALSE(firstHandle);
  EXPECT_NE(e->Find("second-object"), nullptr);
  EXPECT_NE(e->Find("keeper"), nullptr);
  EXPECT_EQ(e->scenes().activeScene().name, "Second");
  EXPECT_EQ(e->scenes().activeScene().buildIndex, 1);
}

TEST(SceneTest, UnknownSceneLogsAndChangesNothing) {
  testing_support::ExpectLogError("'Nowhere'");
  TestEngine e;
  RegisterScenes(*e);
  e->scenes().LoadScene("First");
  e.Frames(1);
  engine::LogCapture log;
  EXPECT_FALSE(e->scenes().LoadScene("Nowhere"));
  // An unknown name gives no operation at all, so callers must test the result before using it.
  EXPECT_EQ(e->scenes().LoadSceneAsync("Nowhere"), nullptr);
  e.Frames(3);
  EXPECT_TRUE(log.Contains("Nowhere", engine::LogLevel::Error));
  EXPECT_EQ(e->scenes().activeScene().name, "First");
  EXPECT_NE(e->Find("first-object"), nullptr);
}

TEST(SceneTest, AsyncLoadHoldsActivationUntilAllowed) {
  TestEngine e;
  RegisterScenes(*e);
  e->scenes().LoadScene("First");
  e.Frames(1);
  int loadedEvents = 0;
  e->scenes().sceneLoaded.Subscribe([&](const engine::Scene& s) {
    if (s.name == "Second") ++loadedEvents;
  });
  auto op = e->scenes().LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  // Must be set before the next frame runs, or the scene could activate before the test can
  // observe the hold.
  op->allowSceneActivation = false;
  bool completed = false;
  op->completed.Subscribe([&](engine::AsyncOperation&) { completed = true; });
  // While activation is held, progress stops at 0.9 and the old scene stays active, however many
  // frames pass.
  e.Frames(10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(e->scenes().activeScene().name, "First");
  EXPECT_EQ(loadedEvents, 0);
  op->allowSceneActivation = true;
  e.Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(e->Find("first-object"), nullptr);
  EXPECT_NE(e->Find("second-object"), nullptr);
}

TEST(SceneTest, DontDestroyOnLoadRefusesChildren) {
  TestEngine e;
  RegisterScenes(*e);
  auto& parent = e->CreateObject("parent");
  auto& child = e->CreateObject("child", &parent.transform());
  engine::LogCapture log;
  // Only root objects can be kept across loads; a child is refused with a warning and goes with
  // its scene.
  e->DontDestroyOnLoad(child);
  EXPECT_TRUE(log.Contains("root", engine::LogLevel::Warning));
  e->scenes().LoadScene("Second");
  e.Frames(1);
  EXPECT_EQ(e->Find("child"), nullptr);
}

TEST(TemplateTest, CopiesAreNamedCloneAndWakeConfigured) {
  TestEngine e;
  e->templates().Register("Crate", [](GameObject& root) {
    root.AddComponent<Configured>().speed = 3;
    auto& lid = root.engine().CreateObject("Lid", &root.transform());
    lid.transform().SetLocalPosition({0, 1, 0});
  });
  // The copy stands at (5, 0, 0) and is turned about y. The lid's offset (0, 1, 0) lies on that
  // axis, so it ends at (5, 1, 0).
  auto* copy = e->templates().Instantiate("Crate", {5, 0, 0}, engine::EulerDegrees({0, 90, 0}));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Crate(Clone)");
  EXPECT_EQ(copy->GetComponent<Configured>()->speedSeenInAwake, 3);
  const glm::vec3 lid = copy->transform().Find("Lid")->position();
  EXPECT_NEAR(lid.x, 5, 1e-5);
  EXPECT_NEAR(lid.y, 1, 1e-5);
}

TEST(TemplateTest, UnknownTemplateLogsAndGivesNothing) {
  testing_support::ExpectLogError("'Ghost'");
  TestEngine e;
  engine::LogCapture log;
  EXPECT_EQ(e->templates().Instantiate("Ghost"), nullptr);
  EXPECT_TRUE(log.Contains("Ghost", engine::LogLevel::Error));
}

TEST(TemplateTest, BuilderFailureLeavesNoHalfBuiltCopy) {
  TestEngine e;
  e->templates().Register("Broken", [](GameObject&) { throw std::runtime_error("bad"); });
  // The builder's exception reaches the caller, and the root object made for the copy is gone by
  // then.
  EXPECT_THROW(e->templates().Instantiate("Broken"), std::runtime_error);
  EXPECT_EQ(e->Find("Broken(Clone)"), nullptr);
}

}  // namespace
