/*
 * Checks how touches and the Back key travel from the dispatcher to handlers and layers. A touch
 * is offered to handlers by rising priority number; those that claim it in onBegan get its later
 * moves and its end, and a claimer that swallows keeps it from the handlers after it. Most tests
 * build handlers that write their name and phase to the journal, then feed the dispatcher began,
 * moved and ended calls by touch id. The last tests use layers, which join the dispatcher when
 * they come on stage.
 */
#include <string>
#include <vector>

#include "CoreTest.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using core_test::CoreTest;

namespace {

class InputTest : public CoreTest {
protected:
    TouchDispatcher& touches() { return *director()->getTouchDispatcher(); }

    /// A handler that notes each call as "<name>:<phase>" and claims when `claim` says so.
    TouchHandler handler(const std::string& name, int priority, bool claim, bool swallow) {
        TouchHandler h;
        // The owner is the key later used to remove the handler, so the same name must give the
        // same address throughout a test.
        h.owner = ownerFor(name);
        h.priority = priority;
        h.swallow = swallow;
        h.onBegan = [this, name, claim](Touch*) {
            journal.push_back(name + ":began");
            return claim;
        };
        h.onMoved = [this, name](Touch*) { journal.push_back(name + ":moved"); };
        h.onEnded = [this, name](Touch* t) {
            // The x position is cut to a whole number, so an end at (5, 1) is noted as "ended@5".
            journal.push_back(name + ":ended@" + std::to_string(int(t->getLocation().x)));
        };
        h.onCancelled = [this, name](Touch*) { journal.push_back(name + ":cancelled"); };
        return h;
    }
    // Gives the address of the stored name as a unique owner, or null for a name not in the list.
    // Growing or refilling m_names after a handler is registered could move the strings and break
    // the match.
    void* ownerFor(const std::string& name) {
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name) return &m_names[i];
        return nullptr;
    }
    // The names are filled in before a test body runs, because handler() looks its owner up there.
    void SetUp() override {
        CoreTest::SetUp();
        m_names = {"a", "b", "c", "d"};
    }

private:
    std::vector<std::string> m_names;
};

// The claim and swallow answers of two handlers, with the journal expected from one full touch.
struct ClaimCase {
    const char* what;
    bool aClaims, aSwallows, bClaims, bSwallows;
    std::vector<std::string> expected;
};

// Handler a, at -5, is asked before b, at 5. Swallowing counts just when the handler also claims:
// in the second case a is set to swallow but passes, so b is still asked and gets the move and the
// end.
TEST_F(InputTest, PriorityClaimingAndSwallowing) {
    const ClaimCase cases[] = {
        {"first claimer swallows", true, true, true, true, {"a:began", "a:moved", "a:ended@5"}},
        {"a passes: b claims", false, true, true, true, {"a:began", "b:began", "b:moved", "b:ended@5"}},
        {"a claims without swallowing: both get it",
         true,
         false,
         true,
         true,
         {"a:began", "b:began", "a:moved", "b:moved", "a:ended@5", "b:ended@5"}},
        {"nobody claims: no further calls", false, true, false, true, {"a:began", "b:began"}},
    };
    for (const ClaimCase& c : cases) {
        journal.clear();
        // Drops the handlers of the previous case, which would otherwise answer this one too.
        touches().clear();
        // Registered out of order: b has the higher number and goes second.
        touches().addHandler(handler("b", 5, c.bClaims, c.bSwallows));
        touches().addHandler(handler("a", -5, c.aClaims, c.aSwallows));
        touches().touchBegan(0, Vec2(1, 1));
        touches().touchMoved(0, Vec2(3, 1));
        touches().touchEnded(0, Vec2(5, 1));
        EXPECT_EQ(journal, c.expected) << c.what;
        EXPECT_EQ(touches().touchesInFlight(), 0u) << c.what;
    }
}

// None of the three claims the touch, so each is asked in turn and the journal shows the full
// order.
TEST_F(InputTest, EqualPrioritiesGoInRegistrationOrder) {
    touches().addHandler(handler("c", 0, false, true));
    touches().addHandler(handler("a", 0, false, true));
    touches().addHandler(handler("b", 0, false, true));
    touches().touchBegan(0, Vec2());
    EXPECT_EQ(journal, (std::vector<std::string>{"c:began", "a:began", "b:began"}));
}

// The handler swallows both touches, yet they stay apart by id: ending 2 at x = 22 leaves 1 in
// flight, which then moves and ends at x = 12.
TEST_F(InputTest, TouchIdsAreIndependent) {
    touches().addHandler(handler("a", 0, true, true));
    touches().touchBegan(1, Vec2(10, 0));
    touches().touchBegan(2, Vec2(20, 0));
    touches().touchEnded(2, Vec2(22, 0));
    touches().touchMoved(1, Vec2(11, 0));
    touches().touchEnded(1, Vec2(12, 0));
    touches().touchEnded(3, Vec2(0, 0)); // never began: ignored
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:began", "a:began", "a:ended@22", "a:moved", "a:ended@12"}));
}

// The touch object must outlive the pool clearing between frames while it is in flight, and be
// gone after its end, as the zero live count shows. At the end the previous location is the last
// move, (3, 4), not the start.
TEST_F(InputTest, ATouchLivesAcrossFramesAndKeepsItsLocations) {
    Vec2 start, previous, now;
    TouchHandler h = handler("a", 0, true, true);
    h.onEnded = [&](Touch* t) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    touches().addHandler(h);
    touches().touchBegan(0, Vec2(1, 2));
    frames(2); // the release pool is cleared in between
    touches().touchMoved(0, Vec2(3, 4));
    frames(1);
    touches().touchEnded(0, Vec2(5, 6));
    frames(1);
    EXPECT_EQ(start, Vec2(1, 2));
    EXPECT_EQ(previous, Vec2(3, 4));
    EXPECT_EQ(now, Vec2(5, 6));
    EXPECT_EQ(liveSinceStart(), 0);
}

// In the first touch a refuses, b is already gone, c is not asked yet, and d claims and gets the
// end. In the second, c at -10 comes first and swallows, so d hears nothing. That leaves c and d
// registered.
TEST_F(InputTest, HandlersMayChangeTheListWhileATouchIsDelivered) {
    TouchHandler a = handler("a", 0, false, true);
    a.onBegan = [this](Touch*) {
        journal.push_back("a:began");
        touches().removeHandler(ownerFor("b"));              // later this touch: skipped
        touches().addHandler(handler("c", -10, true, true)); // first from the next touch on
        touches().removeHandler(ownerFor("a"));              // itself
        return false;
    };
    touches().addHandler(a);
    touches().addHandler(handler("b", 1, true, true));
    touches().addHandler(handler("d", 2, true, true));
    touches().touchBegan(0, Vec2());
    touches().touchEnded(0, Vec2());
    touches().touchBegan(0, Vec2());
    EXPECT_EQ(journal, (std::vector<std::string>{"a:began", "d:began", "d:ended@0", "c:began"}));
    EXPECT_EQ(touches().handlerCount(), 2u);
}

// The touch was claimed before the removal, so the claim alone must not keep the handler
// reachable.
TEST_F(InputTest, ARemovedClaimerHearsNothingMore) {
    touches().addHandler(handler("a", 0, true, true));
    touches().touchBegan(0, Vec2());
    touches().removeHandler(ownerFor("a"));
    touches().touchMoved(0, Vec2());
    touches().touchEnded(0, Vec2());
    EXPECT_EQ(journal, std::vector<std::string>{"a:began"});
}

// Activity is asked again for each new touch. While a is inactive the first touch falls through to
// b; once active, a is asked first and swallows the second.
TEST_F(InputTest, InactiveHandlersAreSkipped) {
    bool active = false;
    TouchHandler a = handler("a", 0, true, true);
    a.isActive = [&] { return active; };
    touches().addHandler(a);
    touches().addHandler(handler("b", 1, true, true));
    touches().touchBegan(0, Vec2());
    touches().touchEnded(0, Vec2());
    active = true;
    touches().touchBegan(0, Vec2());
    EXPECT_EQ(journal, (std::vector<std::string>{"b:began", "b:ended@0", "a:began"}));
}

// The second began has no end before it, so the old touch is cancelled first and one touch remains
// in flight.
TEST_F(InputTest, ABeganOnABusyIdCancelsTheOldTouch) {
    touches().addHandler(handler("a", 0, true, true));
    touches().touchBegan(0, Vec2());
    touches().touchBegan(0, Vec2());
    EXPECT_EQ(journal, (std::vector<std::string>{"a:began", "a:cancelled", "a:began"}));
    EXPECT_EQ(touches().touchesInFlight(), 1u);
}

// Receivers act as a stack: b, added last, gets the key, and a gets it again once b is removed.
// Adding an owner that is already there swaps its callback.
TEST_F(InputTest, TheBackKeyGoesToTheMostRecentReceiverOnly) {
    touches().back(); // nobody listens: nothing happens
    touches().addBackHandler(ownerFor("a"), [this] { journal.push_back("a"); });
    touches().addBackHandler(ownerFor("b"), [this] { journal.push_back("b"); });
    touches().back();
    touches().removeBackHandler(ownerFor("b"));
    touches().back();
    touches().addBackHandler(ownerFor("a"), [this] { journal.push_back("a again"); }); // replaces a's
    touches().back();
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a", "a again"}));
    EXPECT_FALSE(touches().hasBackHandler(ownerFor("b")));
}

// A layer that notes its touch and Back-key calls.
class TouchLayer : public Layer {
public:
    // The journal must be set before the layer receives a touch or key, since the overrides use it
    // without a check. The layer is autoreleased and needs a parent to live on.
    static TouchLayer* create(std::vector<std::string>* journal, bool claim) {
        auto* l = new TouchLayer();
        l->init();
        l->m_journal = journal;
        l->m_claim = claim;
        l->autorelease();
        return l;
    }
    bool onTouchBegan(Touch*) override {
        m_journal->push_back(getName() + ":began");
        return m_claim;
    }
    void onTouchEnded(Touch*) override { m_journal->push_back(getName() + ":ended"); }
    void onBackKey() override { m_journal->push_back(getName() + ":back"); }

private:
    std::vector<std::string>* m_journal = nullptr;
    bool m_claim = false;
};

// Enabling touch before the layer is on stage just stores the wish; registration follows when the
// scene runs. The layer "over" has the lower number, -10, and its claim also keeps the touch from
// "under".
TEST_F(InputTest, LayersListenOnlyWhileRunning) {
    TouchLayer* under = TouchLayer::create(&journal, true);
    under->setName("under");
    under->setTouchEnabled(true, 10);
    under->setKeypadEnabled(true);
    TouchLayer* over = TouchLayer::create(&journal, true);
    over->setName("over");
    over->setTouchEnabled(true, -10);
    over->setKeypadEnabled(true);
    EXPECT_FALSE(touches().hasHandler(under)); // not on stage yet

    Scene* scene = Scene::create();
    scene->addChild(under);
    scene->addChild(over);
    director()->runWithScene(scene);
    touches().touchBegan(0, Vec2());
    touches().touchEnded(0, Vec2());
    touches().back();
    EXPECT_EQ(journal, (std::vector<std::string>{"over:began", "over:ended", "over:back"}));

    journal.clear();
    // From here on "over" has no owner in this test, so its pointer is not used again.
    over->removeFromParent();
    touches().touchBegan(0, Vec2());
    touches().back();
    EXPECT_EQ(journal, (std::vector<std::string>{"under:began", "under:back"}));

    journal.clear();
    under->setTouchEnabled(false);
    // The touch on id 0 was never ended, so this one goes under another id.
    touches().touchBegan(1, Vec2());
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(touches().hasHandler(under));
}

// The base layer's onTouchBegan claims nothing, so an enabled layer that does not override it lets
// the touch through to the handler at 100.
TEST_F(InputTest, APlainLayerTakesNoTouch) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    director()->runWithScene(scene);
    touches().addHandler(handler("a", 100, true, true));
    touches().touchBegan(0, Vec2());
    EXPECT_EQ(journal, std::vector<std::string>{"a:began"});
}

} // namespace
