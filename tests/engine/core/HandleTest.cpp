/*
 * Checks how objects and components end and what handles to them then report. Destroy defers
 * removal to the end of a frame, or by a given game time, while DestroyImmediate makes handles
 * read absent at once; a dead handle tests false, and using it throws. The last tests cover the
 * searches, by name, by type and along the parent chain, which skip inactive objects unless asked
 * to include them.
 */
#include <gtest/gtest.h>

#include "support/TestEngine.h"

using engine::Component;
using engine::DeadHandleError;
using engine::GameObject;
using engine::Handle;
using testing_support::TestEngine;

namespace {

struct Counter : Component {
  int value = 0;
};

TEST(HandleTest, DestroyTakesEffectAtEndOfFrameThenHandlesReadAbsent) {
  TestEngine e;
  auto& obj = e->CreateObject("a");
  Handle<GameObject> object(&obj);
  Handle<Counter> counter(&obj.AddComponent<Counter>());
  e->Destroy(&obj);
  // Until the end of the frame the object still exists and answers.
  ASSERT_TRUE(object);
  EXPECT_TRUE(object->destroyRequested());
  EXPECT_TRUE(counter);
  e->Frame(0.001);
  EXPECT_FALSE(object);
  EXPECT_FALSE(counter);
  EXPECT_EQ(counter.Get(), nullptr);
  EXPECT_TRUE(counter == nullptr);
}

TEST(HandleTest, CallingThroughDeadHandleThrowsInsteadOfTouchingMemory) {
  TestEngine e;
  auto& obj = e->CreateObject("a");
  Handle<Counter> counter(&obj.AddComponent<Counter>());
  counter->value = 3;
  e->DestroyImmediate(&obj);
  // DestroyImmediate already makes the handle read absent, but the memory is freed by the frame.
  // Running one makes sure the throw does not depend on the object still being there.
  e->Frame(0.001);  // memory released
  EXPECT_THROW(counter->value = 4, DeadHandleError);
  EXPECT_THROW((void)*counter, DeadHandleError);
}

TEST(HandleTest, DestroyingComponentLeavesObject) {
  TestEngine e;
  auto& obj = e->CreateObject("a");
  Handle<Counter> counter(&obj.AddComponent<Counter>());
  // Passing the component removes just that one, so the obj reference stays valid for the checks
  // that follow.
  e->Destroy(counter.Get());
  e->Frame(0.001);
  EXPECT_FALSE(counter);
  EXPECT_EQ(obj.GetComponent<Counter>(), nullptr);
  EXPECT_EQ(obj.components().size(), 0u);
}

TEST(HandleTest, ChildHandlesReadAbsentWithTheirParent) {
  TestEngine e;
  auto& parent = e->CreateObject("p");
  auto& child = e->CreateObject("c", &parent.transform());
  Handle<GameObject> c(&child);
  Handle<Counter> cc(&child.AddComponent<Counter>());
  // Only the parent is named; its child and the child's component go with it.
  e->DestroyImmediate(&parent);
  EXPECT_FALSE(c);
  EXPECT_FALSE(cc);
}

TEST(HandleTest, DelayedDestroyWaitsGameTime) {
  TestEngine e;
  Handle<GameObject> obj(&e->CreateObject("a"));
  e->Destroy(obj.Get(), 0.5);
  e.Frames(20);  // 0.33 s
  EXPECT_TRUE(obj);
  // Forty frames in all make about 0.67 s, past the 0.5 s delay.
  e.Frames(20);
  EXPECT_FALSE(obj);
}

TEST(HandleTest, ConvertsToBaseAndComparesByTarget) {
  TestEngine e;
  auto& c = e->CreateObject("a").AddComponent<Counter>();
  Handle<Counter> derived(&c);
  // A handle to a derived component turns into one to its base, still pointing at the same object.
  Handle<Component> base = derived;
  EXPECT_EQ(base.Get(), &c);
  Handle<Counter> other(&c);
  EXPECT_TRUE(derived == other);
}

TEST(FindTest, FindsActiveObjectsByNameAndType) {
  TestEngine e;
  auto& a = e->CreateObject("a");
  a.AddComponent<Counter>();
  auto& b = e->CreateObject("b", &a.transform());
  b.AddComponent<Counter>();
  EXPECT_EQ(e->Find("b"), &b);
  EXPECT_EQ(e->FindObjectsOfType<Counter>().size(), 2u);
  // Only a is switched off, but b is its child and so counts as inactive too. That hides both
  // counters from the plain searches, and passing true brings them back.
  a.SetActive(false);
  EXPECT_EQ(e->Find("b"), nullptr);
  EXPECT_EQ(e->Find("b", true), &b);
  EXPECT_EQ(e->FindObjectOfType<Counter>(), nullptr);
  EXPECT_EQ(e->FindObjectsOfType<Counter>(true).size(), 2u);
}

TEST(FindTest, GetComponentInChildrenAndParent) {
  TestEngine e;
  auto& root = e->CreateObject("root");
  auto& mid = e->CreateObject("mid", &root.transform());
  auto& leaf = e->CreateObject("leaf", &mid.transform());
  auto& c = leaf.AddComponent<Counter>();
  // The search goes down more than one level, since leaf is a grandchild of root. The parent
  // search below begins with the object itself, so leaf finds its own counter.
  EXPECT_EQ(root.GetComponentInChildren<Counter>(), &c);
  EXPECT_EQ(leaf.GetComponentInParent<Counter>(), &c);
  auto& top = root.AddComponent<Counter>();
  EXPECT_EQ(mid.GetComponentInParent<Counter>(), &top);
  // Switching mid off hides leaf's counter beneath it. The one still found is root's own, so the
  // search includes the object it starts from.
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentsInChildren<Counter>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Counter>(true).size(), 2u);
}

}  // namespace
