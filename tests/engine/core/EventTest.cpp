/*
 * Pins down when an event's handlers are called, above all when the list changes during a raise. A
 * raise works through the handlers subscribed when it began: later additions wait for the next
 * raise, and removals do not affect handlers it has yet to reach. The remaining tests cover the
 * ways a subscription ends, by its id, with the object guarding it, or with a ScopedSubscription
 * value, including when the event is destroyed first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TestEngine.h"

using engine::Event;
using engine::SubscriptionId;

namespace {

TEST(EventTest, CallsInSubscriptionOrderWithArguments) {
  Event<int> e;
  std::vector<int> calls;
  // Each handler leaves its own last digit, so the recorded numbers show both the argument and the
  // order: 3 gives 31, then 32.
  e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
  e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
  e.Raise(3);
  EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(EventTest, UnsubscribeDuringRaiseStillCallsHandlersNotYetReached) {
  Event<> e;
  std::vector<int> calls;
  // The first handler captures these by reference and reads them only when raised, by which time
  // the Subscribe calls below have filled them in.
  SubscriptionId second = 0, third = 0;
  e.Subscribe([&] {
    calls.push_back(1);
    e.Unsubscribe(second);  // removed during the raise, not reached yet: still called
    e.Unsubscribe(third);
  });
  second = e.Subscribe([&] { calls.push_back(2); });
  third = e.Subscribe([&] { calls.push_back(3); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, HandlerAddedDuringRaiseWaitsForNextRaise) {
  Event<> e;
  int late = 0;
  bool added = false;
  e.Subscribe([&] {
    // The flag lets only the first raise add a handler. Without it the second raise would add
    // another, and the subscriber list would keep growing.
    if (!added) {
      added = true;
      e.Subscribe([&] { ++late; });
    }
  });
  e.Raise();
  EXPECT_EQ(late, 0);
  e.Raise();
  EXPECT_EQ(late, 1);
}

TEST(EventTest, HandlerUnsubscribingItselfAndNestedRaise) {
  Event<> e;
  int outer = 0, inner = 0;
  SubscriptionId self = 0;
  self = e.Subscribe([&] {
    ++outer;
    e.Unsubscribe(self);
    // The handler has to remove itself before this raise, or it would call itself without end. The
    // other handler runs twice, once in the nested raise and once when the outer one goes on.
    e.Raise();  // a raise that begins after the removal does not call it
  });
  e.Subscribe([&] { ++inner; });
  e.Raise();
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 2);
}

TEST(EventTest, GuardedSubscriptionEndsWithItsOwner) {
  testing_support::TestEngine te;
  Event<> e;
  int calls = 0;
  auto& obj = te->CreateObject("listener");
  e.Subscribe(obj, [&] { ++calls; });
  e.Raise();
  // The guard object's end is enough to drop the handler; nobody calls Unsubscribe.
  te->DestroyImmediate(&obj);
  e.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, ScopedSubscriptionUnsubscribesAndSurvivesTheEvent) {
  int calls = 0;
  auto e = std::make_unique<Event<>>();
  {
    engine::ScopedSubscription sub(*e, [&] { ++calls; });
    e->Raise();
  }
  e->Raise();
  EXPECT_EQ(calls, 1);
  engine::ScopedSubscription outlives(*e, [&] { ++calls; });
  e.reset();  // the event goes first; the subscription's end must not touch it
  EXPECT_FALSE(outlives.IsActive());
  outlives.Reset();
}

TEST(EventTest, GuardedScopedSubscriptionIsSkippedOnceItsOwnerIsDestroyedAndEndsWithItsValue) {
  testing_support::TestEngine te;
  Event<> e;
  int calls = 0;
  auto& obj = te->CreateObject("listener");
  auto sub = std::make_unique<engine::ScopedSubscription>(e, obj, [&] { ++calls; });
  EXPECT_TRUE(sub->IsActive());
  e.Raise();
  te->DestroyImmediate(&obj);
  EXPECT_EQ(e.SubscriberCount(), 0u) << "the guard already skips it";
  EXPECT_FALSE(e.HasSubscribers());
  EXPECT_TRUE(sub->IsActive()) << "though the value holds its slot until it ends";
  // Ending the value after its owner has gone must be harmless, and the raise that follows still
  // finds nothing to call.
  sub.reset();
  EXPECT_EQ(e.SubscriberCount(), 0u);
  e.Raise();
  EXPECT_EQ(calls, 1);
  // Moved or reset, it holds nothing.
  engine::ScopedSubscription a(e, [&] { ++calls; });
  // The move hands the subscription over, so there is still one handler and only b can end it.
  engine::ScopedSubscription b = std::move(a);
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(b.IsActive());
  b.Reset();
  EXPECT_FALSE(b.IsActive());
  e.Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
