// Dropped items: the drop arc and the landing, the bob, the magnet's pull (and the items the player
// put down, which it leaves alone), and the pick-up into the inventory, the purse and the reserve.
#include "world/ItemObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MineTestSupport.h"
#include "items/OreItem.h"
#include "platform/physics/physics.h"
#include "world/LerpItem.h"

namespace {

// Drops items into a small mine world and checks them from the jump out of the ground to the
// moment the player collects them. Drop spawns an item asleep, fills in its fields and then wakes
// it, and UntilLanded runs frames until the item reports the floor. From there a test watches the
// bob or the magnet's pull, or moves the player onto the item. The results are read from the
// inventory slots and the player's coin and ammunition counters, often as a difference from a
// count taken beforehand.
class ItemObjectTest : public MineTest {
protected:
    /// A copy of a shipped record whose arc is fixed: a short hop straight up, so that it lands
    /// within half a unit of where it was dropped.
    static std::shared_ptr<Item> StraightUp(const std::string& record)
    {
        // A copy keeps the changes below out of the loaded record. It also has its own address,
        // and UnitsInInventory compares addresses, so units of this copy are counted apart from
        // shipped ore.
        auto copy = std::make_shared<OreItem>(*uv::resources::Load<OreItem>(record));
        // Equal ends leave the range a single value: no sideways push, and a fall time of 0.34 s.
        copy->JumpSideRange = {0, 0};
        copy->TimeFallRange = {0.34f, 0.34f};
        return copy;
    }

    /// The item's drop template at `at`; with `record` the object stands for that record instead.
    ItemObject* Drop(const std::string& name, uv::Vec2 at, std::shared_ptr<Item> record = nullptr,
                     bool wasDrop = false, int32_t units = 0)
    {
        uv::SpawnOptions options;
        options.position = at;
        // The object must sleep until its fields are set, because the item takes its arc from the
        // record when it wakes.
        options.inactive = true;
        uv::Object* o = Spawn("templates/items/drops/" + name, options);
        auto* item = o->GetComponent<ItemObject>();
        // Without a record the template's own item stays in place.
        if (record) item->item = {record};
        item->wasDrop = wasDrop;
        item->PrevStack = units;
        o->SetActive(true);
        return item;
    }

    /// Frames until the item lands; the seconds it took.
    double UntilLanded(const ItemObject& item)
    {
        const double start = world->time().time;
        // The limit of 120 frames ends the wait for an item that never lands; the caller then gets
        // the time spent, not an error.
        for (int i = 0; i < 120 && !item.onFloor; ++i) Frames(1);
        return world->time().time - start;
    }

    // A collected object first counts as being destroyed and later empties its reference, so both
    // states mean it is gone.
    static bool Gone(const uv::ObjectRef& o) { return !o || o->IsDestroying(); }
};

// The easing curve the bob is compared with: flat at both ends and steepest in the middle. A t of
// 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
float Smooth(float t)
{
    return std::clamp(t * t * (3 - 2 * t), 0.0f, 1.0f);
}

}  // namespace

TEST_F(ItemObjectTest, JumpsOutWithTheRecordsArcAndLandsWithItsColliderOn)
{
    const uv::Vec2 at{20, 0};
    ItemObject* item = Drop("Lowrone", at);
    const Item& record = *item->item;
    auto* body = item->GetComponent<uv::Rigidbody>();
    // The item holds its own copy of the arc values, which must match the record once it is awake.
    EXPECT_EQ(item->JumpForce, record.JumpForce);
    EXPECT_EQ(item->StartingGrvity, record.StartingGrvity);
    EXPECT_EQ(item->JumpSideRange, record.JumpSideRange);
    EXPECT_EQ(item->TimeFallRange, record.TimeFallRange);

    // In the air: no pick-up collider, the record's gravity, the impulse as its velocity (mass 1).
    EXPECT_FALSE(item->collider->Enabled());
    EXPECT_FALSE(item->GetComponent<LerpItem>()->Enabled());
    EXPECT_FALSE(item->onFloor);
    EXPECT_EQ(body->GravityScale(), static_cast<float>(record.StartingGrvity));
    EXPECT_NEAR(body->Velocity().y, static_cast<float>(record.JumpForce) / body->Mass(), 1e-4);
    EXPECT_GE(body->Velocity().x, record.JumpSideRange.x / body->Mass());
    EXPECT_LE(body->Velocity().x, record.JumpSideRange.y / body->Mass());

    float highest = at.y;
    const double start = world->time().time;
    // The two-second limit turns a missed landing into failed checks instead of an endless loop.
    while (!item->onFloor && world->time().time - start < 2) {
        Frames(1);
        highest = std::max(highest, item->GetObject().Position().y);
    }
    const double flight = world->time().time - start;
    EXPECT_GE(flight, record.TimeFallRange.x - 1e-6);
    // Landing is noticed at the end of a frame, so the flight may run up to one frame past the
    // longest fall time.
    EXPECT_LE(flight, record.TimeFallRange.y + kFrame + 1e-6);
    EXPECT_GT(highest, at.y + 0.2f) << "it rises before it falls";

    EXPECT_TRUE(item->collider->Enabled());
    EXPECT_TRUE(item->GetComponent<LerpItem>()->Enabled());
    EXPECT_EQ(body->GravityScale(), 0.0f);
    ExpectVec(body->Velocity(), {0, 0}, "at rest");
    const uv::Vec2 landed = item->GetObject().Position();
    Frames(30);
    // Just x is compared, since the bob is already moving y.
    EXPECT_NEAR(item->GetObject().Position().x, landed.x, 1e-4) << "it stays where it landed";
}

TEST_F(ItemObjectTest, OnTheFloorItBobsUpAndNarrowsAlongTheEasedCurveAndBack)
{
    ItemObject* item = Drop("Lowrone", {20, 0});
    UntilLanded(*item);
    // One frame after landing gives the bob time to take its start position and work out its
    // targets.
    Frames(1);
    auto* bob = item->GetComponent<LerpItem>();
    const uv::Vec2 bottom = bob->StartPos;
    ExpectVec(bob->lerpPos, bottom + uv::Vec2{0, bob->YMove}, "top of the bob");
    ExpectVec(bob->lerpScale, {bob->XScale, 1}, "scale at the top");
    bool wentDown = false;
    float top = bottom.y;
    // Two and a half legs of LerpTime cover the way up, the way back down and half of another
    // rise.
    for (int i = 0; i < static_cast<int>(2.5f * bob->LerpTime / kFrame); ++i) {
        // The time is read before the frame runs, because the position set in a frame comes from
        // the time the bob had before advancing it.
        const float eased = Smooth(bob->time / bob->LerpTime);
        Frames(1);
        const uv::Vec2 p = item->GetObject().Position();
        EXPECT_NEAR(p.y, bottom.y + bob->YMove * eased, 1e-4) << "frame " << i;
        EXPECT_NEAR(p.x, bottom.x, 1e-4);
        // The width runs from 1 to XScale, so at an eased value of 0.5 it is halfway between them,
        // while the height stays 1.
        EXPECT_NEAR(item->GetObject().LocalScale().x, 1 + (bob->XScale - 1) * eased, 1e-4);
        EXPECT_NEAR(item->GetObject().LocalScale().y, 1, 1e-4);
        // The flag flips back at the bottom, so one sighting of it is remembered.
        wentDown = wentDown || bob->direction;
        top = std::max(top, p.y);
    }
    EXPECT_TRUE(wentDown);
    EXPECT_NEAR(top, bottom.y + bob->YMove, 0.01f) << "it reaches the top";
}

TEST_F(ItemObjectTest, TheMagnetPullsALandedItemInAndTheHitBoxCollectsIt)
{
    auto record = StraightUp("data/items/ores/Lowrone");
    const int32_t before = UnitsInInventory(record.get());
    // The drop point of 1.3 is less than kMagnetRadius, 1.6, so the item comes down within the
    // magnet's reach.
    ItemObject* item = Drop("Lowrone", {1.3f, 0}, record, false, 3);
    // The reference empties when the object is destroyed, whereas the plain item pointer would
    // dangle after the pick-up.
    uv::ObjectRef object = &item->GetObject();
    int picks = 0;
    item->OnPickItem.AddListener([&] { ++picks; });
    UntilLanded(*item);
    EXPECT_FALSE(item->HasTarget) << "the collider was off in the air";
    // The collider came on with the landing; physics needs a step or two to report that it
    // overlaps the magnet.
    Frames(2);
    ASSERT_TRUE(item->HasTarget);
    EXPECT_EQ(item->target.Get(), player->Find("ItemMagnet"));
    // The bob has to stop, or it would write the position the pull is also changing.
    EXPECT_FALSE(item->GetComponent<LerpItem>()->canLerp);

    // Straight towards the magnet, MagnetSpeed units a second, until the hit box takes it.
    const float step = static_cast<float>(item->MagnetSpeed) * kFrame;
    float distance = (object->Position() - player->Position()).Length();
    for (int i = 0; i < 60 && !Gone(object); ++i) {
        Frames(1);
        // The item can be collected during the frame just run, and then there is no position left
        // to measure.
        if (Gone(object)) break;
        const float now = (object->Position() - player->Position()).Length();
        EXPECT_NEAR(distance - now, step, 1e-3) << "frame " << i;
        distance = now;
    }
    EXPECT_TRUE(Gone(object));
    Frames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(UnitsInInventory(record.get()), before + 3);
    EXPECT_EQ(picks, 1);
}

TEST_F(ItemObjectTest, AnItemThePlayerPutDownIsNotPulledButIsCollectedOnTouch)
{
    auto record = StraightUp("data/items/ores/Lowrone");
    ItemObject* item = Drop("Lowrone", {1.3f, 0}, record, true, 2);
    uv::ObjectRef object = &item->GetObject();
    UntilLanded(*item);
    const float x = object->Position().x;
    Frames(60);
    EXPECT_FALSE(item->HasTarget);
    EXPECT_TRUE(item->GetComponent<LerpItem>()->canLerp);
    EXPECT_NEAR(object->Position().x, x, 1e-4) << "left where it lies";

    player->SetPosition(object->Position());
    Frames(3);
    EXPECT_FALSE(object);
    // No earlier count is needed: the record is a fresh copy, so no slot could hold it before this
    // pick-up.
    EXPECT_EQ(UnitsInInventory(record.get()), 2);
}

TEST_F(ItemObjectTest, APickUpGoesToTheInventoryThePurseOrTheReserveByTheRecordsKind)
{
    const int32_t gold = pm->GoldCoins, galactic = pm->GalacticsCoins, ammo = pm->ActGlobalAmmo();
    const Item* lowrone = uv::resources::Load<Item>("data/items/ores/Lowrone").get();
    const int32_t ore = UnitsInInventory(lowrone);
    struct Case {
        const char* drop;
        int32_t units;  // a rolled count: coins and ammunition ignore it
    };
    // The counts are chosen to expose a wrong use of them: the coin with 0 units still adds 1, the
    // gold adds 5 and not 5 times 5, and the ammunition with 3 adds 12.
    const Case cases[] = {{"Lowrone", 4}, {"GoldCoins5", 5}, {"GalacticCoin", 0}, {"AmmoPackSmall", 3}};
    std::vector<uv::ObjectRef> objects;
    // Far apart, so that each touch collects one.
    float x = 15;
    for (const Case& c : cases) {
        objects.push_back(&Drop(c.drop, {x, 15}, nullptr, false, c.units)->GetObject());
        x += 10;
    }
    Seconds(1);
    for (const uv::ObjectRef& o : objects) {
        // An item still in the air has its collider off and could not be touched.
        ASSERT_TRUE(o->GetComponent<ItemObject>()->onFloor);
        player->SetPosition(o->Position());
        Frames(3);
        EXPECT_FALSE(o) << "collected";
    }
    EXPECT_EQ(UnitsInInventory(lowrone), ore + 4);
    EXPECT_EQ(pm->GoldCoins, gold + 5) << "the coin record's own amount, once";
    EXPECT_EQ(pm->GalacticsCoins, galactic + 1);
    EXPECT_EQ(pm->ActGlobalAmmo(), ammo + 12);
    for (const auto& slot : InventoryManager::current()->Inventory()) {
        if (slot && slot->item) {
            EXPECT_EQ(slot->item.get(), lowrone) << "coins and ammunition never reach the slots";
        }
    }
}
