// The player's context states: opening and closing the inventory, the pause and the store and
// where each returns to, a hit while the inventory is open, walking in the base, the lift's biome
// selection and the ultimate ability's short state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "flow/PauseManager.h"
#include "flow/UIManager.h"
#include "items/InventoryManager.h"
#include "items/Pickaxe.h"
#include "items/Weapon.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "player/PlayerHud.h"

using uv::Vec2;
using uv::input::GamepadButton;
using uv::input::GamepadStick;
using uv::input::Key;

namespace {

class ContextStatesTest : public PlayerTest {
protected:
    ContextStatesTest()
    {
        uv::input::InjectGamepadAdded(*world, 0);
        pm->DelayStaminaRegeneration = 1000;  // stamina stays where a case puts it
        Frames(1);
    }

    void Press(Key key)
    {
        uv::input::InjectKey(*world, key, true);
        Frames(2);
        uv::input::InjectKey(*world, key, false);
        Frames(1);
    }
    void Press(GamepadButton button)
    {
        uv::input::InjectGamepadButton(*world, button, true);
        Frames(2);
        uv::input::InjectGamepadButton(*world, button, false);
        Frames(1);
    }

    const std::string& Layout() const { return UIManager::current()->CanvasName; }
    /// Whether `layout` was asked for since `capture` began: shown, or, for a canvas the content
    /// does not have (yet), named in the UI manager's complaint.
    bool Requested(const std::string& layout, const uv::log::Capture& capture) const
    {
        return Layout() == layout || capture.Contains("'" + layout + "'");
    }
    bool HudShown() const { return pm->Hud()->HUDCanvas->ActiveSelf(); }
    float TimeScale() const { return world->time().timeScale; }
    IPlayerState* InBase() const { return pc->_InBaseState.get(); }
    IPlayerState* Movement() const { return pc->_playerMovementState.get(); }
};

}  // namespace

TEST_F(ContextStatesTest, InventoryPauseAndStoreEachReturnWhereTheyShould)
{
    // How a context opens and closes: a key, or the store screen's own call.
    enum class Via { MenuKey, PauseKey, Store };
    struct Row {
        const char* what;
        bool inBase;
        Via open;
        Via close;
        IPlayerState* heldState;
        const char* heldLayout;  // none: the layout is left to the store screen
        float heldTimeScale;
        bool backToBase;  // else back to movement
    };
    const std::vector<Row> rows = {
        {"inventory from movement", false, Via::MenuKey, Via::MenuKey, pc->_inventoryState.get(), "InventoryScreen", 1,
         false},
        {"inventory from the base, closed by Pause", true, Via::MenuKey, Via::PauseKey, pc->_inventoryState.get(),
         "InventoryScreen", 1, true},
        {"pause from movement", false, Via::PauseKey, Via::PauseKey, pc->_PauseState.get(), "PauseMenu", 0, false},
        {"pause from the base, closed by Menu", true, Via::PauseKey, Via::MenuKey, pc->_PauseState.get(), "PauseMenu",
         0, false},
        {"store from movement", false, Via::Store, Via::Store, pc->_StoreState.get(), nullptr, 1, false},
        {"store from the base", true, Via::Store, Via::Store, pc->_StoreState.get(), nullptr, 1, false},
    };
    auto trigger = [this](Via via, bool open) {
        switch (via) {
            case Via::MenuKey: Press(Key::P); break;
            case Via::PauseKey: Press(Key::Escape); break;
            case Via::Store:
                pm->OpenStore(open);
                Frames(1);
                break;
        }
    };
    for (const Row& r : rows) {
        // In the base the joystick-only layout comes back; in a mine the on-screen joystick.
        pm->inBiome = !r.inBase;
        IPlayerState* start = r.inBase ? InBase() : Movement();
        pc->ActState(start);
        Frames(1);
        UIManager::current()->Load("CleanUI");

        {
            uv::log::Capture capture;
            trigger(r.open, true);
            if (r.heldLayout != nullptr) {
                EXPECT_TRUE(Requested(r.heldLayout, capture)) << r.what;
            }
        }
        EXPECT_EQ(pc->ActState(), r.heldState) << r.what;
        EXPECT_EQ(pm->PrevState, start) << r.what;
        EXPECT_FALSE(HudShown()) << r.what;
        EXPECT_EQ(TimeScale(), r.heldTimeScale) << r.what;

        trigger(r.close, false);
        EXPECT_EQ(pc->ActState(), r.backToBase ? InBase() : Movement()) << r.what;
        EXPECT_EQ(Layout(), r.inBase ? "OnlyJoystick" : "OnScreenJoystick") << r.what;
        EXPECT_TRUE(HudShown()) << r.what;
        EXPECT_EQ(TimeScale(), 1) << r.what;
        EXPECT_FALSE(pm->isInventory) << r.what;
        EXPECT_FALSE(pm->isPause) << r.what;
    }
}

TEST_F(ContextStatesTest, MenuAndPauseDoNothingInTheStore)
{
    pc->EnterMovementState();
    pm->OpenStore(true);
    ASSERT_EQ(pc->ActState(), pc->_StoreState.get());
    for (Key k : {Key::P, Key::Escape}) Press(k);
    for (GamepadButton b : {GamepadButton::Start, GamepadButton::Select}) Press(b);
    EXPECT_EQ(pc->ActState(), pc->_StoreState.get());
    EXPECT_FALSE(pm->isInventory);
    EXPECT_FALSE(pm->isPause);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(HudShown());
}

TEST_F(ContextStatesTest, AHitWhileTheInventoryIsOpenRemembersTheInventoryAndEntersDamage)
{
    pc->EnterMovementState();
    uv::log::Capture capture;
    Press(Key::P);
    ASSERT_EQ(pc->ActState(), pc->_inventoryState.get());
    ASSERT_TRUE(Requested("InventoryScreen", capture));
    const std::string layout = Layout();
    // Game time runs on behind the inventory screen, so a hit lands.
    Seconds(0.2f);
    EXPECT_EQ(TimeScale(), 1);
    pm->ApplyDamage(1);
    EXPECT_EQ(pc->ActState(), pc->_playerDamage.get());
    EXPECT_EQ(pm->PrevState, pc->_inventoryState.get());
    // No other layout replaces the inventory screen's.
    EXPECT_EQ(Layout(), layout);
    EXPECT_TRUE(pm->isInventory);
}

TEST_F(ContextStatesTest, ClosingTheBagAfterAHitAndAPauseReturnsToWalkingNotToNoState)
{
    // The hit's end puts the player back to walking behind the open bag, and the pause after it
    // forgets the state the bag was to return to: the bag's key then still leaves a state to play in.
    pc->EnterMovementState();
    Press(Key::P);
    ASSERT_EQ(pc->ActState(), pc->_inventoryState.get());
    pm->ApplyDamage(1);
    Seconds(pm->InvencibilityTime + 0.1f);
    ASSERT_EQ(pc->ActState(), Movement());
    pm->OpenPause();
    pm->OpenPause();
    ASSERT_EQ(pm->PrevState, nullptr);
    ASSERT_TRUE(pm->isInventory);
    Press(Key::P);
    EXPECT_EQ(pc->ActState(), Movement());
    EXPECT_FALSE(pm->isInventory);
}

TEST_F(ContextStatesTest, ClosingTheBagAfterAHitKeepsTheWalkingStateTheMiningMadeSince)
{
    // Mining ends in a walking state of the mining's own; the bag opened then remembers it. A hit
    // puts the player back to walking behind the bag, more mining replaces that walking state
    // with a new one, and the bag's key must not return to the one that is gone.
    InventoryManager::current()->AddPickaxe({uv::resources::Load<Pickaxe>("data/items/pickaxes/StonePickaxe")});
    pc->UpdatePickaxe();
    pc->EnterMovementState();
    const auto mine = [&] {
        uv::input::InjectKey(*world, Key::J, true);
        Seconds(0.3f);
        uv::input::InjectKey(*world, Key::J, false);
        Frames(2);
    };
    mine();
    ASSERT_EQ(pc->CurrentStateName(), "releasedMovement");
    Press(Key::P);
    ASSERT_EQ(pc->ActState(), pc->_inventoryState.get());
    pm->ApplyDamage(1);
    Seconds(pm->InvencibilityTime + 0.1f);
    ASSERT_EQ(pc->ActState(), Movement());
    mine();
    ASSERT_EQ(pc->CurrentStateName(), "releasedMovement");
    IPlayerState* walking = pc->ActState();
    Press(Key::P);
    EXPECT_EQ(pc->ActState(), walking);
    EXPECT_FALSE(pm->isInventory);
}

TEST_F(ContextStatesTest, InBaseTakesOnlyItsInputsAndGivesThemBackOnExit)
{
    // A weapon, a pickaxe and stamina to spare: in a mine K, J and L would all change the state.
    InventoryManager::current()->AddWeapon({uv::resources::Load<Weapon>("data/items/weapons/melee/RustySword")});
    pc->UpdateActWeapon();
    InventoryManager::current()->AddPickaxe({uv::resources::Load<Pickaxe>("data/items/pickaxes/StonePickaxe")});
    pc->UpdatePickaxe();
    pc->DashStamina = 10;
    pm->ActPlayerStamina(pm->MaxPlayerStamina);
    ASSERT_NE(pc->_playerAttacking->ActWeapon(), nullptr);
    ASSERT_NE(pc->_playerMining->ActPickaxe(), nullptr);

    // Entered from the cinematic state, which listens to nothing.
    pc->EnterCinematicMode();
    auto p = Map().Player();
    struct Listened {
        const char* what;
        InputHandlers::ActionEvent& event;
        size_t added;
    };
    const std::vector<Listened> events = {
        {"Movement started", p.Movement().started, 1}, {"Movement performed", p.Movement().performed, 1},
        {"Movement canceled", p.Movement().canceled, 1}, {"SwapWeapons", p.SwapWeapons().started, 1},
        {"Menu", p.Menu().started, 1}, {"Use", p.Use().started, 1}, {"Pause", p.Pause().started, 1},
        {"Attack started", p.Attack().started, 0}, {"Attack performed", p.Attack().performed, 0},
        {"Mine", p.Mine().started, 0}, {"Dash", p.Dash().started, 0}, {"Ulti", p.Ulti().started, 0},
    };
    std::vector<size_t> before;
    for (const Listened& e : events) before.push_back(e.event.Count());

    pc->ActState(InBase());
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].event.Count(), before[i] + events[i].added) << events[i].what;

    const int stamina = pm->ActPlayerStamina();
    for (Key k : {Key::K, Key::J, Key::L, Key::U}) {
        uv::input::InjectKey(*world, k, true);
        Seconds(0.2f);  // longer than the attack's hold
        uv::input::InjectKey(*world, k, false);
        Frames(2);
        EXPECT_EQ(pc->ActState(), InBase()) << static_cast<int>(k);
    }
    EXPECT_EQ(pm->ActPlayerStamina(), stamina);

    // Leaving takes every handler off again.
    pc->EnterCinematicMode();
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].event.Count(), before[i]) << events[i].what;
}

TEST_F(ContextStatesTest, TheStickWalksThePlayerInTheBaseWithTheBasesOwnVariationCycle)
{
    auto* anim = player->GetComponent<uv::Animator>();
    auto* base = pc->_InBaseState.get();
    auto* mine = pc->_playerMovementState.get();
    pc->ActState(base);
    Frames(1);

    struct Case {
        Vec2 stick;
        float scaleX;
        bool fullSpeed;
    };
    const float perStep = pm->ActMovementSpeed / 100.0f;
    for (const Case& c : {Case{{1, 0}, 1, true}, Case{{-0.35f, 0}, -1, false}, Case{{0, 1}, -1, true}}) {
        uv::input::InjectStick(*world, GamepadStick::Left, c.stick);
        Frames(2);
        // The action's value comes after the stick's dead zone; the base maps it like a mine does.
        const Vec2 direction = WalkCycle::MapMovement(Map().Player().Movement().ReadValue<Vec2>());
        ExpectVec(pc->MovementDirection, direction, "direction");
        EXPECT_EQ(direction.Length() > 0.999f, c.fullSpeed) << c.stick.x << ", " << c.stick.y;
        const Vec2 before = player->Position();
        Seconds(0.5f);
        const float steps = 0.5f / world->time().fixedDeltaTime;
        ExpectVec(player->Position() - before, direction * (perStep * steps), "moved", perStep * 1.5f);
        EXPECT_EQ(player->LocalScale().x, c.scaleX) << c.stick.x << ", " << c.stick.y;
        EXPECT_EQ(anim->CurrentStateName(), "Character_Caminata_0");
    }
    // Only the base's own flags moved.
    EXPECT_FALSE(base->canWalkChange);
    EXPECT_TRUE(mine->canWalkChange);

    // Standing: the next frame starts an idle variation, held for the base's own idle time.
    base->idleMinTimeChange = base->idleMaxTimeChange = 0.3f;
    uv::input::InjectStick(*world, GamepadStick::Left, {});
    Frames(2);
    ExpectVec(pc->MovementDirection, {}, "released");
    EXPECT_EQ(anim->CurrentStateName(), "Character_Idle_0");
    EXPECT_TRUE(base->canWalkChange);
    EXPECT_FALSE(base->canIdleChange);
    EXPECT_TRUE(mine->canIdleChange);
    const uint64_t firstIdle = base->idle.id;
    Seconds(0.2f);
    EXPECT_EQ(base->idle.id, firstIdle);
    Seconds(0.2f);  // past 0.3 s: the next idle variation has started
    EXPECT_NE(base->idle.id, firstIdle);
    EXPECT_TRUE(static_cast<bool>(base->idle));

    // Leaving keeps the flags as they are.
    pc->EnterCinematicMode();
    EXPECT_FALSE(base->canIdleChange);
}

TEST_F(ContextStatesTest, BiomeSelectionTurnsGameplayOffAndCancelReturnsToTheBase)
{
    pm->inBiome = false;
    pc->ActState(InBase());
    Frames(1);
    UIManager::current()->Load("CleanUI");
    const size_t cancelListeners = Map().UI().Cancel().started.Count();

    pc->ActState(pc->_BiomeSelectionState.get());
    EXPECT_FALSE(Map().Player().enabled());
    EXPECT_TRUE(Map().UI().enabled());
    const Vec2 start = player->Position();
    uv::input::InjectKey(*world, Key::D, true);
    Seconds(0.2f);
    uv::input::InjectKey(*world, Key::D, false);
    for (Key k : {Key::P, Key::K, Key::J, Key::L, Key::I}) Press(k);
    EXPECT_EQ(pc->ActState(), pc->_BiomeSelectionState.get());
    ExpectVec(player->Position(), start, "no walking during the selection");
    EXPECT_FALSE(pm->isInventory);

    uv::log::Capture capture;
    Press(GamepadButton::East);  // UI Cancel
    EXPECT_TRUE(capture.Contains("close biome selection"));
    EXPECT_EQ(pc->ActState(), InBase());
    EXPECT_EQ(Layout(), "OnlyJoystick");
    EXPECT_TRUE(Map().Player().enabled());
    EXPECT_FALSE(Map().UI().enabled());
    EXPECT_EQ(Map().UI().Cancel().started.Count(), cancelListeners);

    // Back in the base the stick walks again.
    uv::input::InjectKey(*world, Key::D, true);
    Seconds(0.2f);
    EXPECT_GT(player->Position().x, start.x + 0.1f);
}

TEST_F(ContextStatesTest, UltiReturnsToMovementAfterOneSecondOfGameTime)
{
    auto* anim = player->GetComponent<uv::Animator>();
    pc->EnterMovementState();
    pc->ActState(pc->_UltiState.get());
    EXPECT_EQ(anim->CurrentStateName(), "Character_HabilidadEspecial_0");
    Seconds(0.5f);
    // Stopped time holds the wait back.
    world->time().timeScale = 0;
    Seconds(2);
    world->time().timeScale = 1;
    Seconds(0.4f);
    EXPECT_EQ(pc->ActState(), pc->_UltiState.get());
    Seconds(0.2f);
    EXPECT_EQ(pc->ActState(), Movement());
}

TEST_F(ContextStatesTest, APlayerKilledDuringTheUltiStaysDead)
{
    pc->EnterMovementState();
    pc->ActState(pc->_UltiState.get());
    Seconds(0.3f);
    pm->ApplyDamage(pm->ActPlayerHealth());
    ASSERT_EQ(pc->ActState(), pc->_playerDeath.get());
    Seconds(1);
    EXPECT_EQ(pc->ActState(), pc->_playerDeath.get());
}

namespace {

TEST_F(ContextStatesTest, EscapeOverTheSettingsClosesThemAndKeepsTheGamePaused)
{
    pc->EnterMovementState();
    Frames(1);
    Press(Key::Escape);
    ASSERT_TRUE(pm->isPause);
    UIManager* ui = UIManager::current();
    ui->LoadAditive(PauseManager::SETTINGS_SCREEN);  // what the pause menu's Settings button does
    Frames(1);
    ASSERT_TRUE(ui->ActAditiveCanvas);

    Press(Key::Escape);
    EXPECT_FALSE(ui->ActAditiveCanvas) << "Escape closed the settings";
    EXPECT_TRUE(pm->isPause) << "and the game stays paused under the pause menu";
    EXPECT_EQ(pc->ActState(), pc->_PauseState.get());
    EXPECT_EQ(TimeScale(), 0);

    Press(Key::Escape);
    EXPECT_FALSE(pm->isPause) << "the next Escape resumes";
    EXPECT_EQ(TimeScale(), 1);
}

}  // namespace
