/*
 * Exercises object lifetime, pooled memory, seeded random numbers, the clock, logging and JSON
 * quoting through their public calls. Tests built on the fixture start with a reset Director and a
 * manual clock at 0, and note deletions in a journal. The others run without that reset, so those
 * that install a log sink or a clock source of their own put a neutral one back before their
 * locals go. Random tests seed the shared generator first, because its state carries over from
 * test to test.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "engine/base/BlockPool.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/OnceNames.h"
#include "engine/base/PoolAllocator.h"
#include "engine/base/Random.h"
#include "engine/base/RandomStream.h"

using namespace engine;
using core_test::CoreTest;
using core_test::JournalNode;

namespace {

class BaseTest : public CoreTest {};

TEST_F(BaseTest, CreatedObjectsLiveUntilTheEndOfTheFrameUnlessRetained) {
    JournalNode* loose = JournalNode::create("loose", &journal);
    JournalNode* kept = JournalNode::create("kept", &journal);
    // The second reference is what outlasts the pool: the count goes 1, 2, then back to 1 when the
    // frame ends, while `loose` goes from 1 to 0.
    kept->retain();
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::instance().size(), 2u);

    frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"loose:deleted"});
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);

    kept->release();
    EXPECT_EQ(journal.back(), "kept:deleted");
    EXPECT_EQ(liveSinceStart(), 0);
}

TEST_F(BaseTest, ObjectsPooledDuringAClearWaitForTheNextOne) {
    // A destructor that autoreleases another object (as a parent removing children does).
    struct Chained : public Node {
        Node* other = nullptr;
        ~Chained() override {
            if (other) other->autorelease();
        }
    };
    auto* chained = new Chained();
    Node* other = Node::create();
    // This reference balances the autorelease in the destructor. `other` then stands at 2: the
    // first clear drops the entry made by create, the second drops the one added by the
    // destructor.
    other->retain(); // now owned by `chained`
    chained->other = other;
    chained->autorelease();
    // Both objects are counted here, so the two clears must bring the number down by one each.
    long before = Ref::liveCount();

    AutoreleasePool::instance().clear(); // deletes chained (and its `other` balance), pools `other`
    EXPECT_EQ(Ref::liveCount(), before - 1);
    EXPECT_EQ(AutoreleasePool::instance().size(), 1u);
    AutoreleasePool::instance().clear();
    EXPECT_EQ(Ref::liveCount(), before - 2);
}

TEST_F(BaseTest, RefPtrHoldsAReference) {
    RefPtr<JournalNode> held = JournalNode::create("held", &journal);
    RefPtr<JournalNode> copy = held;
    EXPECT_EQ(held->getReferenceCount(), 3u); // pool + two holders
    frames(1);
    EXPECT_TRUE(journal.empty());
    // The frame took the pool's share, 3 to 2. This drops to 1, and only clearing `copy` reaches 0
    // and deletes the node.
    held.reset();
    EXPECT_TRUE(journal.empty());
    copy = nullptr;
    EXPECT_EQ(journal, std::vector<std::string>{"held:deleted"});
}

TEST(BlockPoolTest, ABlockGivenBackIsTheNextOfItsSizeAndLargeOnesAreNotKept) {
    auto shared = std::allocate_shared<std::string>(PoolAllocator<std::string>(), "held in a pooled block");
    EXPECT_EQ(*shared, "held in a pooled block");
    if (!BlockPool::keepsBlocks()) GTEST_SKIP() << "a sanitizer build hands every block back to the heap";

    // Sizes in the same 16-byte step share blocks.
    void* a = BlockPool::allocate(40);
    // The pool is shared by the whole process, so its stock is measured here and later checks are
    // relative to it. The block is taken before measuring, so giving it back must show as one
    // more.
    const size_t spare = BlockPool::spareBlocks(40);
    BlockPool::release(a, 40);
    EXPECT_EQ(BlockPool::spareBlocks(40), spare + 1);
    // 40 rounds up to 48, so both sizes use one list and the block just released comes back first.
    void* b = BlockPool::allocate(48);
    EXPECT_EQ(b, a);
    EXPECT_EQ(BlockPool::spareBlocks(40), spare);
    BlockPool::release(b, 48);

    // Above the largest size the pool keeps, a released block leaves no spare behind, so the count
    // is exactly 0 whatever ran earlier.
    void* big = BlockPool::allocate(1000);
    BlockPool::release(big, 1000);
    EXPECT_EQ(BlockPool::spareBlocks(1000), 0u);
}

TEST(BlockPoolTest, KeepAtLeastMakesUpEverySizeForTheBlocksTakenSince) {
    if (!BlockPool::keepsBlocks()) GTEST_SKIP() << "a sanitizer build hands every block back to the heap";
    BlockPool::keepAtLeast(40);
    std::vector<void*> taken;
    // Fifty takes from a stock of 40 run it dry. The check below holds only if fewer than 90 spare
    // blocks of this size existed at the start.
    for (int i = 0; i < 50; ++i) taken.push_back(BlockPool::allocate(100));
    EXPECT_LT(BlockPool::spareBlocks(100), 40u);
    BlockPool::keepAtLeast(40);
    // 1 and 16 are the two ends of the first 16-byte step, 17 opens the second, and 100 and 256
    // lie further up, so the top-up is seen to reach sizes that nobody took from.
    for (size_t bytes : {1u, 16u, 17u, 100u, 256u}) EXPECT_GE(BlockPool::spareBlocks(bytes), 40u) << bytes;
    // A release names the same size as the allocation, since the size decides which list the block
    // joins.
    for (void* b : taken) BlockPool::release(b, 100);
}

TEST(RandomTest, SeedGivesTheSameSequenceOnEveryPlatform) {
    // Fixed outputs of the generator: a change here breaks every recorded seeded run.
    Random::seed(1);
    std::vector<int32_t> first;
    for (int i = 0; i < 4; ++i)
        first.push_back(Random::nextInt31());
    Random::seed(1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Random::nextInt31(), first[i]);
    // Comparing two runs shows only that the generator repeats itself; these constants also pin
    // which numbers it gives.
    const std::vector<int32_t> golden = {706385599, 895549723, 62156454, 984286497};
    EXPECT_EQ(first, golden);
    Random::seed(2);
    EXPECT_NE(Random::nextInt31(), first[0]);
}

TEST(RandomTest, AStreamOfItsOwnGivesTheSourcesSequenceWhateverTheSourceDraws) {
    RandomStream own(1);
    Random::seed(1);
    const std::vector<int32_t> golden = {706385599, 895549723, 62156454, 984286497};
    for (int32_t expected : golden) {
        // The shared source starts from the same seed but is drawn twice per round, so any state
        // in common would break the match from the second round on.
        EXPECT_EQ(own.nextInt31(), expected);
        // Draws from the process's source in between leave the stream's sequence alone.
        Random::nextInt31();
        Random::nextInt31();
    }
    own.reseed(1);
    EXPECT_EQ(own.nextInt31(), golden[0]);
}

TEST(RandomTest, ValuesStayInTheirRanges) {
    Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int32_t v = Random::nextInt31();
        ASSERT_GE(v, 0);
        double r = Random::next01();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        int k = Random::index(5);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 5);
        seen.insert(k);
    }
    // With 5000 draws over five values each is expected about 1000 times, and the fixed seed makes
    // the outcome the same on every run.
    EXPECT_EQ(seen.size(), 5u);
    // A count of zero or less yields 0 instead of failing. That is no valid index into an empty
    // list, so callers must check for emptiness themselves.
    for (int n : {0, -3})
        EXPECT_EQ(Random::index(n), 0);
    EXPECT_EQ(Random::index(1), 0);
}

TEST(RandomTest, IndexIsFloorOfTheUniformTimesN) {
    for (int n : {2, 3, 7, 100}) {
        Random::seed(99);
        double r = Random::next01();
        // Seeding again makes index use the very uniform just read. The cast drops the fraction,
        // which equals floor because r is never negative: 0.5 with n = 7 gives 3.
        Random::seed(99);
        EXPECT_EQ(Random::index(n), static_cast<int>(r * n)) << n;
    }
}

TEST(ClockTest, ManualClockKeepsFractionsOfMilliseconds) {
    Clock::useManual(1000);
    EXPECT_TRUE(Clock::isManual());
    // The fraction has to be carried from one step to the next; cutting each step to 16 ms would
    // end at 1048.
    for (int i = 0; i < 3; ++i)
        Clock::advanceMs(1000.0 / 60.0);
    EXPECT_EQ(Clock::nowMs(), 1050); // 3 × 16.67 ms, not 3 × 16
    Clock::advanceMs(-500);          // never backwards
    EXPECT_EQ(Clock::nowMs(), 1050);
}

TEST(ClockTest, SourcesCanBeSwapped) {
    int64_t fake = 42;
    Clock::setSource([&] { return fake; });
    EXPECT_FALSE(Clock::isManual());
    EXPECT_EQ(Clock::nowMs(), 42);
    Clock::advanceMs(100); // only a manual clock moves by hand
    fake = 43;
    EXPECT_EQ(Clock::nowMs(), 43);

    // The installed source reads the local `fake`, so it has to be replaced before this function
    // returns.
    Clock::useSystem();
    int64_t a = Clock::nowMs();
    int64_t b = Clock::nowMs();
    EXPECT_LE(a, b);
    Clock::setSource({});
    Clock::useManual(0); // the test environment's mode
}

TEST(LogTest, SinkGetsLinesAtOrAboveTheLevelWithDataAsArguments) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    Log::setSink([&](LogLevel l, const std::string& s) { lines.emplace_back(l, s); }, false);
    LogLevel old = Log::level();
    Log::setLevel(LogLevel::Warn);
    const std::string fromFile = "100% of %s %n";
    // Info is below Warn, so this line is dropped and three of the four calls reach the sink.
    ELOG_INFO("dropped %d", 1);
    // The text from the file is an argument, never the format, so its percent signs arrive
    // unchanged.
    ELOG_WARN("bad file \"%s\"", fromFile.c_str());
    ELOG_ERROR("line\n");
    const std::string longName(1000, 'x');
    ELOG_WARN("%s|", longName.c_str());
    Log::setLevel(old);
    // Level and sink belong to the process, and the sink writes into the local `lines`; both are
    // put back before any check can leave the test.
    Log::setSink({});

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].first, LogLevel::Warn);
    EXPECT_EQ(lines[0].second, "bad file \"100% of %s %n\"");
    EXPECT_EQ(lines[1].second, "line");         // no trailing newline
    EXPECT_EQ(lines[2].second, longName + "|"); // long lines are not cut
}

// A fault logged once per name remembers a bounded set: names from a file cannot grow it.
TEST(OnceNamesTest, EachNameOnceUntilFullThenOneLineAndNoMore) {
    // A name is kept only if both limits still hold with it. By text, two names of 4 bytes make 8
    // and a third would make 12, over the 10 allowed; a single name of 11 never fits.
    struct Case {
        const char* what;
        size_t maxNames, maxBytes, nameLength;
        size_t kept; // names reported before it is full
    } cases[] = {
        {"by count", 3, 1000, 4, 3},
        {"by text", 100, 10, 4, 2},
        {"a name longer than the whole budget", 100, 10, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        Log::setSink([&](LogLevel, const std::string& s) { lines.push_back(s); }, false);
        OnceNames names("test faults", c.maxNames, c.maxBytes);
        size_t reported = 0;
        // Fifty distinct names are offered twice. With room for three, round one reports 3 and
        // refuses 47; round two finds 3 known and refuses 47 again, yet the log gets one line for
        // all 94 refusals.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 50; ++i)
                if (names.first(std::string(c.nameLength - 1, 'n') + static_cast<char>('A' + i))) ++reported;
        Log::setSink({});
        EXPECT_EQ(reported, c.kept);
        EXPECT_EQ(names.size(), c.kept);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("test faults"), std::string::npos);
        // A name met before the set filled up stays known.
        if (c.kept > 0) {
            EXPECT_FALSE(names.first(std::string(c.nameLength - 1, 'n') + 'A'));
        }
        // Clearing forgets the names and frees the budget: the 5 bytes of "again" fit even the
        // limit of 10.
        names.clear();
        EXPECT_TRUE(names.first("again"));
    }
}

TEST_F(BaseTest, JsonQuoteEscapesWhatJsonRequiresAndKeepsTheRest) {
    // The text is a std::string so that it can hold a NUL; the case with one passes its length, 5,
    // because a plain literal would end at the NUL.
    struct Case {
        std::string text;
        std::string quoted;
    };
    const std::vector<Case> cases = {
        {"", "\"\""},
        {"a\tb\rc", "\"a\\tb\\rc\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""}, // an embedded NUL is kept, escaped
        {"\x1f\x7f", "\"\\u001f\x7f\""},              // DEL is not a control character to JSON
        {"caf\xc3\xa9 %s", "\"caf\xc3\xa9 %s\""},     // UTF-8 and format signs pass as they are
    };
    for (const auto& c : cases) EXPECT_EQ(jsonQuote(c.text), c.quoted);
}

} // namespace
