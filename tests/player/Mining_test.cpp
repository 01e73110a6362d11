// The mining state: the swing rhythm while Mine is held, the stamina rule, the hit window of the
// shipped pickaxes, the speed of a held and a swinging pickaxe, equipping, and the release.
#include "player/Minning.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "PlayerTestSupport.h"
#include "items/InventoryManager.h"
#include "items/Pickaxe.h"
#include "platform/animation/animation.h"
#include "platform/content/resources.h"
#include "player/PlayerAtckArea.h"
#include "player/PlayerMovement.h"

using uv::Vec2;
using uv::input::Key;

namespace {

constexpr double kEps = 1e-4;

uv::AssetRef<Pickaxe> ShippedPickaxe(const std::string& name)
{
    return {uv::resources::Load<Pickaxe>("data/items/pickaxes/" + name)};
}

class MiningTest : public PlayerTest {
protected:
    MiningTest()
    {
        pm->DelayStaminaRegeneration = 1000;  // no regeneration unless a case asks for it
        pc->EnterMovementState();
        Frames(1);
    }

    void Equip(const uv::AssetRef<Pickaxe>& p)
    {
        InventoryManager::current()->AddPickaxe(p);
        pc->UpdatePickaxe();
    }

    /// Runs frame by frame, sampling swing starts.
    void Run(float seconds, ActionLog& log)
    {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            log.Sample(*pc, world->time().time);
        }
    }

    void Hold(Key key, bool down)
    {
        uv::input::InjectKey(*world, key, down);
        Frames(1);
    }

    PlayerAtckArea& MiningArea() { return *pc->_playerMining->PickaxeArea.Get(); }
};

}  // namespace

TEST_F(MiningTest, HoldingMineSwingsOncePerPhaseSumWhileStaminaLastsAndSpendsItAtTheHit)
{
    // The phases of the example swing: 0.2 + 0.1 + 0.3 = 0.6 s, 10 stamina a swing.
    auto pick = ShippedPickaxe("StonePickaxe");
    pick->PrePickaxeTime = 0.2f;
    pick->PickaxeTime = 0.1f;
    pick->UseDelay = 0.3f;
    pick->StaminaUsage = 10;
    Equip(pick);
    pm->ActPlayerStamina(45);  // four swings: 45, 35, 25, 15; the fifth is refused at 5

    ActionLog log;
    std::vector<double> drops;
    int32_t stamina = pm->ActPlayerStamina();
    uv::input::InjectKey(*world, Key::J, true);
    for (int i = 0; i < static_cast<int>(3.5f / kFrame); ++i) {
        Frames(1);
        log.Sample(*pc, world->time().time);
        if (pm->ActPlayerStamina() != stamina) {
            EXPECT_EQ(stamina - pm->ActPlayerStamina(), 10);
            stamina = pm->ActPlayerStamina();
            drops.push_back(world->time().time);
        }
    }
    ASSERT_EQ(pc->ActState(), pc->_playerMining.get());
    ASSERT_EQ(log.starts.size(), 4u);
    ASSERT_EQ(drops.size(), 4u);
    for (size_t i = 0; i < log.starts.size(); ++i) {
        // Each phase ends on the first frame at or after its time: up to a frame late each.
        EXPECT_GE(drops[i] - log.starts[i], 0.2 - kEps) << i;
        EXPECT_LE(drops[i] - log.starts[i], 0.2 + kFrame + kEps) << i;
        if (i == 0) continue;
        EXPECT_GE(log.starts[i] - log.starts[i - 1], 0.6 - kEps) << i;
        EXPECT_LE(log.starts[i] - log.starts[i - 1], 0.6 + 4 * kFrame + kEps) << i;
    }
    // Out of stamina: still mining, standing idle, trying again every frame.
    EXPECT_EQ(pm->ActPlayerStamina(), 5);
    EXPECT_EQ(player->GetComponent<uv::Animator>()->CurrentStateName(), "Character_Idle_0");
    EXPECT_TRUE(pc->canAttack);
    EXPECT_FALSE(static_cast<bool>(pc->ActAction));

    // Stamina back above the cost: the held button swings again.
    pm->ActPlayerStamina(30);
    Run(0.1f, log);
    EXPECT_EQ(log.starts.size(), 5u);
}

TEST_F(MiningTest, ASwingNeedsMoreStaminaThanItCosts)
{
    auto pick = ShippedPickaxe("StonePickaxe");
    Equip(pick);
    struct Case {
        int32_t stamina;
        bool moving;
        bool swings;
        const char* refusedClip;
    };
    const int32_t cost = pick->StaminaUsage;
    const std::vector<Case> cases = {
        {cost, false, false, "Character_Idle_0"},
        {cost, true, false, "Character_Caminata_0"},
        {cost - 1, false, false, "Character_Idle_0"},
        {cost + 1, false, true, nullptr},
    };
    auto* anim = player->GetComponent<uv::Animator>();
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.stamina) + (c.moving ? " moving" : " still");
        pm->ActPlayerStamina(c.stamina);
        if (c.moving) uv::input::InjectKey(*world, Key::D, true);
        Hold(Key::J, true);
        Seconds(pick->PrePickaxeTime + 0.05f);
        EXPECT_EQ(pc->ActState(), pc->_playerMining.get()) << what;
        if (c.swings) {
            EXPECT_EQ(pm->ActPlayerStamina(), c.stamina - cost) << what;
            EXPECT_EQ(anim->CurrentStateName(), "Character_Minando_0") << what;
        } else {
            EXPECT_EQ(pm->ActPlayerStamina(), c.stamina) << what;
            EXPECT_EQ(anim->CurrentStateName(), c.refusedClip) << what;
            EXPECT_TRUE(pc->canAttack) << what;
            EXPECT_FALSE(pc->Blur) << what;
        }
        Hold(Key::J, false);
        if (c.moving) uv::input::InjectKey(*world, Key::D, false);
        Seconds(0.6f);  // the end of a running swing
    }
}

TEST_F(MiningTest, HitWindowOfEveryShippedPickaxeOpensOnlyInsideItsHitPhase)
{
    // A rock-like receiver in front of the player, inside the pickaxe's area.
    uv::Object* rock = world->CreateObject("Rock");
    rock->SetLayer(10);
    rock->SetPosition({0.9f, -0.1f});
    auto* box = rock->AddComponent<uv::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({0.4f, 0.4f});
    auto* probe = rock->AddComponent<AreaProbe>();
    probe->tag = "Player/MinningArea";

    for (const char* name : {"StonePickaxe", "IronPickaxe", "SilliumPickaxe"}) {
        SCOPED_TRACE(name);
        auto pick = ShippedPickaxe(name);
        pc->ChangePlayerWeapon(uv::AssetRef<Weapon>{pick.asset});
        ASSERT_EQ(MiningArea().weapon.get(), pick.get());
        probe->weapons.clear();
        pm->ActPlayerStamina(100);

        ActionLog log;
        std::vector<int> openFrames;
        uv::input::InjectKey(*world, Key::J, true);
        const double hitStart = pick->PrePickaxeTime, hitEnd = pick->PrePickaxeTime + pick->PickaxeTime;
        // Held for 1.4 s; a swing running at the release still ends with its hit.
        for (int i = 0; i < static_cast<int>(2.0f / kFrame); ++i) {
            if (i == static_cast<int>(1.4f / kFrame)) uv::input::InjectKey(*world, Key::J, false);
            Frames(1);
            log.Sample(*pc, world->time().time);
            if (!MiningArea().ColliderEnabled()) continue;
            ASSERT_FALSE(log.starts.empty());
            const double into = world->time().time - log.starts.back();
            EXPECT_GE(into, hitStart - kEps) << "swing " << log.starts.size();
            EXPECT_LE(into, hitEnd + kEps) << "swing " << log.starts.size();
            openFrames.resize(log.starts.size());
            ++openFrames.back();
        }
        ASSERT_GE(log.starts.size(), 2u);
        EXPECT_EQ(openFrames.size(), log.starts.size()) << "every swing opens its window";
        for (int n : openFrames) EXPECT_GE(n, 1);
        EXPECT_FALSE(MiningArea().ColliderEnabled());
        // The rock hears one entry per swing, from the area holding the pickaxe in hand.
        EXPECT_EQ(probe->weapons.size(), log.starts.size());
        for (const Weapon* w : probe->weapons) EXPECT_EQ(w, pick.get());
    }
}

TEST_F(MiningTest, TheHeldPickaxeSlowsThePlayerAndTheSwingSlowsItMore)
{
    auto pick = ShippedPickaxe("StonePickaxe");
    Equip(pick);
    const float base = pm->BaseMovementSpeed;
    EXPECT_FLOAT_EQ(pm->ActMovementSpeed, base * pick->HoldingDebuffSpeed);

    // Straight up while swinging: the player faces left and moves at the swinging speed.
    uv::input::InjectKey(*world, Key::W, true);
    Hold(Key::J, true);
    EXPECT_FLOAT_EQ(pm->ActMovementSpeed, base * pick->UsingDebuffSpeed);
    const Vec2 before = player->Position();
    Seconds(0.2f);
    const float steps = 0.2f / world->time().fixedDeltaTime;
    EXPECT_NEAR(player->Position().y - before.y, steps * base * pick->UsingDebuffSpeed / 100, base / 100);
    EXPECT_EQ(player->LocalScale().x, -1);
    Hold(Key::J, false);
    uv::input::InjectKey(*world, Key::W, false);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(pm->ActMovementSpeed, base * pick->HoldingDebuffSpeed) << "after the swing";
}

TEST_F(MiningTest, ChangingThePickaxeLeavesOneVisualAndTakingItAwayHidesThePivot)
{
    auto stone = ShippedPickaxe("StonePickaxe");
    auto iron = ShippedPickaxe("IronPickaxe");
    uv::Object* pivot = pc->_playerMining->PickaxePivot.Get();
    ASSERT_NE(pivot, nullptr);
    auto liveChildren = [pivot] {
        std::vector<uv::Object*> out;
        for (size_t i = 0; i < pivot->ChildCount(); ++i) {
            if (pivot->Child(i) != nullptr && !pivot->Child(i)->IsDestroying()) out.push_back(pivot->Child(i));
        }
        return out;
    };
    pc->ChangePlayerWeapon(uv::AssetRef<Weapon>{stone.asset});
    pc->ChangePlayerWeapon(uv::AssetRef<Weapon>{iron.asset});
    Frames(1);
    const auto visuals = liveChildren();
    ASSERT_EQ(visuals.size(), 1u);
    EXPECT_EQ(visuals[0]->Name(), "IronPickaxe(Clone)");
    EXPECT_TRUE(pivot->ActiveInHierarchy());
    EXPECT_EQ(pc->_playerMining->ActPickaxe(), iron.get());
    EXPECT_EQ(pc->GetActTool(), iron.get());
    EXPECT_EQ(pc->ActToolType, AttackType::Pickaxe);

    pc->ChangePlayerWeapon(AttackType::Pickaxe);
    EXPECT_EQ(pc->_playerMining->ActPickaxe(), nullptr);
    EXPECT_EQ(pc->ActToolType, AttackType::none);
    EXPECT_FALSE(pivot->ActiveSelf());
    Hold(Key::J, true);
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get()) << "no pickaxe, no mining";
}

TEST_F(MiningTest, ReleasingMineWalksAtOnceWhileTheSwingRunsToItsEnd)
{
    auto pick = ShippedPickaxe("StonePickaxe");
    Equip(pick);
    Hold(Key::J, true);
    Seconds(pick->PrePickaxeTime + 0.02f);
    ASSERT_TRUE(pc->Blur) << "the blur shows during the hit phase";
    Hold(Key::J, false);

    // A walking state of its own, not the controller's; the blur and the window went with the release.
    auto* walking = dynamic_cast<PlayerMovement*>(pc->ActState());
    ASSERT_NE(walking, nullptr);
    EXPECT_NE(walking, pc->_playerMovementState.get());
    EXPECT_EQ(walking, pc->_playerMining->ReleasedMovement());
    EXPECT_FALSE(pc->_playerMining->isMinning);
    EXPECT_FALSE(pc->Blur);
    EXPECT_FALSE(MiningArea().ColliderEnabled());
    EXPECT_FALSE(pc->canAttack) << "the swing still runs";
    Seconds(pick->PickaxeTime + pick->UseDelay);
    EXPECT_TRUE(pc->canAttack);
    EXPECT_FALSE(static_cast<bool>(pc->ActAction));

    // Walking keys work in the fresh state; after its idle variation started, mining and releasing
    // again replaces it (its routines must not outlive it).
    Seconds(0.2f);
    Hold(Key::J, true);
    EXPECT_EQ(pc->ActState(), pc->_playerMining.get());
    Hold(Key::J, false);
    EXPECT_NE(pc->_playerMining->ReleasedMovement(), walking);
    uv::input::InjectKey(*world, Key::D, true);
    Seconds(3.5f);
    EXPECT_GT(player->Position().x, 0.5f);
}

TEST_F(MiningTest, PressingMineAgainDuringTheTailOfASwingMinesOnWhileHeld)
{
    auto pick = ShippedPickaxe("StonePickaxe");
    Equip(pick);
    Hold(Key::J, true);
    Seconds(pick->PrePickaxeTime + 0.05f);
    Hold(Key::J, false);
    Hold(Key::J, true);  // the first swing has not ended yet
    ASSERT_EQ(pc->ActState(), pc->_playerMining.get());
    const int32_t stamina = pm->ActPlayerStamina();
    Seconds(pick->PickaxeTime + pick->UseDelay + pick->PrePickaxeTime + 0.1f);
    EXPECT_EQ(pm->ActPlayerStamina(), stamina - pick->StaminaUsage) << "the held button swung again";
}
