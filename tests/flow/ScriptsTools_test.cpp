// The shared routines: value mapping, angles, cached waits, shuffling, and components that take an
// argument through their constructor.
#include "flow/ScriptsTools.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "support/world_fixture.h"

namespace {

TEST(ScriptsTools, MapValues)
{
    struct Case {
        float value, from1, to1, from2, to2, expected;
    };
    // The input's place in its range is carried over to the output range: 0.35 of 0..0.7 gives
    // 0.5. Nothing is clamped, so 20 in 0..10 gives 2 and -5 gives -0.5, and the output range may
    // run downwards.
    for (const Case& c : {Case{5, 0, 10, 0, 1, 0.5f}, Case{0.35f, 0, 0.7f, 0, 1, 0.5f}, Case{20, 0, 10, 0, 1, 2.0f},
                          Case{-5, 0, 10, 0, 1, -0.5f}, Case{5, 0, 10, 1, 0, 0.5f},
                          // An empty input range (a bar of an enemy or the boss with no health at
                          // all) gives the start of the output range, not NaN.
                          Case{0, 0, 0, 0, 1, 0}, Case{3, 2, 2, 0.25f, 1, 0.25f}, Case{-1, 4, 4, 1, 0, 1}}) {
        EXPECT_NEAR(ScriptsTools::MapValues(c.value, c.from1, c.to1, c.from2, c.to2), c.expected, 1e-5)
            << c.value << " from " << c.from1 << ".." << c.to1;
    }
}

TEST(ScriptsTools, GetRotationInDegrees)
{
    // The angle is that of the direction from the first point to the second, measured from the
    // positive x axis: (1, 1) to (2, 0) points along (1, -1), hence -45.
    EXPECT_NEAR(ScriptsTools::GetRotation({0, 0}, {0, 1}), 90, 1e-4);
    EXPECT_NEAR(ScriptsTools::GetRotation({0, 0}, {-1, 0}), 180, 1e-4);
    EXPECT_NEAR(ScriptsTools::GetRotation({1, 1}, {2, 0}), -45, 1e-4);
}

TEST(ScriptsTools, CachedWaitsAreSharedPerDuration)
{
    const uv::WaitForSeconds& a = ScriptsTools::GetWait(0.5f);
    const uv::WaitForSeconds& b = ScriptsTools::GetWait(0.5f);
    const uv::WaitForSeconds& c = ScriptsTools::GetWait(0.25f);
    // Compares addresses, not durations: equal durations must give the very same object.
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    EXPECT_FLOAT_EQ(c.seconds, 0.25f);
}

TEST(ScriptsTools, ShuffleGivesEveryOrderOfThreeAboutEquallyOften)
{
    // A fixed seed makes the counts the same on each run, so the tolerance below cannot fail by
    // chance now and then.
    uv::Random::Seed(2024);
    const std::vector<int> list{1, 2, 3};
    std::map<std::array<int, 3>, int> seen;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        auto q = ScriptsTools::ShuffleList(list);
        ASSERT_EQ(q.size(), 3u);
        std::array<int, 3> order{};
        // Empties the queue front first, so the array holds the order in which the values would be
        // drawn.
        for (int& v : order) {
            v = q.front();
            q.pop();
        }
        ++seen[order];
    }
    ASSERT_EQ(seen.size(), 6u) << "every order appears";
    for (const auto& [order, count] : seen) {
        // 1000 expected; a fair shuffle stays well within ±15 %.
        EXPECT_NEAR(count, rounds / 6, 150) << order[0] << order[1] << order[2];
    }
}

TEST(ScriptsTools, ShuffleOfEmptyAndSingleLists)
{
    EXPECT_TRUE(ScriptsTools::ShuffleList(std::vector<int>{}).empty());
    EXPECT_EQ(ScriptsTools::ShuffleList(std::vector<int>{7}).front(), 7);
}

struct Observer {
    int id = 0;
};

class NeedsObserver : public uv::Component {
public:
    // Takes the argument from a static slot, because the component is created without constructor
    // arguments; an empty slot gives null.
    NeedsObserver() : observer(Arguments<Observer*>::First.value_or(nullptr)) {}
    Observer* observer;
};

class AddComponentTest : public WorldTest {};

TEST_F(AddComponentTest, ConstructorReceivesTheArgumentOnce)
{
    Observer obs{42};
    uv::Object* o = world->CreateObject("Manager");
    auto* c = ScriptsTools::AddComponent<NeedsObserver>(*o, &obs);
    ASSERT_NE(c->observer, nullptr);
    EXPECT_EQ(c->observer->id, 42);
    EXPECT_FALSE(Arguments<Observer*>::First.has_value()) << "the argument is cleared afterwards";
    // A plain AddComponent afterwards finds the slot empty. If the argument were left there, this
    // component would wrongly receive the earlier observer.
    EXPECT_EQ(o->AddComponent<NeedsObserver>()->observer, nullptr);
}

struct Record {
    int PlayerIndex = 0;
    std::string PlayerTag;
    std::vector<uv::Vec2> Points;
    // Hands each member to the visitor under its name; a member added to the struct must be added
    // here too, or visitors will not see it.
    template <class V>
    void fields(V& v)
    {
        v("PlayerIndex", PlayerIndex);
        v("PlayerTag", PlayerTag);
        v("Points", Points);
    }
};

TEST(ScriptsTools, CloneIsADeepCopy)
{
    Record r{3, "Player", {{1, 2}}};
    Record c = ScriptsTools::Clone(r);
    // The source is changed after cloning, so the copy keeps (1, 2) only if its list has storage
    // of its own.
    r.Points[0].x = 9;
    EXPECT_EQ(c.PlayerIndex, 3);
    EXPECT_EQ(c.PlayerTag, "Player");
    EXPECT_EQ(c.Points[0], (uv::Vec2{1, 2}));
}

}  // namespace
