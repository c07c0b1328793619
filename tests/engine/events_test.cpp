/*
 * Pins down what Event does when its handler list changes under a running raise. Subscribe hands
 * back a token that keeps the handler registered, while Add registers one that no token controls.
 * A raise works from the handlers present when it began: later additions wait, and a handler whose
 * token is reset meanwhile is skipped, yet destroying the event itself does not cut the raise
 * short.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/event.h"

namespace farm {
namespace {

TEST(EventTest, RaisingWithoutSubscribersDoesNothing) {
    Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(1);
}

TEST(EventTest, TheTokenUnsubscribesWhenDropped) {
    Event<int> e;
    int sum = 0;
    {
        Subscription s = e.Subscribe([&](int v) { sum += v; });
        e.Raise(2);
        EXPECT_TRUE(s.active());
    }
    e.Raise(5);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, HandlersMayUnsubscribeThemselvesAndOthersWhileRaised) {
    Event<> e;
    std::vector<std::string> calls;
    Subscription a, b, c;
    a = e.Subscribe([&] {
        calls.push_back("a");
        a.reset();  // itself
        b.reset();  // the next one: must not run
    });
    b = e.Subscribe([&] { calls.push_back("b"); });
    c = e.Subscribe([&] { calls.push_back("c"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
}

TEST(EventTest, HandlersAddedWhileRaisedWaitForTheNextRaise) {
    Event<> e;
    int late = 0;
    std::vector<Subscription> keep;
    // The first raise adds one handler; the second runs that one while adding another, so late
    // ends at 1, not 2.
    keep.push_back(e.Subscribe([&] {
        if (keep.size() < 4) keep.push_back(e.Subscribe([&] { ++late; }));
    }));
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, AHandlerMayDestroyTheEventsOwner) {
    auto owner = std::make_optional<Event<>>();
    int after = 0;
    owner->Add([&] { owner.reset(); });
    owner->Add([&] { ++after; });
    owner->Raise();
    EXPECT_FALSE(owner.has_value());
    EXPECT_EQ(after, 1) << "the raise finishes its snapshot safely";
}

TEST(EventTest, NestedRaisesSeeConsistentLists) {
    Event<int> e;
    std::vector<int> seen;
    Subscription first = e.Subscribe([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) e.Raise(1);
    });
    Subscription second = e.Subscribe([&](int depth) {
        seen.push_back(10 + depth);
        first.reset();
    });
    // Raise(0) makes first note 0 and raise 1, which notes 1 and then 11 and drops first; the
    // outer raise goes on to second, which notes 10 and resets a token that is already empty.
    e.Raise(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 11, 10}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, ACopiedEventStartsWithoutListeners) {
    Event<> e;
    int n = 0;
    e.Add([&] { ++n; });
    Event<> copy = e;
    copy.Raise();
    EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace farm
