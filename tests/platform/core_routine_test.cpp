// Timed routines: waits in scaled and unscaled time, nesting, stopping, and repeated invocations.
#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace {

class Host : public uv::Component {
public:
    int steps = 0;
    uv::Routine Waits(float seconds)
    {
        co_await uv::WaitForSeconds{seconds};
        ++steps;
        co_await uv::WaitForSeconds{seconds};
        ++steps;
    }
    uv::Routine Inner()
    {
        co_await uv::NextFrame{};
        steps += 10;
    }
    uv::Routine Outer()
    {
        co_await Inner();
        steps += 100;
        co_await Inner();
        steps += 100;
    }
    uv::Routine Realtime(float seconds)
    {
        co_await uv::WaitForSecondsRealtime{seconds};
        ++steps;
    }
    // Takes the address of the handle, not its value, because the body runs up to its first wait
    // before StartRoutine has returned the handle. The pointer may therefore be read only after
    // that wait, and the handle must outlive the routine.
    uv::Routine StopsItself(uv::RoutineHandle* self)
    {
        ++steps;
        co_await uv::NextFrame{};
        StopRoutine(*self);
        ++steps;  // still runs: a routine that stops itself ends at its next wait
        co_await uv::NextFrame{};
        ++steps;
    }
};

class RoutineTest : public WorldTest {
protected:
    // The world is built by the WorldTest base, which is constructed before this member, so it can
    // be used here.
    Host* host = world->CreateObject("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, ScaledWaitsAreHeldAtTimeScaleZero)
{
    host->StartRoutine(host->Waits(0.5f));
    Seconds(0.45f);
    EXPECT_EQ(host->steps, 0);
    world->time().timeScale = 0;
    Seconds(5.0f);
    EXPECT_EQ(host->steps, 0) << "paused: the wait does not run out";
    world->time().timeScale = 1;
    // Scaled time is now 0.45 + 0.1 = 0.55 s, past the first wait of 0.5 s. The 5 s spent paused
    // add nothing.
    Seconds(0.1f);
    EXPECT_EQ(host->steps, 1);
    Seconds(0.5f);
    EXPECT_EQ(host->steps, 2);
}

TEST_F(RoutineTest, RealtimeWaitsGoOnWhilePaused)
{
    world->time().timeScale = 0;
    host->StartRoutine(host->Realtime(0.5f));
    Seconds(0.6f);
    EXPECT_EQ(host->steps, 1);
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirCaller)
{
    host->StartRoutine(host->Outer());
    EXPECT_EQ(host->steps, 0) << "runs at once up to the inner routine's first wait";
    // One frame ends the inner routine (+10), resumes the outer one in the same frame (+100) and
    // runs it on into the second inner routine's wait, which makes 110.
    Frames(1);
    EXPECT_EQ(host->steps, 110);
    Frames(1);
    EXPECT_EQ(host->steps, 220);
    EXPECT_EQ(world->Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsTheObjectsRoutines)
{
    uv::RoutineHandle h = host->StartRoutine(host->Waits(0.1f));
    // A handle tests true only while its routine is alive, so it also shows a stop made from
    // elsewhere.
    EXPECT_TRUE(h);
    host->GetObject().SetActive(false);
    EXPECT_FALSE(h);
    host->GetObject().SetActive(true);
    Seconds(1.0f);
    EXPECT_EQ(host->steps, 0) << "reactivation does not restart a stopped routine";
    // The object is active again, so a new start must give a real handle; only the old routine is
    // gone.
    EXPECT_FALSE(host->StartRoutine(host->Waits(0.1f)) == uv::RoutineHandle{});
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing)
{
    host->GetObject().SetActive(false);
    uv::RoutineHandle h = host->StartRoutine(host->Waits(0.1f));
    EXPECT_FALSE(h);
    EXPECT_EQ(world->Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndFromInside)
{
    uv::RoutineHandle a = host->StartRoutine(host->Waits(0.1f));
    host->StopRoutine(a);
    EXPECT_FALSE(a);
    host->StopRoutine(a);  // stopping twice is harmless

    uv::RoutineHandle self;
    self = host->StartRoutine(host->StopsItself(&self));
    // The first step ran inside StartRoutine. The first of these frames stops the routine and
    // makes the second step, and its next wait then ends it, so the third step is not reached.
    Frames(3);
    EXPECT_EQ(host->steps, 2);
    EXPECT_EQ(world->Routines().Count(), 0u);
}

TEST_F(RoutineTest, RepeatedInvocationAndCancel)
{
    int calls = 0;
    host->InvokeRepeating("Tick", [&] { ++calls; }, 0.0f, 0.25f);
    EXPECT_EQ(calls, 1) << "a delay of 0 calls at once";
    // Calls fall at 0, 0.25, 0.5, 0.75 and 1.0 s, five in all with the one made at once.
    Seconds(1.0f);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(host->IsInvoking("Tick"));
    host->CancelInvoke("Tick");
    EXPECT_FALSE(host->IsInvoking("Tick"));
    Seconds(1.0f);
    EXPECT_EQ(calls, 5);
}

}  // namespace
