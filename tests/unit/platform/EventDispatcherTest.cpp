/*
 * Tests how named events reach their listeners: listeners are added under a name, an event is
 * dispatched, and the sequence of calls is compared with the expected one. Most of the cases
 * change the set of listeners while a dispatch is running, by adding, removing, clearing, nesting
 * or letting an owner die. Recording listeners append to one shared vector, so a single comparison
 * shows both who ran and in what order. The last test stands apart from the fixture because its
 * listener destroys the dispatcher itself.
 */
#include "platform/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roulette {
namespace {

class EventDispatcherTest : public ::testing::Test {
protected:
    // The listener copies the name but holds a plain pointer to the fixture, so it can be called
    // only while the fixture lives.
    EventDispatcher::Listener record(const std::string& name) {
        return [this, name](const EventParams&) { calls.push_back(name); };
    }

    EventDispatcher dispatcher;
    std::vector<std::string> calls;
};

TEST_F(EventDispatcherTest, CallsTheListenersOfTheEventNameInTheOrderTheyWereAdded) {
    dispatcher.addEventListener("go", record("first"));
    dispatcher.addEventListener("other", record("other"));
    dispatcher.addEventListener("go", record("second"));
    dispatcher.addEventListener("go", record("third"));
    dispatcher.dispatchEvent("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(EventDispatcherTest, ListenerReceivesTheArgumentsInOrder) {
    std::string id;
    int amount = 0;
    dispatcher.addEventListener("bet", [&](const EventParams& e) {
        id = e.argAs<std::string>(0);
        amount = e.argAs<int>(1);
        // Index 2 is one past the two arguments. Argument 1 holds an int, and reading it as double
        // throws instead of converting, so sender and listener must agree on the exact type.
        EXPECT_THROW((void)e.argAs<int>(2), std::out_of_range);
        EXPECT_THROW((void)e.argAs<double>(1), std::bad_any_cast);
    });
    // The std::string is spelled out because a bare literal would be stored as const char* and
    // would not match argAs<std::string>.
    dispatcher.dispatchEvent(EventParams("bet", {std::string("red"), 25}));
    EXPECT_EQ(id, "red");
    EXPECT_EQ(amount, 25);
}

TEST_F(EventDispatcherTest, ListenerAddedDuringADispatchIsFirstCalledByTheNextOne) {
    dispatcher.addEventListener("go", [this](const EventParams&) {
        calls.push_back("adder");
        // The size is 1 only in the first call, since this call's own entry is already in. Without
        // the check the second dispatch would add another listener.
        if (calls.size() == 1) {
            dispatcher.addEventListener("go", record("late"));
        }
    });
    dispatcher.dispatchEvent("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    dispatcher.dispatchEvent("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "late"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringADispatchIsNotCalledByIt) {
    // Captured by reference and filled in afterwards, because the id does not exist until the
    // second listener is added, and the remover has to come before it.
    EventDispatcher::ListenerId later = 0;
    dispatcher.addEventListener("go", [&](const EventParams&) {
        calls.push_back("remover");
        dispatcher.removeEventListener("go", later);
    });
    later = dispatcher.addEventListener("go", record("removed"));
    dispatcher.addEventListener("go", record("kept"));
    dispatcher.dispatchEvent("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "kept"}));
}

TEST_F(EventDispatcherTest, ListenerMayRemoveItselfWhileRunning) {
    EventDispatcher::ListenerId self = 0;
    std::string captured = "still valid";
    // self is taken by reference since its value arrives after the lambda is built, while captured
    // is copied so that the lambda owns what it reads after the removal.
    self = dispatcher.addEventListener("go", [&, captured](const EventParams&) {
        dispatcher.removeEventListener("go", self);
        calls.push_back(captured);  // the running listener's captures outlive its removal
    });
    dispatcher.addEventListener("go", record("next"));
    dispatcher.dispatchEvent("go");
    dispatcher.dispatchEvent("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"still valid", "next", "next"}));
}

TEST_F(EventDispatcherTest, RemovingEveryListenerOfANameDuringADispatchStopsIt) {
    dispatcher.addEventListener("go", [this](const EventParams&) {
        calls.push_back("clearer");
        // This clears the running listener too, which is why hasEventListener is false afterwards.
        dispatcher.removeEventListeners("go");
    });
    dispatcher.addEventListener("go", record("never"));
    dispatcher.dispatchEvent("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"clearer"}));
    EXPECT_FALSE(dispatcher.hasEventListener("go"));
}

TEST_F(EventDispatcherTest, NestedDispatchOfTheSameNameRunsInFull) {
    dispatcher.addEventListener("go", [this](const EventParams& e) {
        calls.push_back("a" + std::to_string(e.arg.size()));
        // Only the dispatch without arguments starts another, so the nesting stops at one level.
        // The inner event carries one argument and runs both listeners (a1, b1) before the outer
        // one goes on to b0.
        if (e.arg.empty()) {
            dispatcher.dispatchEvent(EventParams("go", {1}));
        }
    });
    dispatcher.addEventListener("go",
                                [this](const EventParams& e) { calls.push_back("b" + std::to_string(e.arg.size())); });
    dispatcher.dispatchEvent("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1", "b0"}));
}

TEST_F(EventDispatcherTest, ListenerOfADeadOwnerIsDropped) {
    auto owner = std::make_unique<Lifetime>();
    dispatcher.addEventListener("go", record("owned"), owner->token());
    EXPECT_TRUE(dispatcher.hasEventListener("go"));
    owner.reset();
    // The owner's death alone is enough: no dispatch or removal has happened in between.
    EXPECT_FALSE(dispatcher.hasEventListener("go"));
    dispatcher.dispatchEvent("go");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, OwnerDyingDuringADispatchSuppressesItsLaterListener) {
    auto owner = std::make_unique<Lifetime>();
    // The owner is alive when the dispatch starts and dies in its first listener, so its token has
    // to be checked just before the second call, not once at the start.
    dispatcher.addEventListener("go", [&](const EventParams&) { owner.reset(); });
    dispatcher.addEventListener("go", record("owned"), owner->token());
    dispatcher.dispatchEvent("go");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, RemovingUnknownListenersDoesNothing) {
    const auto id = dispatcher.addEventListener("go", record("kept"));
    // Removal needs both the name and the id to match: here the id is unknown, and in the next
    // line a known id is paired with the wrong name.
    dispatcher.removeEventListener("go", id + 100);
    dispatcher.removeEventListener("other", id);
    dispatcher.removeEventListeners("other");
    dispatcher.dispatchEvent("go");
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

TEST(EventDispatcherLifetime, ListenerMayDestroyTheDispatcher) {
    auto dispatcher = std::make_unique<EventDispatcher>();
    int calls = 0;
    // The dispatcher goes away while its own dispatchEvent is still on the stack, so that call
    // must return without touching its members. The captures refer to locals of the test, which
    // outlive it.
    dispatcher->addEventListener("go", [&](const EventParams&) {
        ++calls;
        dispatcher.reset();
    });
    dispatcher->dispatchEvent("go");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dispatcher, nullptr);
}

}  // namespace
}  // namespace roulette
