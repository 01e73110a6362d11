// The state machine: the order of exit and enter, the current state set again, unknown states,
// and the routines of a state when it is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/state_machine.h"
#include "support/world_fixture.h"

namespace {

// The order matters: the refusal messages give a state's number, counted from 0, so Unused is 4
// and Late is 5. Neither is defined by DefineAll.
enum class Mode { Walk, Swing, Shop, Rest, Unused, Late };

class Host : public uv::Component {
public:
    // The machine is given its component as owner, and its callbacks and routines work on this
    // same object.
    uv::StateMachine<Mode> states{*this};
    std::vector<std::string> calls;
    // Raised once before and once after the switch, so 0 means the routine was stopped, 1 that it
    // ended at the switch and 2 that it ran through.
    int work = 0;

    void DefineAll()
    {
        for (auto [id, name] : {std::pair{Mode::Walk, "Walk"}, std::pair{Mode::Swing, "Swing"},
                                std::pair{Mode::Shop, "Shop"}, std::pair{Mode::Rest, "Rest"}}) {
            // A copy of the name for each pass. The callbacks capture it by value, so they still
            // hold their own name after the loop has ended.
            const std::string n = name;
            states.Define(id, n, [this, n] { calls.push_back("enter " + n); }, [this, n] { calls.push_back("exit " + n); });
        }
    }

    // Waits, does its work, then asks for the state `next`.
    uv::Routine WorkThenSwitch(float seconds, Mode next)
    {
        co_await uv::WaitForSeconds{seconds};
        ++work;
        states.Set(next);
        // Reached only if asking for another state does not cut off the routine that asked.
        ++work;
    }
};

class StateMachineTest : public WorldTest {
protected:
    StateMachineTest() { host->DefineAll(); }
    // Initialised before the constructor's body runs, which is why DefineAll can be called there.
    Host* host = world->CreateObject("Host")->AddComponent<Host>();
};

TEST_F(StateMachineTest, ExitOfTheOldStateRunsBeforeEnterOfTheNew)
{
    EXPECT_EQ(host->states.CurrentName(), "none");
    EXPECT_TRUE(host->states.Set(Mode::Walk));
    EXPECT_TRUE(host->states.Set(Mode::Swing));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"enter Walk", "exit Walk", "enter Swing"}));
    EXPECT_TRUE(host->states.Is(Mode::Swing));
    EXPECT_EQ(host->states.Previous(), Mode::Walk);
    EXPECT_EQ(host->states.CurrentName(), "Swing");

    // Leaving goes to no state at all: the exit runs, the current state becomes empty and the
    // state just left is kept as the previous one.
    host->states.Leave();
    EXPECT_EQ(host->calls.back(), "exit Swing");
    EXPECT_FALSE(host->states.Current().has_value());
    EXPECT_EQ(host->states.Previous(), Mode::Swing);
}

TEST_F(StateMachineTest, TheNewStateIsCurrentWhileItsEnterRuns)
{
    // An enter that moves straight on: the state it moved to stays, after one exit of its own.
    host->states.Define(Mode::Rest, "Rest", [this] { host->states.Set(Mode::Walk); },
                        [this] { host->calls.push_back("exit Rest"); });
    // Defining Rest again replaced the callbacks from DefineAll, so no "enter Rest" is noted. The
    // inner switch exits Rest while its enter is still running, and the outer call must not put
    // Rest back afterwards.
    host->states.Set(Mode::Rest);
    EXPECT_TRUE(host->states.Is(Mode::Walk));
    EXPECT_EQ(host->states.Previous(), Mode::Rest);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"exit Rest", "enter Walk"}));
}

TEST_F(StateMachineTest, SettingTheCurrentStateDoesNothing)
{
    host->states.Set(Mode::Walk);
    host->states.Set(Mode::Shop);
    // Clears the notes from the two switches above, so that anything left in the list comes from
    // the repeated call.
    host->calls.clear();
    EXPECT_TRUE(host->states.Set(Mode::Shop));
    EXPECT_TRUE(host->calls.empty()) << "neither exit nor enter";
    EXPECT_EQ(host->states.Previous(), Mode::Walk) << "the previous state is not overwritten";
}

TEST_F(StateMachineTest, AnUndefinedStateIsRefusedWithALogLine)
{
    host->states.Set(Mode::Walk);
    host->calls.clear();
    uv::log::Capture capture;
    // The refusal happens before the old state is left: Walk stays current and its exit does not
    // run.
    for (Mode unknown : {Mode::Unused, Mode::Late}) {
        EXPECT_FALSE(host->states.Set(unknown));
        EXPECT_EQ(host->states.Name(unknown), "none");
    }
    EXPECT_EQ(capture.Count("state machine: no state 4 to enter"), 1);
    EXPECT_EQ(capture.Count("state machine: no state 5 to enter"), 1);
    EXPECT_TRUE(host->states.Is(Mode::Walk));
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(StateMachineTest, LeavingTheStateStopsItsRoutine)
{
    host->states.Set(Mode::Swing);
    const uv::RoutineHandle swing = host->states.StartRoutine(host->WorkThenSwitch(0.5f, Mode::Rest));
    // The routine waits 0.5 seconds, so at 0.2 it is still waiting when the state changes.
    Seconds(0.2f);
    host->states.Set(Mode::Shop);
    EXPECT_FALSE(swing) << "stopped when Swing was left";
    // By 1.2 seconds in all, a routine still alive would have woken and raised the count.
    Seconds(1.0f);
    EXPECT_EQ(host->work, 0);
    EXPECT_TRUE(host->states.Is(Mode::Shop));

    // Started inside the shop, it ends its visit with its own switch.
    host->states.StartRoutine(host->WorkThenSwitch(0.5f, Mode::Rest));
    // The count goes from 0 to 2: the switch leaves Shop, the state that owns the routine, yet the
    // line after it still runs.
    Seconds(1.0f);
    EXPECT_EQ(host->work, 2) << "a routine that leaves its own state still finishes its step";
    EXPECT_TRUE(host->states.Is(Mode::Rest));
}

TEST_F(StateMachineTest, ARoutineThatOutlivesItsStateFinishesWithoutChangingTheState)
{
    struct Case {
        const char* name;
        bool leaveFirst;
        Mode expected;
    };
    for (const Case& c : {Case{"state left meanwhile", true, Mode::Shop}, Case{"state kept", false, Mode::Rest}}) {
        SCOPED_TRACE(c.name);
        host->work = 0;
        host->states.Set(Mode::Swing);
        // The same routine as before, but started so that leaving Swing does not stop it. Whether
        // its switch is obeyed depends on whether Swing is still the state when it wakes.
        host->states.StartRoutine(host->WorkThenSwitch(0.5f, Mode::Rest), uv::StateRoutine::OutlivesState);
        Seconds(0.2f);
        if (c.leaveFirst) host->states.Set(Mode::Shop);
        uv::log::Capture capture;
        Seconds(1.0f);
        EXPECT_EQ(host->work, 2) << "its own work runs to the end";
        EXPECT_TRUE(host->states.Is(c.expected)) << host->states.CurrentName();
        // The refused switch is logged just when the state was left first. If Swing was kept, the
        // switch to Rest is allowed and nothing is logged.
        EXPECT_EQ(capture.Contains("may not switch Shop to Rest"), c.leaveFirst);
        host->states.Set(Mode::Walk);
    }
}

TEST_F(StateMachineTest, ARoutineStartedByAnOutlivingRoutineBelongsToTheStateLeft)
{
    int inner = 0;
    // Both lambdas are named locals because a coroutine reads its captures through the lambda
    // object, which therefore has to live until the routine ends.
    auto child = [&]() -> uv::Routine {
        ++inner;
        co_return;
    };
    auto outer = [&]() -> uv::Routine {
        co_await uv::WaitForSeconds{0.5f};
        // Its state is over: a routine that would end with it does not start, one that outlives
        // it does, and neither may switch the state.
        EXPECT_FALSE(host->states.StartRoutine(child()));
        // Outliving the state is passed on: this routine runs, but like the one that started it,
        // it belongs to Swing and not to the current state Walk.
        host->states.StartRoutine(child(), uv::StateRoutine::OutlivesState);
        EXPECT_FALSE(host->states.MayChange());
    };
    host->states.Set(Mode::Swing);
    host->states.StartRoutine(outer(), uv::StateRoutine::OutlivesState);
    // Leaves Swing while the outer routine is still waiting, so its checks run after its state is
    // over.
    host->states.Set(Mode::Walk);
    EXPECT_TRUE(host->states.MayChange()) << "outside any routine the state may change";
    Seconds(1.0f);
    // One and not two: the first child was refused and its body did not run, the second ran. It
    // also shows that the outer routine got that far.
    EXPECT_EQ(inner, 1);
}

}  // namespace
