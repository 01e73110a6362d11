// The shipped base scene, headless: the player walks to the lift with the keyboard, uses it, and
// chooses a floor on the biome selection.
#include <gtest/gtest.h>

#include "BaseTestSupport.h"
#include "base/ConfirmationPanelController.h"
#include "base/MainBaseManager.h"
#include "flow/ChangeScene.h"
#include "platform/input/input.h"
#include "progress/SessionData.h"
#include "world/PlayerUse.h"

namespace {

// Plays one path through the loaded base scene, from a key press to a filled confirmation panel,
// using injected input rather than direct calls. Each stage depends on the one before: walking
// brings up the Use button, using the lift switches the player state and the canvas, and clicking
// a floor on that canvas fills the panel and the run's targets. Singletons such as UIManager and
// LevelsProgressManager are read again at each stage.
class MainBaseSceneTest : public WorldTest {};

TEST_F(MainBaseSceneTest, ThePlayerWalksToTheLiftUsesItAndAFloorChosenFillsThePanel)
{
    InputManager::IsTouch = false;
    // A player back at the base: the first visit's cinematic was seen in an earlier run.
    Spawn("templates/progress/SessionData")->GetComponent<SessionData>()->SeenCinematics = {"MainBase.FirstVisit"};
    // The session data must already list the cinematic as seen when the scene loads, or this would
    // count as a first visit.
    LoadScene("MainBase");
    Frames(2);
    ASSERT_NE(MainBaseManager::current(), nullptr);
    PlayerManager* pm = PlayerManager::current();
    ASSERT_NE(pm, nullptr);
    PlayerController* pc = pm->PC;
    EXPECT_EQ(pc->ActState(), pc->_InBaseState.get());
    EXPECT_FALSE(pm->inBiome);
    ASSERT_EQ(UIManager::current()->CanvasName, UIManager::ONLY_JOYSTICK);
    const uv::Vec2 start = pc->GetObject().Position();
    // A player who has been down to floor 1 before.
    LevelsProgressManager::current()->LastFloor = 1;

    uv::input::InjectKey(*world, uv::input::Key::W, true);
    int frames = 0;
    // The limit of 360 frames ends the walk if the lift is never reached, so the test fails at the
    // check below instead of hanging.
    while (!PlayerUse::Offered() && frames < 6 * 60) {
        Frames(1);
        ++frames;
    }
    uv::input::InjectKey(*world, uv::input::Key::W, false);
    Frames(2);
    ASSERT_TRUE(PlayerUse::Offered()) << "the lift offers the Use button once the player stands before it";
    EXPECT_GT(pc->GetObject().Position().y, start.y + 8) << "the player walked up the hall";

    uv::input::InjectKey(*world, uv::input::Key::I, true);
    Frames(1);
    uv::input::InjectKey(*world, uv::input::Key::I, false);
    Frames(1);
    EXPECT_EQ(pc->ActState(), pc->_BiomeSelectionState.get());
    ASSERT_EQ(UIManager::current()->CanvasName, UIManager::BIOME_SELECTION);
    EXPECT_FALSE(PlayerUse::Offered()) << "the lift withdrew the Use button";

    uv::Object* canvas = UIManager::current()->ActCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    auto* floor1 = canvas->Find("Biomes/Biome0/Floors/Floor1")->GetComponent<uv::RectTransform>();
    const uv::Vec2 at = floor1->ScreenPosition().value();
    // Move, press and release at one point, in this order, make up a click on the floor button.
    uv::ui::PointerMove(*world, uv::kMousePointerId, at);
    uv::ui::PointerDown(*world, uv::kMousePointerId, at);
    uv::ui::PointerUp(*world, uv::kMousePointerId, at);
    Frames(1);
    ConfirmationPanelController* panel = ConfirmationPanelController::current();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetObject().ActiveSelf());
    EXPECT_EQ(panel->FloorNumber->text, "Go down to floor 1?");
    EXPECT_EQ(panel->changeScene->Scene, ScenesIndex::Biome_1);
    // The two targets count differently: 0 is the place among the biome's fixed floors, 1 is the
    // floor number shown to the player.
    EXPECT_EQ(LevelsProgressManager::current()->TargetFixedFloor, 0);
    EXPECT_EQ(LevelsProgressManager::current()->TargetFloor, 1);
}

}  // namespace
