// The attacking state: equipping, the melee rhythm and its hit window, shooting pooled bullets,
// where bullets stop, reloading from the reserve, the weapon swap, the release and the return to
// the attack after a hit.
#include "player/Attacking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "PlayerTestSupport.h"
#include "items/InventoryManager.h"
#include "platform/animation/animation.h"
#include "platform/content/resources.h"
#include "platform/ui/ui.h"
#include "player/BulletImpact.h"
#include "player/BulletObject.h"
#include "player/BulletsPool.h"
#include "player/PlayerAtckArea.h"
#include "player/PlayerHud.h"

using uv::Vec2;
using uv::input::Key;

namespace {

// Slack for comparing clock readings with summed phase lengths, which do not land on exactly the
// same floating-point value.
constexpr double kEps = 1e-4;
// Length of a fixed step as the upper time bounds below assume it, since a new action can wait for
// one. The walking check reads the world's own fixedDeltaTime instead, so a change of that setting
// has to be repeated here.
constexpr double kFixed = 0.02;

// The path is relative to data/items/ and carries no extension: "weapons/range/Pistol" is loaded
// as "data/items/weapons/range/Pistol". T must be the asset's own type, because the tests read its
// fields straight from the result.
template <class T>
uv::AssetRef<T> Shipped(const std::string& path)
{
    return {uv::resources::Load<T>("data/items/" + path)};
}

class CombatTest : public PlayerTest {
protected:
    CombatTest()
    {
        // The stamina checks rest on this: a drop must equal StaminaUsage exactly, and a value set
        // by a test must still be there 0.3 s later.
        pm->DelayStaminaRegeneration = 1000;  // no regeneration unless a case asks for it
        pc->EnterMovementState();
        Frames(1);
    }

    /// Puts the weapons into the weapon slots, in order, and lets the controller take slot 0.
    void Equip(std::initializer_list<uv::AssetRef<Weapon>> weapons)
    {
        for (const auto& w : weapons) InventoryManager::current()->AddWeapon(w);
        pc->UpdateActWeapon();
    }
    template <class T>
    static uv::AssetRef<Weapon> AsWeapon(const uv::AssetRef<T>& w)
    {
        // Wraps the same asset pointer under its base type, without copying the weapon. That is
        // why tests can compare the tool in hand with sword.get() by address, and see ammo spent
        // by the controller through their own reference.
        return {w.asset};
    }

    // The object is created inactive so that the prefab and the size are set before the component
    // wakes. Activating it fills the pool at once: a caller finds its bullets, and
    // BulletsPool::current(), without running a frame.
    BulletsPool* MakePool(int size)
    {
        uv::Object* o = world->CreateObjectInactive("Pool");
        auto* pool = o->AddComponent<BulletsPool>();
        pool->BulletPrefab.tmpl = uv::resources::LoadTemplate("templates/player/Bullet");
        pool->PoolSize = size;
        o->SetActive(true);
        return pool;
    }

    // Sets the key and runs one frame so that the controller sees the change. The key stays down
    // until it is injected as up, so each press needs its own release. Loops that must sample from
    // the very first frame inject the key themselves and skip this helper.
    void Hold(Key key, bool down)
    {
        uv::input::InjectKey(*world, key, down);
        Frames(1);
    }

    // Lists the children of the pool's object, resting and flying alike; callers tell them apart
    // by ActiveSelf(). This relies on bullets staying children of the pool while they fly.
    std::vector<uv::Object*> Bullets(const BulletsPool& pool) const
    {
        std::vector<uv::Object*> out;
        const uv::Object& o = pool.GetObject();
        for (size_t i = 0; i < o.ChildCount(); ++i) out.push_back(o.Child(i));
        return out;
    }

    // Gives the attacking state of the fixture's own player, whichever state is current. It must
    // not be used once that player has been destroyed.
    Attacking& State() { return *pc->_playerAttacking; }
    PlayerAtckArea& Area() { return *State().AttackArea.Get(); }
};

}  // namespace

TEST(AttackingMapping, AZeroAxisGivesMinMoveAndTheDirectionNeverExceedsOne)
{
    struct Case {
        Vec2 raw;
        float threshold, minMove;
        Vec2 expected;
    };
    // One component of the unit diagonal, 1 / sqrt(2): what (1, 1) becomes once shortened to
    // length 1.
    const float d = 0.70710678f;
    const std::vector<Case> cases = {
        {{0, 0}, 0.7f, 0.2f, {0.2f, 0.2f}},
        {{0, 0}, 0.7f, 0, {0, 0}},
        {{0.35f, 0}, 0.7f, 0, {0.5f, 0}},
        {{0.35f, 0}, 0.7f, 0.2f, {0.6f, 0.2f}},
        {{0.7f, 0}, 0.7f, 0.2f, {1 / std::sqrt(1.04f), 0.2f / std::sqrt(1.04f)}},
        {{1, 0}, 0.5f, 0, {1, 0}},
        {{2, 2}, 0.7f, 0, {d, d}},
        {{0.9f, 0.9f}, 0.7f, 0.9f, {d, d}},
    };
    for (const Case& c : cases) {
        const Vec2 got = Attacking::MapAttackMovement(c.raw, c.threshold, c.minMove);
        const std::string what = std::to_string(c.raw.x) + "," + std::to_string(c.raw.y) + " min " +
                                 std::to_string(c.minMove);
        ExpectVec(got, c.expected, what.c_str());
        // The small allowance is for rounding: a normalized float vector can measure slightly more
        // than 1.
        EXPECT_LE(got.Length(), 1.0f + 1e-5f) << what;
    }
}

TEST_F(CombatTest, EquippingShowsTheWeaponsPivotSizesTheAreaAndSetsTheHoldingSpeed)
{
    // A copy, so that the range and speed factor set below do not change the loaded asset.
    auto blade = std::make_shared<MeleeWeapon>(*Shipped<MeleeWeapon>("weapons/melee/RustySword").get());
    blade->AttackRange = {3, 2};
    blade->HoldingDebuffSpeed = 0.5f;
    auto pistol = Shipped<RangeWeapon>("weapons/range/Pistol");
    uv::Object* gunPivot = State().GunPivot.Get();
    uv::Object* meleePivot = State().MeleePivot.Get();
    uv::Object* ammoBar = pm->Hud()->AmmoBarObject.Get();
    // Stops the test here if a reference is unset, since the checks below dereference all three.
    ASSERT_TRUE(gunPivot && meleePivot && ammoBar);
    const float base = pm->BaseMovementSpeed;

    pc->ChangePlayerWeapon(uv::AssetRef<Weapon>{blade});
    EXPECT_EQ(pc->GetActTool(), blade.get());
    EXPECT_EQ(pc->ActWeaponType, AttackType::Melee);
    EXPECT_TRUE(meleePivot->ActiveSelf());
    EXPECT_FALSE(gunPivot->ActiveSelf());
    EXPECT_FALSE(ammoBar->ActiveSelf());
    EXPECT_EQ(pm->Hud()->GunAmmoText->text, "--");
    EXPECT_EQ(Area().weapon.get(), blade.get());
    ExpectVec(Area().Box()->Size(), {3, 2}, "area size");
    ExpectVec(Area().Box()->Offset(), {1, 0}, "area offset");
    EXPECT_FLOAT_EQ(pm->ActMovementSpeed, base * 0.5f);

    pc->ChangePlayerWeapon(AsWeapon(pistol));
    EXPECT_EQ(pc->GetActTool(), pistol.get());
    EXPECT_TRUE(gunPivot->ActiveSelf());
    EXPECT_FALSE(meleePivot->ActiveSelf());
    EXPECT_TRUE(ammoBar->ActiveSelf());
    // This expects the loaded pistol to start with a full magazine; the label is compared with the
    // maximum, not with the current count.
    EXPECT_EQ(pm->Hud()->GunAmmoText->text, std::to_string(pistol->MaxLocalAmmo));
    ASSERT_TRUE(State().ShootingPoint);
    EXPECT_EQ(State().ShootingPoint->Parent(), gunPivot);
    EXPECT_TRUE(State().GunAnimation);
    EXPECT_FLOAT_EQ(pm->ActMovementSpeed, base * pistol->HoldingDebuffSpeed);

    // The held gun's factor is the speed of walking.
    uv::input::InjectKey(*world, Key::D, true);
    // Lets the walk get going before the start position is taken, so the measured stretch has no
    // standing part in it.
    Frames(2);
    const float x0 = player->Position().x;
    Seconds(0.5f);
    // Movement happens in fixed steps, so the distance is counted in them: at 0.02 s a step, half
    // a second holds 25. A step covers the speed divided by 100, and the tolerance of base / 100
    // is one step at full speed, for a step falling on either side of the measurement.
    const float steps = 0.5f / world->time().fixedDeltaTime;
    EXPECT_NEAR(player->Position().x - x0, steps * base * pistol->HoldingDebuffSpeed / 100, base / 100);
    uv::input::InjectKey(*world, Key::D, false);

    // Taking the weapon away: nothing in hand, and Attack no longer enters the state.
    pc->ChangePlayerWeapon(uv::AssetRef<Weapon>{});
    EXPECT_EQ(pc->ActWeaponType, AttackType::none);
    EXPECT_EQ(pc->GetActTool(), nullptr);
    Hold(Key::K, true);
    Frames(3);
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get());
}

// Records three things frame by frame while Attack is held: when swings start, when stamina drops
// and when Blur is on. The bounds are checked afterwards. Lower bounds are tight, because nothing
// may happen early; upper bounds add frames, because an event is noticed only at the end of the
// frame it fell in.
TEST_F(CombatTest, MeleeSwingsAtTheRhythmOfItsPhasesAndSpendsStaminaAtTheHit)
{
    auto sword = Shipped<MeleeWeapon>("weapons/melee/RustySword");
    Equip({AsWeapon(sword)});
    const float base = pm->BaseMovementSpeed;
    // One full swing: wind-up, hit phase and the pause before the next swing may start.
    const double period = sword->PreAttackTime + sword->AttackTime + sword->UseDelay;

    ActionLog log;
    std::vector<double> drops;
    int32_t stamina = pm->ActPlayerStamina();
    bool blurInHitPhaseOnly = true;
    uv::input::InjectKey(*world, Key::K, true);
    for (int i = 0; i < static_cast<int>(1.5f / kFrame); ++i) {
        Frames(1);
        const double now = world->time().time;
        log.Sample(*pc, now);
        // Any change counts as a drop, and a rise would fail the comparison below because the
        // difference would be negative.
        if (pm->ActPlayerStamina() != stamina) {
            EXPECT_EQ(stamina - pm->ActPlayerStamina(), sword->StaminaUsage);
            stamina = pm->ActPlayerStamina();
            drops.push_back(now);
        }
        // Judged against the newest swing, so it needs at least one start in the log. One extra
        // frame is allowed at the end, as Blur goes off in the first frame after the hit phase.
        if (pc->Blur && !log.starts.empty()) {
            const double into = now - log.starts.back();
            blurInHitPhaseOnly &= into >= sword->PreAttackTime - kEps &&
                                  into <= sword->PreAttackTime + sword->AttackTime + kFrame + kEps;
        }
        if (pc->ActAction && pc->Blur) {
            EXPECT_FLOAT_EQ(pm->ActMovementSpeed, base * sword->UsingDebuffSpeed);
        }
    }
    EXPECT_TRUE(blurInHitPhaseOnly);
    ASSERT_EQ(pc->ActState(), pc->_playerAttacking.get());
    ASSERT_GE(log.starts.size(), 3u);
    // The loop may end during the wind-up of the last swing, which has then started but not yet
    // cost stamina; hence one drop fewer is accepted.
    ASSERT_GE(drops.size(), log.starts.size() - 1);
    for (size_t i = 0; i < drops.size(); ++i) {
        // The drop with index i belongs to the start with index i, which holds because a swing
        // costs stamina once.
        EXPECT_GE(drops[i] - log.starts[i], sword->PreAttackTime - kEps) << i;
        EXPECT_LE(drops[i] - log.starts[i], sword->PreAttackTime + kFrame + kEps) << i;
    }
    for (size_t i = 1; i < log.starts.size(); ++i) {
        // The next swing waits for a fixed step after the frame that freed it.
        EXPECT_GE(log.starts[i] - log.starts[i - 1], period - kEps) << i;
        EXPECT_LE(log.starts[i] - log.starts[i - 1], period + 4 * kFrame + kFixed + kEps) << i;
    }

    // Without more stamina than a swing costs: no swing, the player stands idle.
    Hold(Key::K, false);
    // Leaves time for a swing still under way to end, so that it cannot spend from the amount set
    // next.
    Seconds(0.5f);
    // Exactly the cost of one swing, the edge case: the stamina must exceed the cost, so an equal
    // amount starts nothing.
    pm->ActPlayerStamina(sword->StaminaUsage);
    Hold(Key::K, true);
    Seconds(0.3f);
    EXPECT_EQ(pm->ActPlayerStamina(), sword->StaminaUsage);
    EXPECT_EQ(player->GetComponent<uv::Animator>()->CurrentStateName(), "Character_Idle_0");
    EXPECT_FALSE(pc->Blur);
}

// Watches the window from both sides: the collider's enabled flag is sampled after each frame, and
// a probe on the enemy counts what physics reports. The second check catches a window that opens
// but touches nothing, or that touches twice in one swing.
TEST_F(CombatTest, MeleeHitWindowOfEveryShippedWeaponOpensOnlyInsideItsHitPhase)
{
    // An enemy hit box in front of the player.
    uv::Object* enemy = world->CreateObject("Enemy");
    enemy->SetTag("Enemy/HitBox");
    enemy->SetLayer(13);
    enemy->SetPosition({0.8f, 0});
    auto* box = enemy->AddComponent<uv::BoxCollider>();
    box->SetTrigger(true);
    // Centred on x = 0.8 and 0.4 wide, the box spans 0.6 to 1.0.
    box->SetSize({0.4f, 0.4f});
    auto* probe = enemy->AddComponent<AreaProbe>();

    for (const char* name : {"RustySword", "CrystalBlade"}) {
        SCOPED_TRACE(name);
        auto sword = Shipped<MeleeWeapon>(std::string("weapons/melee/") + name);
        pc->ChangePlayerWeapon(AsWeapon(sword));
        // The probe outlives the change of weapon, so entries made by the previous one have to go
        // before counting again.
        probe->weapons.clear();
        pm->ActPlayerStamina(100);
        ActionLog log;
        std::vector<int> openFrames;
        const double hitStart = sword->PreAttackTime, hitEnd = sword->PreAttackTime + sword->AttackTime;
        for (int i = 0; i < static_cast<int>(1.6f / kFrame); ++i) {
            if (i == 0) uv::input::InjectKey(*world, Key::K, true);
            // Attack is let go at 1.2 s of 1.6 s. The remaining time lets the last swing finish,
            // so the area is expected closed and the counts complete after the loop.
            if (i == static_cast<int>(1.2f / kFrame)) uv::input::InjectKey(*world, Key::K, false);
            Frames(1);
            log.Sample(*pc, world->time().time);
            if (!Area().ColliderEnabled()) continue;
            // An open window without a recorded start would make back() below invalid, so the test
            // stops here.
            ASSERT_FALSE(log.starts.empty());
            const double into = world->time().time - log.starts.back();
            EXPECT_GE(into, hitStart - kEps) << "swing " << log.starts.size();
            EXPECT_LE(into, hitEnd + kEps) << "swing " << log.starts.size();
            // Grows to the number of swings started so far; the increment then goes to the newest
            // one.
            openFrames.resize(log.starts.size());
            ++openFrames.back();
        }
        ASSERT_GE(log.starts.size(), 2u);
        EXPECT_EQ(openFrames.size(), log.starts.size()) << "every swing opens its window";
        EXPECT_FALSE(Area().ColliderEnabled());
        // One entry per swing also means the area closes between swings, because a collider that
        // stayed on would not enter the box again.
        EXPECT_EQ(probe->weapons.size(), log.starts.size());
        for (const Weapon* w : probe->weapons) EXPECT_EQ(w, sword.get());
    }
}

TEST_F(CombatTest, HoldingAttackFiresOneBulletPerUseDelayAndReusesPooledBullets)
{
    // A pool of one bullet is too small for the rate of fire, which forces it to grow during the
    // test.
    BulletsPool* pool = MakePool(1);
    ASSERT_EQ(BulletsPool::current(), pool);
    ASSERT_EQ(Bullets(*pool).size(), 1u);
    auto pistol = Shipped<RangeWeapon>("weapons/range/Pistol");
    Equip({AsWeapon(pistol)});
    auto* bar = pm->Hud()->AmmoBar.Get();

    ActionLog log;
    // Collects the distinct bullet objects that were fired. Compared with the shot count, it shows
    // whether objects were reused.
    std::set<const uv::Object*> used;
    // The bullets active after the previous frame. One that is active now but missing here has
    // just been fired, so a reused bullet has to be seen resting for a frame to count as a new
    // shot.
    std::set<const uv::Object*> flying;
    int32_t magazine = pistol->ActLocalAmmo;
    int shots = 0;
    uv::input::InjectKey(*world, Key::K, true);
    for (int i = 0; i < static_cast<int>(2.0f / kFrame); ++i) {
        Frames(1);
        log.Sample(*pc, world->time().time);
        std::set<const uv::Object*> now;
        for (uv::Object* b : Bullets(*pool)) {
            if (!b->ActiveSelf()) continue;
            now.insert(b);
            if (flying.count(b) != 0) continue;
            // A bullet that was just fired.
            ++shots;
            used.insert(b);
            const auto* bullet = b->GetComponent<BulletObject>();
            ASSERT_NE(bullet, nullptr);
            EXPECT_EQ(b->Tag(), "Player/Bullet");
            EXPECT_EQ(bullet->stats.get(), pistol->Bullet.get());
            EXPECT_EQ(bullet->GetBulletDamage(), pistol->Bullet->BulletDamage + pistol->WeaponDamage);
            EXPECT_NEAR(b->Rotation(), pc->lookdir, 1e-3f);
            EXPECT_LT(Vec2::Distance(bullet->startPos, State().ShootingPoint->Child(0)->Position()), 1e-3f);
        }
        flying = now;
        if (pistol->ActLocalAmmo != magazine) {
            // At most one round may leave the magazine per frame. The label and the bar are then
            // checked against the new count: 7 of 8 rounds gives a fill of 0.875.
            EXPECT_EQ(magazine - pistol->ActLocalAmmo, 1);
            magazine = pistol->ActLocalAmmo;
            EXPECT_EQ(pm->Hud()->GunAmmoText->text, std::to_string(magazine));
            EXPECT_NEAR(bar->fillAmount, static_cast<float>(magazine) / pistol->MaxLocalAmmo, 1e-5f);
        }
    }
    Hold(Key::K, false);
    // Two seconds at one shot per 0.3 s.
    ASSERT_GE(log.starts.size(), 6u);
    for (size_t i = 1; i < log.starts.size(); ++i) {
        EXPECT_GE(log.starts[i] - log.starts[i - 1], pistol->UseDelay - kEps) << i;
        EXPECT_LE(log.starts[i] - log.starts[i - 1], pistol->UseDelay + 2 * kFrame + kFixed + kEps) << i;
    }
    EXPECT_EQ(shots, static_cast<int>(log.starts.size()));
    // Holds only without a reload in the loop. At 0.3 s a shot, two seconds allow shots at 0, 0.3
    // and so on up to 1.8, seven in all, which a magazine of eight covers.
    EXPECT_EQ(pistol->MaxLocalAmmo - pistol->ActLocalAmmo, shots);
    // More bullets than the pool held were in flight at once, so it grew; spent bullets came back
    // and flew again; none was ever destroyed.
    const auto all = Bullets(*pool);
    EXPECT_GT(all.size(), 1u);
    // Fewer objects than shots means that some flew more than once; the next check, that the whole
    // pool was used, means it did not grow beyond need.
    EXPECT_LT(used.size(), static_cast<size_t>(shots));
    EXPECT_EQ(used.size(), all.size());
    // Long enough for the bullets still in flight to reach their range and go back. The child
    // count and the pool's own list must then agree, with nothing lost or added.
    Seconds(1);
    for (uv::Object* b : Bullets(*pool)) EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(Bullets(*pool).size(), all.size());
    EXPECT_EQ(pool->BulletPool.size(), all.size());
}

// Fires one bullet at each kind of target in turn. A stopping target must end the flight at its
// near face and leave an impact; with the others the bullet must cover MaxDist and leave none.
// Five cases cost five rounds, so no reload gets in the way.
TEST_F(CombatTest, APlayerBulletStopsOnWallsObstaclesAndEnemiesAndPassesThePlayersHitBox)
{
    BulletsPool* pool = MakePool(2);
    auto pistol = Shipped<RangeWeapon>("weapons/range/Pistol");
    Equip({AsWeapon(pistol)});
    const auto& stats = *pistol->Bullet;
    struct Case {
        const char* tag;
        int layer;
        bool stops;
    };
    const std::vector<Case> cases = {
        {"Tiles/Walls", 8, true},
        {"Obstacle", 0, true},
        {"Enemy/HitBox", 13, true},
        {"Player/HitBox", 20, false},
        {"Untagged", 0, false},
    };
    // The target is 1 wide, so its near face lies at 3 - 0.5 = 2.5.
    const float targetX = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        uv::Object* target = world->CreateObject("Target");
        target->SetTag(c.tag);
        target->SetLayer(c.layer);
        target->SetPosition({targetX, 0.1f});
        target->AddComponent<uv::BoxCollider>()->SetSize({1, 2});
        Frames(1);

        // One shot: a short press along the aim (to the right), long enough for a fixed step.
        Hold(Key::K, true);
        Frames(1);
        Hold(Key::K, false);
        uv::Object* bullet = nullptr;
        for (uv::Object* b : Bullets(*pool)) {
            if (b->ActiveSelf()) bullet = b;
        }
        ASSERT_NE(bullet, nullptr);
        auto* b = bullet->GetComponent<BulletObject>();
        const Vec2 start = b->startPos;
        float farthest = 0;
        // The limit of 60 frames turns a bullet that never comes back into a failed check instead
        // of an endless loop. The position is read before the frame runs, while the bullet is
        // known to be active.
        for (int i = 0; i < 60 && bullet->ActiveSelf(); ++i) {
            farthest = std::max(farthest, b->actPos.x);
            Frames(1);
        }
        EXPECT_FALSE(bullet->ActiveSelf()) << "back in the pool";
        // The distance flown in one frame. Positions are sampled once a frame, so a bullet can be
        // seen up to this much past the face, or short of its full range.
        const float step = stats.Velocity * kFrame;
        const auto impacts = world->FindAll<BulletImpact>();
        if (c.stops) {
            EXPECT_LT(farthest, targetX - 0.5f + step) << "stopped at the target's face";
            // The impact shows where the bullet stopped.
            ASSERT_EQ(impacts.size(), 1u);
            // Compared with actPos, which keeps the last flight position; the object itself has
            // already been moved to the origin.
            ExpectVec(impacts[0]->GetObject().Position(), b->actPos, "impact");
        } else {
            EXPECT_TRUE(impacts.empty());
            EXPECT_NEAR(farthest - start.x, stats.MaxDist, step + 1e-3f) << "flew its whole range";
        }
        EXPECT_EQ(bullet->Position(), Vec2{}) << "stored at the origin";
        // The target has to go before the next case, or it would stop that bullet too. The wait
        // that follows outlasts the impact, so the next case finds just its own, and also the
        // pause after the shot.
        world->Destroy(target);
        Seconds(0.4f);
        EXPECT_TRUE(world->FindAll<BulletImpact>().empty()) << "the impact removed itself";
    }
}

TEST_F(CombatTest, ReloadingRefillsTheMagazineFromTheReserve)
{
    MakePool(4);
    auto pistol = Shipped<RangeWeapon>("weapons/range/Pistol");
    Equip({AsWeapon(pistol)});
    // The cases below are worked out for a magazine of eight: a reserve of 5 moves over whole and
    // leaves 0, while 20 gives 8 and leaves 12.
    ASSERT_EQ(pistol->MaxLocalAmmo, 8);
    uv::Image* ring = pc->ReloadCircle.Get();
    ASSERT_NE(ring, nullptr);
    struct Case {
        int32_t reserve;
        int32_t magazineAfter;
        int32_t reserveAfter;
    };
    for (const Case& c : {Case{5, 5, 0}, Case{20, 8, 12}}) {
        const std::string what = "reserve " + std::to_string(c.reserve);
        // With the magazine empty, pressing Attack starts a reload instead of a shot.
        pistol->ActLocalAmmo = 0;
        pm->ChangeAmmo(c.reserve);
        ASSERT_EQ(pm->ActGlobalAmmo(), c.reserve) << what;

        Hold(Key::K, true);
        // At half the reload time the ring should be about half full. The tolerance of 0.05 takes
        // in the frame already spent by the key press.
        Seconds(pistol->ReloadTime / 2);
        EXPECT_TRUE(State().isReloading()) << what;
        EXPECT_TRUE(ring->GetObject().ActiveSelf()) << what;
        EXPECT_NEAR(ring->fillAmount, 0.5f, 0.05f) << what;
        EXPECT_EQ(State().GunAnimation->CurrentStateName(), "Reload") << what;
        EXPECT_EQ(pistol->ActLocalAmmo, 0) << what;
        // The second half plus a little more, so the check does not fall on the very frame in
        // which the reload ends.
        Seconds(pistol->ReloadTime / 2 + 0.05f);
        Hold(Key::K, false);
        EXPECT_FALSE(State().isReloading()) << what;
        EXPECT_FALSE(ring->GetObject().ActiveSelf()) << what;
        // Released right after the refill: at most the first shot of the new magazine went out.
        const int32_t fired = c.magazineAfter - pistol->ActLocalAmmo;
        EXPECT_TRUE(fired == 0 || fired == 1) << what << ": " << pistol->ActLocalAmmo;
        EXPECT_EQ(pm->ActGlobalAmmo(), c.reserveAfter) << what;
        Seconds(0.5f);
    }

    // With nothing in reserve, holding Attack repeats the reload and the magazine stays empty.
    pistol->ActLocalAmmo = 0;
    // ChangeAmmo sets the reserve and does not add to it: the last case left 12, and the empty
    // magazine below depends on this being 0.
    pm->ChangeAmmo(0);
    Hold(Key::K, true);
    int reloads = 0;
    bool was = false;
    for (int i = 0; i < static_cast<int>(3 * pistol->ReloadTime / kFrame); ++i) {
        Frames(1);
        // Counts changes from not reloading to reloading, so one long reload is counted once. Over
        // three reload times at least two must begin; the margin covers the time between them.
        if (State().isReloading() && !was) ++reloads;
        was = State().isReloading();
        ASSERT_EQ(pistol->ActLocalAmmo, 0);
    }
    Hold(Key::K, false);
    EXPECT_GE(reloads, 2);
    EXPECT_EQ(pm->ActGlobalAmmo(), 0);
}

TEST_F(CombatTest, ReleasingAttackWalksAgainAndAHitResumesTheAttackWhileAttackIsHeld)
{
    MakePool(8);
    auto pistol = Shipped<RangeWeapon>("weapons/range/Pistol");
    Equip({AsWeapon(pistol)});
    Hold(Key::K, true);
    Frames(2);
    ASSERT_EQ(pc->ActState(), pc->_playerAttacking.get());
    Hold(Key::K, false);
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get());
    EXPECT_FALSE(State().isAttacking);
    // Outlasts the pistol's pause, so the next press starts a fresh attack and not the tail of the
    // first one.
    Seconds(0.5f);

    Hold(Key::K, true);
    Seconds(0.1f);
    ASSERT_EQ(pc->ActState(), pc->_playerAttacking.get());
    pm->ApplyDamage(1);
    // Checked without running a frame: the hit switches the state inside ApplyDamage itself.
    EXPECT_EQ(pc->ActState(), pc->_playerDamage.get());
    // The damage state must be over after half the InvencibilityTime; the 0.05 s keeps the check
    // clear of the exact end. Attack is not pressed anew, so the return has to come from the
    // button still being held.
    Seconds(pm->InvencibilityTime / 2 + 0.05f);
    EXPECT_EQ(pc->ActState(), pc->_playerAttacking.get()) << "the held button is reported again";
    const int32_t magazine = pistol->ActLocalAmmo;
    Seconds(pistol->UseDelay * 2);
    EXPECT_LT(pistol->ActLocalAmmo, magazine) << "and the gun fires again";
}

// The release and second press fall a few frames after the first shot, while its 0.3 s pause still
// runs. The press must not be lost: with Attack held from then on, firing has to continue once the
// pause is over.
TEST_F(CombatTest, PressingAttackAgainDuringTheTailOfAShotFiresOnWhileHeld)
{
    MakePool(8);
    auto pistol = Shipped<RangeWeapon>("weapons/range/Pistol");
    Equip({AsWeapon(pistol)});
    Hold(Key::K, true);
    Frames(2);
    Hold(Key::K, false);
    Hold(Key::K, true);  // well within the pause after the first shot
    ASSERT_EQ(pc->ActState(), pc->_playerAttacking.get());
    Seconds(pistol->UseDelay * 3);
    // The first shot plus at least two more within three pauses; a press that was dropped would
    // leave the count at one.
    EXPECT_LE(pistol->ActLocalAmmo, pistol->MaxLocalAmmo - 3);
}

TEST_F(CombatTest, SwappingDuringASwingCancelsItFreesTheNextAttackAndTakesTheNewWeaponsSpeed)
{
    auto sword = Shipped<MeleeWeapon>("weapons/melee/RustySword");
    auto pistol = Shipped<RangeWeapon>("weapons/range/Pistol");

    // One weapon only: the swap does nothing.
    Equip({AsWeapon(sword)});
    ASSERT_EQ(State().ActWeapon(), sword.get());
    // Pressed and released, so that the later press of the same key is a new one.
    Hold(Key::O, true);
    Hold(Key::O, false);
    EXPECT_EQ(State().ActWeapon(), sword.get());

    // Added without UpdateActWeapon, so the sword stays in hand while the pistol waits in the
    // second slot for the swap.
    InventoryManager::current()->AddWeapon(AsWeapon(pistol));
    // A swing, released into walking during its hit phase: the swing goes on.
    Hold(Key::K, true);
    // Stops 0.03 s into the hit phase, when Blur is on and the stamina is spent; a swap during the
    // wind-up would test less.
    Seconds(sword->PreAttackTime + 0.03f);
    Hold(Key::K, false);
    ASSERT_EQ(pc->ActState(), pc->_playerMovementState.get());
    // These two checks secure the starting point: the player walks, yet the swing's routine still
    // runs and blocks attacking. Without them the cancel below could pass with nothing to cancel.
    ASSERT_TRUE(static_cast<bool>(pc->ActAction));
    ASSERT_FALSE(pc->canAttack);

    Hold(Key::O, true);
    EXPECT_EQ(State().ActWeapon(), pistol.get());
    EXPECT_FALSE(static_cast<bool>(pc->ActAction));
    // The cancelled swing never reaches its own end, so the swap has to lift the block and clear
    // Blur and the speed factor itself.
    EXPECT_TRUE(pc->canAttack);
    EXPECT_FALSE(pc->Blur);
    EXPECT_FLOAT_EQ(pm->ActMovementSpeed, pm->BaseMovementSpeed * pistol->HoldingDebuffSpeed);
    Hold(Key::O, false);

    Hold(Key::O, true);
    EXPECT_EQ(State().ActWeapon(), sword.get()) << "and back to slot 0";
}

TEST_F(CombatTest, TheWeaponComesFromSlotZeroElseSlotOneGoesWhenBothAreEmptyAndANewPlayerTakesIt)
{
    auto sword = Shipped<MeleeWeapon>("weapons/melee/RustySword");
    auto& slots = InventoryManager::current()->WeaponInventory;
    // Written straight into slot 1, leaving slot 0 empty; Equip would have filled slot 0 first.
    slots[1] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{sword.asset}, 1);
    pc->UpdateActWeapon();
    EXPECT_EQ(State().ActWeapon(), sword.get());
    EXPECT_TRUE(State().MeleePivot->ActiveSelf());

    // An empty slot holds a default InventoryItem, not a null pointer.
    slots[1] = std::make_shared<InventoryItem>();
    pc->UpdateActWeapon();
    EXPECT_EQ(State().ActWeapon(), nullptr);
    EXPECT_FALSE(State().MeleePivot->ActiveSelf());
    EXPECT_EQ(pc->ActWeaponType, AttackType::none);

    // A player made while the inventory holds a gun and a pickaxe (the next floor) takes both.
    auto pistol = Shipped<RangeWeapon>("weapons/range/Pistol");
    auto pick = Shipped<Pickaxe>("pickaxes/StonePickaxe");
    slots[0] = std::make_shared<InventoryItem>(uv::AssetRef<Item>{pistol.asset}, 0);
    InventoryManager::current()->AddPickaxe(pick);
    // From here on the fixture's player, pc and pm refer to a destroyed object, so the checks use
    // the new player's components. The frame completes the removal before the new player is made;
    // the inventory is not part of the player and keeps its items.
    world->Destroy(player);
    Frames(1);
    uv::Object* next = Spawn("templates/player/Player");
    auto* nextPc = next->GetComponent<PlayerController>();
    Frames(1);
    EXPECT_EQ(nextPc->_playerAttacking->ActWeapon(), pistol.get());
    EXPECT_EQ(nextPc->_playerMining->ActPickaxe(), pick.get());
    // The manager on the new object wakes after the controller equipped: the pickaxe in hand
    // still slows the player, and the gun's magazine shows.
    const auto* nextPm = next->GetComponent<PlayerManager>();
    // The pickaxe's factor alone applies; the gun's is not multiplied in, though both tools are
    // equipped.
    EXPECT_FLOAT_EQ(nextPm->ActMovementSpeed, nextPm->BaseMovementSpeed * pick->HoldingDebuffSpeed);
    EXPECT_EQ(nextPm->Hud()->GunAmmoText->text, std::to_string(pistol->ActLocalAmmo));
    EXPECT_TRUE(nextPm->Hud()->AmmoBarObject->ActiveSelf());
    // One mark per round of a full magazine, eight for this pistol. The exact count also shows
    // that equipping and the later wake did not build the marks twice.
    EXPECT_EQ(nextPm->Hud()->AmmoMarkParent->ChildCount(), static_cast<size_t>(pistol->MaxLocalAmmo));
}
