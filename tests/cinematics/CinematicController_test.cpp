// The cinematic controller: when its behaviours start and it finishes in either mode, what an early
// finish leaves, what the finish gives back at the base and in the mine, starting only once, and
// the player's skip.
#include <cmath>

#include "cinematics/ActiveEvent.h"
#include "cinematics/CinematicTestSupport.h"

namespace {

using Mode = CinematicController::cinMode;

// Times are in seconds; startsAt and finishesAt are measured from the trigger, not from the start
// of the world.
struct Timing {
    const char* what;
    float startDelay;
    float time;
    /// When the behaviours start after the trigger (negative: never), and when it finishes.
    float startsAt;
    float finishesAt;
};

class CinematicTiming : public CinematicTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(CinematicTiming, BehavioursStartAndTheCinematicFinishesOnTime)
{
    const Timing t = GetParam();
    SpawnPlayer();
    CinematicController* c = MakeCinematic(Mode::time, t.startDelay, t.time);
    // One frame runs before the clock is read, so the new controller has been through an update
    // before it is triggered.
    Frames(1);
    const float t0 = static_cast<float>(world->time().time);
    c->TriggerCinematic();
    // A negative value means not finished yet. The loop gives up after 600 frames, and the
    // assertion after it then fails instead of the test hanging.
    float finishedAt = -1;
    for (int i = 0; i < 60 * 10 && finishedAt < 0; ++i) {
        Frames(1);
        if (c->Finished()) finishedAt = static_cast<float>(world->time().time) - t0;
    }
    ASSERT_GE(finishedAt, 0) << t.what;
    EXPECT_NEAR(finishedAt, t.finishesAt, 0.05f) << t.what;
    Seconds(3);  // the inner routine of a finished cinematic must not start anything afterwards
    if (t.startsAt < 0) {
        EXPECT_TRUE(noted->starts.empty()) << t.what << ": behaviours started after the finish";
        EXPECT_FALSE(InCinematic()) << t.what << ": the player is left in the cinematic state";
    } else {
        ASSERT_EQ(noted->starts.size(), 1u) << t.what;
        // The noted start is a time of the world's clock, so t0 comes off before the comparison.
        EXPECT_NEAR(noted->starts[0] - t0, t.startsAt, 0.05f) << t.what;
    }
    EXPECT_EQ(noted->finishes, 1) << t.what;
    EXPECT_TRUE(pc->Machine().Is(PlayerStateId::Movement)) << t.what;
}

// The finish comes at delay plus time, and the behaviours start after twice the delay. Delay 1 and
// time 5 give a start at 2 and a finish at 6. With time 0.5 the finish falls at 1.5, before the
// start due at 2, so the behaviours do not start at all.
INSTANTIATE_TEST_SUITE_P(TimeMode, CinematicTiming,
                         ::testing::Values(Timing{"delay 1, time 5", 1, 5, 2, 6},
                                           Timing{"no delay", 0, 2, 0, 2},
                                           Timing{"time below the start delay", 1, 0.5f, -1, 1.5f}));

TEST_F(CinematicTest, AnEarlyFinishSignalStartsNothingAndPutsTheScreenBack)
{
    SpawnPlayer();
    CinematicController* c = MakeCinematic(Mode::trigger, 1);
    c->TriggerCinematic();
    Frames(2);
    EXPECT_EQ(Ui().CanvasName, UIManager::CLEAN_UI);
    EXPECT_FALSE(HudShown());
    // Two frames after the trigger the delay of 1 second is still running, so this finish arrives
    // before the behaviours have started. The 2 seconds that follow cover the moment they would
    // have started.
    c->observer->TriggerFinish();
    Seconds(2);
    EXPECT_TRUE(c->Finished());
    EXPECT_TRUE(noted->starts.empty());
    // FinishBehavior is called even on a behaviour that did not start, so an implementation must
    // cope with a finish without a start.
    EXPECT_EQ(noted->finishes, 1);
    EXPECT_TRUE(pc->Machine().Is(PlayerStateId::Movement));
    EXPECT_EQ(Ui().CanvasName, UIManager::ON_SCREEN_JOYSTICK) << "the clean canvas is left up";
    EXPECT_TRUE(HudShown()) << "the HUD stays hidden";
}

// Each place pairs the state the player is in before the cinematic with the canvas that has to be
// back after it.
struct EndPlace {
    const char* where;
    bool inBase;
    PlayerStateId state;
    const char* layout;
};

class CinematicEnd : public CinematicTest, public ::testing::WithParamInterface<EndPlace> {};

TEST_P(CinematicEnd, TheFinishGivesBackTheStateTheHudAndTheControlsOfThePlace)
{
    const EndPlace p = GetParam();
    SpawnPlayer(p.inBase);
    CinematicController* c = MakeCinematic(Mode::trigger, 0.2f);
    c->TriggerCinematic();
    // Half a second covers twice the 0.2 delay, so the behaviour is running before the finish is
    // signalled.
    Seconds(0.5f);
    ASSERT_TRUE(InCinematic()) << p.where;
    ASSERT_EQ(noted->starts.size(), 1u);
    // The controller remembers the state it took the player from. The finish gives that state back
    // and then clears the memory, so it cannot leak into a later cinematic.
    EXPECT_EQ(c->prevPlayerState, p.state);
    c->observer->TriggerFinish();
    Frames(1);
    EXPECT_TRUE(pc->Machine().Is(p.state)) << p.where;
    EXPECT_EQ(Ui().CanvasName, p.layout) << p.where;
    EXPECT_TRUE(HudShown()) << p.where;
    EXPECT_FALSE(c->prevPlayerState.has_value()) << p.where;
    EXPECT_EQ(CinematicController::Running(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Places, CinematicEnd,
                         ::testing::Values(EndPlace{"the base", true, PlayerStateId::InBase, UIManager::ONLY_JOYSTICK},
                                           EndPlace{"the mine", false, PlayerStateId::Movement,
                                                    UIManager::ON_SCREEN_JOYSTICK}));

TEST_F(CinematicTest, ItStartsOnceByTheAreaAndByHooksAlike)
{
    SpawnPlayer();
    CinematicController* c = MakeCinematic(Mode::trigger, 0);
    // The collider sits on the cinematic's own object at (10, 10), far from the player's spawn at
    // (-40, -40), so nothing starts until the player is moved there.
    auto* area = c->GetObject().AddComponent<uv::BoxCollider>();
    area->SetTrigger(true);
    area->SetSize({2, 2});
    c->GetObject().SetLayer(14);
    c->GetObject().SetPosition({10, 10});
    auto hook = std::make_unique<ActiveEvent>();
    int hooks = 0;
    hook->OnCinematicStart.AddListener([&hooks] { ++hooks; });
    // The list now holds the noting behaviour and this hook; both counts are checked, since each
    // must run once however often the cinematic is triggered.
    c->Behaviours.push_back(std::move(hook));
    Frames(2);

    player->SetPosition({10, 10});
    Frames(3);
    ASSERT_TRUE(c->hasTrigger);
    // Out and in again, and the hook that an event would call: none starts it a second time.
    player->SetPosition({-40, -40});
    Frames(3);
    player->SetPosition({10, 10});
    Frames(3);
    c->TriggerCinematic();
    Frames(2);
    EXPECT_EQ(noted->starts.size(), 1u);
    EXPECT_EQ(hooks, 1);
    c->observer->TriggerFinish();
    // No frame passes between the finish and this trigger, so the refusal cannot depend on a later
    // update.
    c->TriggerCinematic();
    Seconds(1);
    EXPECT_EQ(noted->starts.size(), 1u) << "a finished cinematic started again";
    EXPECT_FALSE(InCinematic());
}

TEST_F(CinematicTest, EscapeSkipsMidCinematicAndGivesControlBack)
{
    SpawnPlayer(true);
    // A time of 30 seconds is far beyond what the test plays, so a finish seen here can only come
    // from the skip.
    CinematicController* c = MakeCinematic(Mode::time, 0, 30);
    c->TriggerCinematic();
    Seconds(1);
    ASSERT_TRUE(InCinematic());
    PressKey(uv::input::Key::Escape);
    Frames(1);
    EXPECT_TRUE(c->Finished());
    EXPECT_TRUE(pc->Machine().Is(PlayerStateId::InBase));
    EXPECT_EQ(Ui().CanvasName, UIManager::ONLY_JOYSTICK);
    EXPECT_FALSE(pm->isPause) << "the Escape that skipped also paused the game";
    // Control is back: the walk moves the player.
    const uv::Vec2 before = player->Position();
    // The key is held for half a second and then released; moving more than one unit to the right
    // shows that input reaches the player again, not just that the state changed.
    uv::input::InjectKey(*world, uv::input::Key::D, true);
    Seconds(0.5f);
    uv::input::InjectKey(*world, uv::input::Key::D, false);
    EXPECT_GT(player->Position().x, before.x + 1);
}

TEST_F(CinematicTest, ACinematicThatCannotBeSkippedRunsItsTime)
{
    SpawnPlayer();
    CinematicController* c = MakeCinematic(Mode::time, 0, 3);
    c->canSkip = false;
    c->TriggerCinematic();
    Seconds(1);
    PressKey(uv::input::Key::Escape);
    EXPECT_FALSE(c->Finished());
    // With the second before the key press this makes 3.5 seconds, past the cinematic's 3, so it
    // ends by its own time.
    Seconds(2.5f);
    EXPECT_TRUE(c->Finished());
}

}  // namespace
