/*
 * Checks who gets called when a notification is posted, and how adding or removing observers
 * during a post affects it. Observers are registered under a target address and a message name,
 * and their callbacks write to the journal. Posting is synchronous, so the journal can be compared
 * as soon as the post returns.
 */
#include <string>
#include <vector>

#include "CoreTest.h"
#include "engine/events/NotificationCenter.h"

using namespace engine;
using core_test::CoreTest;

namespace {

class EventsTest : public CoreTest {
protected:
    NotificationCenter& center() { return *NotificationCenter::getInstance(); }
    // Just their addresses are used, as targets; the values are never read.
    int a = 0, b = 0, c = 0; // observer identities
};

// A target can be registered once per name. The second callback for a is dropped rather than
// replacing the first, so the count stays at 2.
TEST_F(EventsTest, ObserversAreCalledInTheOrderTheyWereAdded) {
    center().addObserver(&b, "shop_close_msg", [this] { journal.push_back("b"); });
    center().addObserver(&a, "shop_close_msg", [this] { journal.push_back("a"); });
    center().addObserver(&c, "other", [this] { journal.push_back("c"); });
    center().addObserver(&a, "shop_close_msg", [this] { journal.push_back("a twice"); }); // ignored
    center().postNotification("shop_close_msg");
    center().postNotification("nobody_listens");
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(center().observerCount("shop_close_msg"), 2u);
}

// The first post gives "a", "a done", "c" and the second just "c". The callback must stay valid
// after its own registration is removed, because it writes "a done" afterwards.
TEST_F(EventsTest, RemovalDuringAPostTakesEffectAtOnce) {
    center().addObserver(&a, "n", [this] {
        journal.push_back("a");
        center().removeObserver(&b, "n"); // later in this post: not called
        center().removeAllObservers(&a);  // itself: finishes this call
        journal.push_back("a done");
    });
    center().addObserver(&b, "n", [this] { journal.push_back("b"); });
    center().addObserver(&c, "n", [this] { journal.push_back("c"); });
    center().postNotification("n");
    center().postNotification("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a done", "c", "c"}));
    EXPECT_EQ(center().observerCount("n"), 1u);
}

TEST_F(EventsTest, ObserversAddedDuringAPostWaitForTheNextOne) {
    center().addObserver(&a, "n", [this] {
        journal.push_back("a");
        // Many additions: the list grows while this callback runs.
        for (int i = 0; i < 40; ++i)
            center().addObserver(&journal + i + 1, "n", [this] { journal.push_back("new"); });
    });
    center().postNotification("n");
    EXPECT_EQ(journal, std::vector<std::string>{"a"});
    // Taken out so the second post does not add more observers.
    center().removeObserver(&a, "n");
    center().postNotification("n");
    // One entry from the first post plus 40 from the second.
    EXPECT_EQ(journal.size(), 41u);
}

// The inner post finishes inside the outer callback, before b is removed, so "inner" appears once
// and the last post finds no observer.
TEST_F(EventsTest, ANestedPostSeesTheSameRules) {
    center().addObserver(&a, "outer", [this] {
        journal.push_back("outer");
        center().postNotification("inner");
        center().removeObserver(&b, "inner");
    });
    center().addObserver(&b, "inner", [this] { journal.push_back("inner"); });
    center().postNotification("outer");
    center().postNotification("inner");
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "inner"}));
}

// The result counts registrations, one per name, and b's entry under the shared name "x" stays.
TEST_F(EventsTest, RemovingAllOfATargetCountsWhatWent) {
    for (const char* name : {"x", "y", "z"})
        center().addObserver(&a, name, [] {});
    center().addObserver(&b, "x", [] {});
    EXPECT_EQ(center().removeAllObservers(&a), 3);
    EXPECT_EQ(center().removeAllObservers(&a), 0);
    EXPECT_EQ(center().observerCount("x"), 1u);
    center().clear();
    EXPECT_EQ(center().observerCount("x"), 0u);
}

} // namespace
