// What the bot's look reports of the rocks: their places follow every move of a rock or of an
// object above it, though a look keeps the places of rocks whose chain did not change.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "bot/FloorView.h"
#include "support/world_fixture.h"
#include "world/FloorsManager.h"
#include "world/OreController.h"

namespace {

/// A floor with a rock layer holding rocks, each on a slot of its own (as a map's objects are).
class FloorViewTest : public WorldTest {
protected:
    // Builds the chain Floor, Rocks, Slot, Rock, so a rock's place is the sum of its parents'
    // offsets: the layer's (1, 0), the slot's (2i, 1) and the rock's own (0.5, 0) put the three at
    // x = 1.5, 3.5 and 5.5, all at y = 1.
    FloorViewTest()
    {
        floor = world->CreateObject("Floor");
        floor->AddComponent<FloorsManager>();
        layer = world->CreateObject("Rocks");
        layer->SetParent(floor, false);
        layer->SetLocalPosition({1, 0});
        for (int i = 0; i < 3; ++i) {
            uv::Object* slot = world->CreateObject("Slot");
            slot->SetParent(layer, false);
            slot->SetLocalPosition({static_cast<float>(2 * i), 1});
            uv::Object* rock = world->CreateObject("Rock");
            rock->SetParent(slot, false);
            rock->SetLocalPosition({0.5f, 0});
            rocks.push_back(rock->AddComponent<OreController>());
        }
        Frames(1);
    }

    /// The places the look gives the rocks, in the order they were made; NaN for one it missed.
    std::vector<uv::Vec2> Seen()
    {
        // Each look is taken from the same point, so a difference between two looks can only come
        // from the objects.
        const FloorView view = FloorView::Look(*world, {2, 1});
        std::vector<uv::Vec2> out;
        for (OreController* rock : rocks) {
            // NaN equals nothing, not even itself, so a rock missing from the view makes the
            // comparison with Places fail instead of passing unnoticed.
            uv::Vec2 at{NAN, NAN};
            for (const SeenRock& seen : view.rocks) {
                if (seen.rock.Get() == rock) at = seen.position;
            }
            out.push_back(at);
        }
        return out;
    }

    // The places as the objects themselves give them at this moment, in the same order as Seen, so
    // the two lists can be compared directly.
    std::vector<uv::Vec2> Places() const
    {
        std::vector<uv::Vec2> out;
        for (OreController* rock : rocks) out.push_back(rock->GetObject().Position());
        return out;
    }

    uv::Object* floor = nullptr;
    uv::Object* layer = nullptr;
    std::vector<OreController*> rocks;
};

// The move takes the base fixture because FloorViewMoves is declared further down; the lambdas in
// Moves cast back to it.
struct MoveCase {
    const char* name;
    std::function<void(FloorViewTest&)> move;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// The using lines make the fixture's protected members public, since the lambdas that move things
// are written outside the class.
class FloorViewMoves : public FloorViewTest, public ::testing::WithParamInterface<MoveCase> {
public:
    using FloorViewTest::floor;
    using FloorViewTest::layer;
    using FloorViewTest::rocks;
    // Reads the parent as it is now, so once a rock has been moved elsewhere this gives its new
    // parent.
    uv::Object* Slot(int i) const { return rocks[static_cast<size_t>(i)]->GetObject().Parent(); }
    uv::Object* Rock(int i) const { return &rocks[static_cast<size_t>(i)]->GetObject(); }
    // Hangs under the same layer, so a rock's chain changes in one link while everything above
    // stays as it was.
    uv::Object* NewParent()
    {
        uv::Object* other = world->CreateObject("Other");
        other->SetParent(layer, false);
        other->SetLocalPosition({0, -2});
        return other;
    }
};

TEST_P(FloorViewMoves, TheLookGivesEveryRockWhereItIsNow)
{
    // Two looks come before the move so that any places kept between looks are already in use when
    // it happens.
    ASSERT_EQ(Seen(), Places()) << "the first look";
    ASSERT_EQ(Seen(), Places()) << "a second look with nothing moved";
    GetParam().move(*this);
    // Taken once after the move and compared with two looks: the first must notice the change, the
    // second must not fall back to the old places.
    const std::vector<uv::Vec2> now = Places();
    EXPECT_EQ(Seen(), now);
    EXPECT_EQ(Seen(), now) << "and the look after";
}

auto Moves()
{
    using T = FloorViewMoves;
    // One case for each level of the chain, then two that change the chain itself. The casts hold
    // because TEST_P runs every case on a FloorViewMoves.
    return ::testing::Values(
        MoveCase{"TheFloor", [](FloorViewTest& t) { static_cast<T&>(t).floor->SetLocalPosition({0.25f, -0.5f}); }},
        MoveCase{"TheLayerTurns", [](FloorViewTest& t) { static_cast<T&>(t).layer->SetLocalRotation(90); }},
        MoveCase{"TheLayerScales", [](FloorViewTest& t) { static_cast<T&>(t).layer->SetLocalScale({2, 2}); }},
        MoveCase{"OneSlot", [](FloorViewTest& t) { static_cast<T&>(t).Slot(1)->SetLocalPosition({3, 3}); }},
        MoveCase{"OneRock", [](FloorViewTest& t) { static_cast<T&>(t).Rock(2)->SetLocalPosition({-0.5f, 0.5f}); }},
        MoveCase{"ARockToAnotherParent", [](FloorViewTest& t) {
                     auto& v = static_cast<T&>(t);
                     v.Rock(0)->SetParent(v.NewParent(), false);
                 }},
        MoveCase{"ASlotToAnotherParent", [](FloorViewTest& t) {
                     auto& v = static_cast<T&>(t);
                     v.Slot(2)->SetParent(v.NewParent(), false);
                 }});
}

// The names become part of the test names, where GoogleTest allows no spaces and no duplicates,
// hence the words run together.
INSTANTIATE_TEST_SUITE_P(FloorView, FloorViewMoves, Moves(), [](const auto& c) { return std::string(c.param.name); });

}  // namespace
