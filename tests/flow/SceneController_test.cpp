// Scene changes through the intermediate scene: the whole order of one change, a change to the
// scene already shown, a second change asked for during one, targets that do not exist, the
// progress shown on the bar, and the scene controller that stays the first one.
#include "flow/SceneController.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "flow/ProgressBar.h"
#include "platform/core/log.h"
#include "scene_change_fixture.h"

UV_REGISTER_COMPONENT(FlowProbe);

namespace {

// Halves go to the even neighbour, so 44.5 shows 44 while 45.5 shows 46; ordinary rounding up
// would give 45 for the first. The 44.49 and 99.6 cases show that other values go to the nearest
// whole number.
TEST(SceneControllerBar, ShowsTheNearestPercentWithHalvesToEven)
{
    struct Case {
        float percent;
        int shown;
    };
    for (const Case& c : {Case{45.0f, 45}, Case{44.5f, 44}, Case{45.5f, 46}, Case{44.49f, 44}, Case{0.0f, 0},
                          Case{100.0f, 100}, Case{99.6f, 100}}) {
        EXPECT_EQ(SceneController::BarValue(c.percent), c.shown) << c.percent;
    }
}

TEST_F(SceneChangeTest, ProgressBarFillsByItsRange)
{
    ProgressBar* bar = controller->Bar.Get();
    ASSERT_NE(bar, nullptr);
    bar->I_Current = 45;
    EXPECT_FLOAT_EQ(bar->Fill(), 0.45f);
    // The fill is the share of the range covered: (45 - 40) / (50 - 40) = 0.5. The check before it
    // uses the bar's initial range, where 45 gives 0.45.
    bar->I_Min = 40;
    bar->I_Max = 50;
    EXPECT_FLOAT_EQ(bar->Fill(), 0.5f);
    bar->I_Max = 40;
    EXPECT_EQ(bar->Fill(), 0.0f) << "an empty range shows nothing rather than dividing by zero";
}

TEST_F(SceneChangeTest, AChangeShowsTheScreenUnloadsTheOldSceneBeforeTheTargetAndEndsInTheTarget)
{
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->Changing()) << "the loading screen is hidden until a change";
    controller->GoToScene(2);
    EXPECT_TRUE(controller->Changing());
    EXPECT_TRUE(controller->An_LoadingAnimator->IsInState("StartTransition"));
    // The name of the scene being left is kept for the length of the change and is empty again
    // once it has ended.
    EXPECT_EQ(controller->S_PrevSceneName, "SceneA");

    // Follow the bar while the change runs: it must show the loads' progress and reach 100.
    int highest = 0;
    bool sawTargetWithIntermediate = false;
    // The loop goes on after the screen is hidden until no scene operation is pending, so the
    // unloading of the intermediate scene is seen too. The 600 frames only stop a change that
    // never ends.
    for (int n = 0; n < 600 && (controller->Changing() || scenes.PendingOperations() > 0); ++n) {
        Frames(1);
        highest = std::max(highest, controller->Bar->I_Current);
        // Looked at frame by frame, because this state exists only in the middle of the change and
        // leaves no trace at the end.
        if (ActiveName() == "SceneMenu" && scenes.IsLoaded("CleanSceneTransition")) sawTargetWithIntermediate = true;
    }
    EXPECT_EQ(highest, 100);
    EXPECT_TRUE(sawTargetWithIntermediate) << "the target is active before the intermediate scene goes";

    const int clean = At("awake Clean");
    const int oldGone = At("destroy SceneA");
    const int target = At("awake SceneMenu");
    const int cleanGone = At("destroy Clean");
    // An event that never happened must fail here; a negative position would satisfy the order
    // checks below without proving anything.
    ASSERT_GE(clean, 0);
    ASSERT_GE(oldGone, 0);
    ASSERT_GE(target, 0);
    ASSERT_GE(cleanGone, 0);
    EXPECT_LT(clean, oldGone) << "the intermediate scene is up before the old one goes";
    EXPECT_LT(oldGone, target) << "the old scene is gone before the target loads";
    EXPECT_LT(target, cleanGone);

    EXPECT_EQ(ActiveName(), "SceneMenu");
    // The services scene outlives the change; the old and the intermediate scene must both be
    // gone.
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"SceneMenu", "Services"}));
    EXPECT_FALSE(controller->Changing());
    EXPECT_FALSE(controller->endScene);
    EXPECT_TRUE(controller->S_PrevSceneName.empty());
    EXPECT_FLOAT_EQ(controller->totalSceneProgress, 100.0f);
}

TEST_F(SceneChangeTest, ChangingToTheActiveSceneLoadsAFreshCopy)
{
    controller->GoToScene(0);
    RunChange();
    // The scene has the same build index as before but must have a new id, which shows that it was
    // loaded again and not simply kept.
    uv::SceneId fresh = scenes.Find(uv::BuildIndex{0});
    ASSERT_NE(fresh, 0);
    EXPECT_NE(fresh, start);
    EXPECT_EQ(scenes.ActiveScene(), fresh);
    // One awake from the start of the test and one from the fresh copy, against a single destroy
    // for the old copy.
    EXPECT_EQ(Count("awake SceneA"), 2);
    EXPECT_EQ(Count("destroy SceneA"), 1);
    // Requires at least one event after the old copy's destruction, so the destruction does not
    // come last.
    EXPECT_LT(At("destroy SceneA"), static_cast<int>(FlowProbe::events.size()) - 1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"SceneA", "Services"}));
}

TEST_F(SceneChangeTest, ASecondChangeDuringOneEndsInTheSecondTargetWithNothingLeftBehind)
{
    struct Case {
        const char* when;
        // Tested as the first change runs; once it holds, the second change is asked for.
        std::function<bool()> reached;
    };
    // The moments follow the course of one change, from the call itself to the closing animation,
    // since a second request meets a different state of the controller at each.
    const std::vector<Case> cases = {
        {"at once", [] { return true; }},
        {"with the intermediate scene up",
         [this] { return scenes.IsLoaded("CleanSceneTransition"); }},
        {"while the first target loads", [this] { return controller->endScene; }},
        {"as the screen winds down",
         [this] { return controller->An_LoadingAnimator->IsInState("EndTransition"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // Every case starts from the start scene, shown alone beside the services.
        if (ActiveName() != "SceneA") {
            controller->GoToScene(0);
            RunChange();
        }
        ASSERT_EQ(ActiveName(), "SceneA");
        // Started after the return to the start scene, so the lines it holds come from the two
        // overlapping changes alone.
        uv::log::Capture log;
        controller->GoToScene(2);
        ASSERT_TRUE(RunUntil(c.reached));
        controller->GoToScene(3);
        RunChange();
        EXPECT_EQ(ActiveName(), "SceneBase");
        // Neither the first target nor the intermediate scene may remain, whichever of them was
        // loaded or loading when the second request came.
        EXPECT_EQ(Loaded(), (std::vector<std::string>{"SceneBase", "Services"}));
        EXPECT_FALSE(controller->Changing());
        EXPECT_TRUE(log.Lines().empty()) << (log.Lines().empty() ? "" : log.Lines().front());
        // Back to the start for the next case.
        controller->GoToScene(0);
        RunChange();
    }
}

TEST_F(SceneChangeTest, AnUnknownTargetIsLoggedAndChangesNothing)
{
    // Numbers outside the range and numbers inside it that have no scene are treated alike:
    // logged, and the loading screen stays hidden.
    for (int index : {-1, 4, 7, 40}) {
        uv::log::Capture log;
        controller->GoToScene(index);
        EXPECT_TRUE(log.Contains("cannot change scene")) << index;
        EXPECT_FALSE(controller->Changing()) << index;
        Frames(30);
        EXPECT_EQ(ActiveName(), "SceneA") << index;
    }
}

TEST_F(SceneChangeTest, ASecondControllerRemovesItsObjectAndTheFirstStaysCurrent)
{
    // Loading the services scene again (the game does when a scene lists it) keeps one controller.
    uv::SceneId again = scenes.LoadScene("Services", uv::LoadSceneMode::Additive);
    ASSERT_NE(again, 0);
    Frames(1);
    EXPECT_EQ(SceneController::current(), controller);
    auto roots = world->Roots(again);
    // The second copy's controller object has removed itself. Its loading object stays, but
    // inactive, so it cannot cover the screen.
    ASSERT_EQ(roots.size(), 1u) << "only the loading object remains of that copy";
    EXPECT_EQ(roots.front()->Name(), "Loading");
    EXPECT_FALSE(roots.front()->ActiveSelf());
    controller->GoToScene(2);
    RunChange();
    EXPECT_EQ(ActiveName(), "SceneMenu") << "the first controller still changes scene";
}

}  // namespace
