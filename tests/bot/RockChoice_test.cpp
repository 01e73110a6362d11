// How the bot picks its next rock from what it remembers: the compass signal where it stood, the
// rocks it has seen broken, and the kinds its pickaxe could not crack.
#include <gtest/gtest.h>

#include <vector>

#include "bot/RockChoice.h"
#include "items/OresRock.h"
#include "support/world_fixture.h"
#include "world/OreController.h"

namespace {

// Rocks are real objects in the world, but the views are put together by hand, so a test decides
// exactly what the bot gets to see.
class RockChoiceTest : public WorldTest {
protected:
    OreController* Rock(uv::Vec2 at)
    {
        uv::Object* o = world->CreateObject("Rock");
        o->SetPosition(at);
        return o->AddComponent<OreController>();
    }

    /// A view of the 30 x 17 area around `centre` holding `rocks`.
    static FloorView View(uv::Vec2 centre, const std::vector<std::pair<OreController*, const OresRock*>>& rocks)
    {
        // The half size is the reach from the centre: a view at (0, 0) covers x from -15 to 15,
        // one at (40, 0) from 25 to 55. Each rock's position is read from its object.
        FloorView view;
        view.player = centre;
        view.viewCentre = centre;
        view.viewHalf = {15, 8.5f};
        for (const auto& [rock, kind] : rocks) view.rocks.push_back({rock, rock->GetObject().Position(), kind, 6});
        return view;
    }

    // The kinds are left as constructed and told apart by address alone. They belong to the
    // fixture, so they outlive the RockChoice made in a test.
    OresRock lowrone;
    OresRock sillium;
};

TEST_F(RockChoiceTest, TheStrongestSignalSeenNearARockWeighsAgainstItsDistance)
{
    // From Off upwards the values are cast to CompassReading as they stand. Unsampled exists only
    // here and is kept from the cast by the checks before Sample.
    enum Signal { Unsampled = -2, Off = -1, Far = 0, Mid = 1, Close = 2 };
    struct Case {
        Signal left;
        float leftDistance;
        Signal right;
        float rightDistance;
        bool leftWins;
    };
    // A signal one step stronger outweighs 3 units more of walking (6 against 3) but not 9 more
    // (12 against 3). With equal signals the nearer rock wins, and a place not sampled yet is
    // better than one where the compass was off.
    const Case cases[] = {
        {Close, 6, Mid, 3, true},
        {Mid, 6, Far, 3, true},
        {Far, 6, Off, 3, true},
        {Unsampled, 6, Off, 3, true},
        {Mid, 10, Mid, 3, false},
        {Close, 12, Mid, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " at " << c.leftDistance << ", right " << c.right
                                        << " at " << c.rightDistance);
        // Rocks of earlier cases stay in the world, but each case has a new RockChoice that is
        // shown only its own pair.
        OreController* left = Rock({-c.leftDistance, 0});
        OreController* right = Rock({c.rightDistance, 0});
        RockChoice choice;
        choice.See(View({0, 0}, {{left, &lowrone}, {right, &lowrone}}));
        // Sampled one unit beside the rock, not on it. The two rocks lie on opposite sides, at
        // least 9 units apart, so each reading should bear on its own rock.
        if (c.left != Unsampled) choice.Sample({-c.leftDistance, 1}, static_cast<CompassReading>(c.left));
        if (c.right != Unsampled) choice.Sample({c.rightDistance, 1}, static_cast<CompassReading>(c.right));
        const RockChoice::Known* pick = choice.Pick({0, 0});
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->rock.Get(), c.leftWins ? left : right);
    }
}

// See returns how many known rocks it found broken. Nothing is destroyed in the world here: a rock
// counts as broken because the view covers its place and does not list it.
TEST_F(RockChoiceTest, RocksMissingFromTheViewAreBrokenOnlyWhereTheViewReaches)
{
    OreController* here = Rock({3, 0});
    OreController* far = Rock({40, 0});
    RockChoice choice;
    EXPECT_EQ(choice.See(View({0, 0}, {{here, &lowrone}})), 0);
    EXPECT_EQ(choice.See(View({40, 0}, {{far, &lowrone}})), 0) << "the first rock is out of view, not broken";
    EXPECT_EQ(choice.KnownRocks().size(), 2u);
    // The empty view covers x = 3 but not x = 40, so only the first rock is struck off and the far
    // one stays known.
    EXPECT_EQ(choice.See(View({0, 0}, {})), 1) << "back in view and gone: broken";
    ASSERT_EQ(choice.KnownRocks().size(), 1u);
    EXPECT_EQ(choice.KnownRocks()[0].rock.Get(), far);
}

// With no compass samples the nearest rock is picked, so the order of picks follows the x
// positions 1, 2, 3 and 9.
TEST_F(RockChoiceTest, TwoUncrackedRocksOfAKindRuleOutTheKind)
{
    OreController* hardA = Rock({1, 0});
    OreController* hardB = Rock({2, 0});
    OreController* hardC = Rock({3, 0});
    OreController* soft = Rock({9, 0});
    RockChoice choice;
    choice.See(View({0, 0}, {{hardA, &sillium}, {hardB, &sillium}, {hardC, &sillium}, {soft, &lowrone}}));

    ASSERT_EQ(choice.Pick({0, 0})->rock.Get(), hardA);
    choice.Uncracked(*choice.Pick({0, 0}));
    EXPECT_FALSE(choice.TooHard(&sillium)) << "one rock may just have been missed";
    EXPECT_EQ(choice.Pick({0, 0})->rock.Get(), hardB) << "the next of the kind is still tried";
    choice.Uncracked(*choice.Pick({0, 0}));
    EXPECT_TRUE(choice.TooHard(&sillium));
    EXPECT_EQ(choice.Pick({0, 0})->rock.Get(), soft) << "the untried third of the kind is passed over too";

    // Now every rock is either given up or of a ruled-out kind. Giving up is taken back when
    // nothing else is left, but the verdict on the kind is not, so the soft rock returns and the
    // hard ones do not.
    choice.GiveUp(soft);
    EXPECT_EQ(choice.Pick({0, 0})->rock.Get(), soft) << "with every rock given up they are all tried again";
    // Clear forgets the rocks and keeps the verdicts on kinds, so there is nothing to pick until
    // See reports rocks again.
    choice.Clear();
    EXPECT_TRUE(choice.TooHard(&sillium)) << "what the pickaxe cannot crack stays known on the next floor";
    EXPECT_EQ(choice.Pick({0, 0}), nullptr);
    choice.See(View({0, 0}, {{hardA, &sillium}}));
    choice.Reconsider();
    EXPECT_FALSE(choice.TooHard(&sillium)) << "with nothing left, the kind is worth another go";
    EXPECT_EQ(choice.Pick({0, 0})->rock.Get(), hardA);
}

TEST_F(RockChoiceTest, AKindOnceCrackedIsNeverRuledOutByMissedSwings)
{
    OreController* a = Rock({1, 0});
    OreController* b = Rock({2, 0});
    OreController* c = Rock({3, 0});
    RockChoice choice;
    choice.See(View({0, 0}, {{a, &lowrone}, {b, &lowrone}, {c, &lowrone}}));
    // Comes before the misses: without it, two uncracked rocks would rule out the kind, as in the
    // test above.
    choice.Cracked(&lowrone);
    choice.Uncracked(*choice.Pick({0, 0}));
    // The same call as the one before, but Pick has moved on from `a` to `b`, so two different
    // rocks are missed.
    choice.Uncracked(*choice.Pick({0, 0}));
    EXPECT_FALSE(choice.TooHard(&lowrone));
    ASSERT_NE(choice.Pick({0, 0}), nullptr);
    EXPECT_EQ(choice.Pick({0, 0})->rock.Get(), c) << "the two missed are left for now, the third is next";
}

}  // namespace
