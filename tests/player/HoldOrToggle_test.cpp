// Attack and Mine in both modes of their settings: acting while held, or switched on by a press and
// off by the next one; and a change of the setting while the action runs.
#include "player/HoldOrToggle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "items/InventoryManager.h"
#include "items/Pickaxe.h"
#include "items/RangeWeapon.h"
#include "platform/content/files.h"
#include "platform/content/resources.h"
#include "player/PlayerMovement.h"
#include "support/test_folder.h"

using uv::input::Key;

namespace {

struct Tool {
    const char* what;
    Setting setting;
    Key key;
};

class HoldOrToggleTest : public PlayerTest, public ::testing::WithParamInterface<Tool> {
protected:
    HoldOrToggleTest()
    {
        uv::files::SetPersistentDataPath(FreshTestFolder("holdtoggle"));
        pm->DelayStaminaRegeneration = 0;
        InventoryManager::current()->AddPickaxe({uv::resources::Load<Pickaxe>("data/items/pickaxes/StonePickaxe")});
        pc->UpdatePickaxe();
        InventoryManager::current()->AddWeapon(
            {uv::resources::Load<RangeWeapon>("data/items/weapons/range/Pistol")});
        pc->UpdateActWeapon();
        pc->EnterMovementState();
        Frames(1);
    }
    ~HoldOrToggleTest() override { uv::files::SetPersistentDataPath({}); }

    void Press(bool down)
    {
        uv::input::InjectKey(*world, GetParam().key, down);
        Frames(1);
    }
    bool Acting() const
    {
        const IPlayerState* s = pc->ActState();
        return GetParam().setting == Setting::AttackHold ? s == pc->_playerAttacking.get()
                                                         : s == pc->_playerMining.get();
    }
    /// The state's own flag that its swings or shots go on.
    bool Wanted() const
    {
        return GetParam().setting == Setting::AttackHold ? pc->_playerAttacking->isAttacking
                                                         : pc->_playerMining->isMinning;
    }
    bool Walking() const { return dynamic_cast<const PlayerMovement*>(pc->ActState()) != nullptr; }
};

}  // namespace

TEST_P(HoldOrToggleTest, HoldModeActsWhileTheButtonIsHeld)
{
    ASSERT_EQ(Settings::Get(GetParam().setting), 1) << "the default";
    Press(true);
    Seconds(0.3f);
    EXPECT_TRUE(Acting());
    Press(false);
    EXPECT_TRUE(Walking());
    Seconds(0.3f);
    EXPECT_TRUE(Walking());
}

TEST_P(HoldOrToggleTest, ToggleModeStartsWithAPressAndStopsWithTheNext)
{
    Settings::Set(GetParam().setting, 0);
    Press(true);
    Press(false);
    Seconds(0.5f);
    EXPECT_TRUE(Acting()) << "still on after the release";
    EXPECT_TRUE(Wanted()) << "and still swinging or firing";
    Press(true);
    EXPECT_TRUE(Walking()) << "the second press stops";
    Seconds(0.3f);  // past the hold time of Attack: its "performed" must not start it again
    EXPECT_TRUE(Walking());
    Press(false);
    Seconds(0.3f);
    EXPECT_TRUE(Walking()) << "the release does nothing";

    // And on again with the next press.
    Press(true);
    Press(false);
    Seconds(0.2f);
    EXPECT_TRUE(Acting());
}

TEST_P(HoldOrToggleTest, ChangingTheSettingWhileActingIsFollowed)
{
    // Toggled on, then switched to hold with the button up: that is a release.
    Settings::Set(GetParam().setting, 0);
    Press(true);
    Press(false);
    ASSERT_TRUE(Acting());
    Settings::Set(GetParam().setting, 1);
    Frames(1);
    EXPECT_TRUE(Walking());

    // Held in hold mode, then switched to toggle: the release no longer stops, the next press does.
    Press(true);
    ASSERT_TRUE(Acting());
    Settings::Set(GetParam().setting, 0);
    Press(false);
    Seconds(0.2f);
    EXPECT_TRUE(Acting());
    Press(true);
    EXPECT_TRUE(Walking());
}

INSTANTIATE_TEST_SUITE_P(Tools, HoldOrToggleTest,
                         ::testing::Values(Tool{"Attack", Setting::AttackHold, Key::K},
                                           Tool{"Mine", Setting::MineHold, Key::J}),
                         [](const auto& p) { return std::string(p.param.what); });
