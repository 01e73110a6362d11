// Choosing a floor on the shipped biome selection: the confirmation panel's question and scene,
// the level progress it leaves for the next run, the locked floor's hint, and the ways out.
#include <gtest/gtest.h>

#include "BaseTestSupport.h"
#include "base/BiomeFloorSelector.h"
#include "base/ConfirmationPanelController.h"
#include "flow/ChangeScene.h"
#include "platform/ui/ui.h"

namespace {

// Walks through the real biome selection with simulated clicks and keys, from choosing a floor to
// answering the question or leaving. A click on an open floor writes the target to
// LevelsProgressManager, sets the panel's scene and shows the question, while a locked floor shows
// a hint and leaves the targets alone. The fixture opens the selection with floor 5 reached, and
// tests needing other progress hide the canvas, change it and show it again. The last test follows
// the keyboard focus while the question is up.
class ConfirmationTest : public BaseTest {
protected:
    ConfirmationTest()
    {
        SpawnPlayer();
        // Set before the selection opens, because the floor buttons take in the progress when
        // shown; at 5, both Floor1 and Floor5 can be chosen.
        Progress().LastFloor = 5;
        canvas = OpenSelection();
        panel = ConfirmationPanelController::current();
    }
    uv::Object* canvas = nullptr;
    ConfirmationPanelController* panel = nullptr;
};

TEST_F(ConfirmationTest, AFloorChosenFillsThePanelAndTheStartOfTheNextRun)
{
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetObject().ActiveSelf()) << "the panel hides itself when the selection opens";
    ASSERT_NE(panel->changeScene.Get(), nullptr);
    // Starts from a different scene, so finding Biome_1 later proves that the click set it.
    panel->changeScene->Scene = ScenesIndex::MainMenu;

    // TargetFixedFloor is an index and TargetFloor the floor's number: floor 1 gives 0 and 1,
    // floor 5 gives 1 and 5.
    struct Case {
        const char* button;
        int32_t fixedFloor, targetFloor;
        const char* question;
    };
    const Case cases[] = {
        {"Biomes/Biome0/Floors/Floor5", 1, 5, "Go down to floor 5?"},
        {"Biomes/Biome0/Floors/Floor1", 0, 1, "Go down to floor 1?"},
    };
    // Both cases use the same open selection, so the second click also depends on Cancel having
    // freed the floor buttons.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(*canvas, c.button);
        EXPECT_TRUE(panel->GetObject().ActiveSelf());
        EXPECT_EQ(Progress().TargetFixedFloor, c.fixedFloor);
        EXPECT_EQ(Progress().TargetFloor, c.targetFloor);
        EXPECT_EQ(panel->FloorNumber->text, c.question);
        EXPECT_EQ(panel->changeScene->Scene, ScenesIndex::Biome_1);
        Click(*canvas, "ConfirmPanel/Cancel");
        EXPECT_FALSE(panel->GetObject().ActiveSelf()) << "Cancel hides the panel";
        EXPECT_EQ(Progress().TargetFloor, c.targetFloor) << "and keeps the choice";
    }
}

TEST_F(ConfirmationTest, ALockedFloorSaysWhatIsMissingAndChangesNothing)
{
    // The canvas opened with floor 5 reached. Hiding it, lowering LastFloor to 4 and showing it
    // again locks Floor5, since 4 is below 5.
    canvas->SetActive(false);
    Progress().LastFloor = 4;
    // Start values that differ from what an open Floor5 would write, 1 and 5, so an unwanted write
    // would show.
    Progress().TargetFixedFloor = 0;
    Progress().TargetFloor = 1;
    canvas->SetActive(true);
    Click(*canvas, "Biomes/Biome0/Floors/Floor5");
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
    EXPECT_EQ(Progress().TargetFixedFloor, 0);
    EXPECT_EQ(Progress().TargetFloor, 1);
    uv::Object* hint = canvas->Find("Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_EQ(canvas->Find("Hint/Text")->GetComponent<uv::Label>()->text, "Reach floor 5 in the mine first");
    Seconds(3);
    EXPECT_FALSE(hint->ActiveSelf()) << "the hint goes after a few seconds";
}

TEST_F(ConfirmationTest, WithoutAPanelTheChoiceIsStillKeptAndNothingBreaks)
{
    // The panel goes with the canvas, so the fixture's `canvas` and `panel` pointers must not be
    // used from here on.
    world->Destroy(canvas);
    Frames(1);
    ASSERT_EQ(ConfirmationPanelController::current(), nullptr);
    // A bare selector with no button, number or lock assigned, so its two steps are called
    // directly instead of through a click.
    uv::Object* o = world->CreateObject("Floor");
    auto* selector = o->AddComponent<BiomeFloorSelector>();
    selector->scene = 8;
    selector->TargetFloor = 5;
    selector->FixedFloorIndex = 1;
    selector->SetFloor();
    selector->SetScene();
    EXPECT_EQ(Progress().TargetFixedFloor, 1);
    EXPECT_EQ(Progress().TargetFloor, 5);
}

TEST_F(ConfirmationTest, TheCloseButtonAndCancelPutThePlayerBackInTheBase)
{
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "close button" : "Cancel");
        // Puts the player in the state that belongs to the open selection; without it, the InBase
        // check could pass with nothing having changed.
        pc->ActState(pc->_BiomeSelectionState.get());
        // Opened afresh on each pass, because leaving by either way replaces the selection with
        // the joystick layout.
        canvas = OpenSelection();
        ASSERT_EQ(Ui().CanvasName, UIManager::BIOME_SELECTION);
        if (byButton) {
            Click(*canvas, "CloseButton");
        } else {
            PressKey(uv::input::Key::Escape);
        }
        EXPECT_EQ(pc->ActState(), pc->_InBaseState.get());
        EXPECT_EQ(Ui().CanvasName, UIManager::ONLY_JOYSTICK);
        Frames(1);
    }
}

}  // namespace

namespace {

// The question covers the floor buttons; the keys must not take the focus onto them, and once the
// question is answered they work again.
TEST_F(ConfirmationTest, TheQuestionKeepsTheFocusOnItsAnswersUntilItIsAnswered)
{
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(panel, nullptr);
    Click(*canvas, "Biomes/Biome0/Floors/Floor1");
    ASSERT_TRUE(panel->GetObject().ActiveSelf());
    Frames(1);
    // Climbs from the focused widget through its parents until it meets the panel. No focus at all
    // gives false, so losing the focus fails the check just as moving it outside does.
    auto inPanel = [&](const uv::Selectable* s) {
        for (const uv::Object* up = s ? &s->GetObject() : nullptr; up != nullptr; up = up->Parent())
            if (up == &panel->GetObject()) return true;
        return false;
    };
    EXPECT_TRUE(inPanel(uv::ui::Focused(*world)));
    using D = uv::ui::MoveDirection;
    // Each direction is tried twice in a row, so a first move between the answers is followed by
    // one that would push past them.
    for (D d : {D::Down, D::Down, D::Right, D::Right, D::Up, D::Up, D::Left, D::Left}) {
        uv::ui::Navigate(*world, d);
        Frames(1);
        EXPECT_TRUE(inPanel(uv::ui::Focused(*world))) << "the focus left the question";
    }
    uv::Object* floor = canvas->Find("Biomes/Biome0/Floors/Floor1");
    ASSERT_NE(floor, nullptr);
    auto* button = floor->GetComponent<uv::Selectable>();
    ASSERT_NE(button, nullptr);
    // While the question is up, the floor buttons are not interactable, which keeps navigation
    // from landing on them; Cancel has to undo this or no other floor could be chosen.
    EXPECT_FALSE(button->IsInteractable());
    Click(*canvas, "ConfirmPanel/Cancel");
    EXPECT_TRUE(button->IsInteractable()) << "the floor buttons work again once the question is answered";
}

}  // namespace
