// The boss's chain of actions: the order lists of the two phases, the phase change at half health,
// the death, and the faults of the chain (a second start, an index past a shorter list, entries
// that name no action).
#include "boss/BossTestSupport.h"

namespace {

BossActionOrder Fixed(int i) { return {Actions::FixedAction, i}; }
BossActionOrder Random() { return {Actions::RandomAction, 0}; }
BossActionOrder None() { return {Actions::none, 0}; }

using BossPhases = BossTest;

TEST_F(BossPhases, HealthChangesThePhaseAtHalfAndKillsAtZero)
{
    struct Case {
        int base;
        std::vector<int> hits;
        bool secondPhase;
        bool dead;
    };
    const Case cases[] = {
        {101, {50}, false, false},      // 51 left: more than 101 / 2
        {101, {51}, true, false},       // 50 left
        {101, {50, 1}, true, false},    // the same over two hits
        {100, {50}, true, false},
        {101, {101}, true, true},       // one hit through both: the death wins
        {101, {40, 70}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("base " + std::to_string(c.base) + ", hits " + std::to_string(c.hits.size()));
        MakeBoss(c.base);
        AddPause("Rest", 5.0f);
        auto* change = AddPause("PhaseChange", 1.0f);
        auto* death = AddPause("Death", 1.0f);
        boss->FixedActions = {actions->GetComponentInChildren<CountingPause>(true)};
        boss->ActionsOrderFase1 = {Fixed(0)};
        boss->ActionsOrderFase2 = {Fixed(0)};
        boss->ChangeFaseAction = change;
        boss->BossDeath = death;
        Activate();
        boss->StartBoss();
        Frames(2);
        for (int h : c.hits) boss->CheckDamage(h);
        int expected = c.base;
        for (int h : c.hits) expected -= h;
        EXPECT_EQ(hp->GetActHealth(), expected);
        EXPECT_EQ(boss->isSecondFase, c.secondPhase);
        EXPECT_EQ(boss->isDeath(), c.dead);
        const char* state = c.dead ? "Death" : c.secondPhase ? "PhaseChange" : "Idle";
        EXPECT_EQ(boss->CurrentStateName(), state);
    }
}

TEST_F(BossPhases, AnOrderPlaysItsEntriesAndStartsOver)
{
    MakeBoss();
    auto* a = AddPause("A");
    auto* b = AddPause("B");
    AddPause("R");
    boss->FixedActions = {a, b};
    boss->AttacksFase1 = {actions->GetComponentsInChildren<CountingPause>(true)[2]};
    boss->ActionsOrderFase1 = {Fixed(0), Random(), Fixed(1)};
    Activate();
    boss->StartBoss();
    // Each pause lasts 0.2 s and follows a 0.5 s gap: six actions in a little over 4.2 s.
    EXPECT_EQ(Entered(4.3f), (std::vector<std::string>{"A", "R", "B", "A", "R", "B"}));
}

TEST_F(BossPhases, TheSecondPhaseWrapsItsIndexAndSkipsEntriesThatNameNoAction)
{
    struct Case {
        const char* name;
        std::vector<BossActionOrder> second;
        std::vector<std::string> expected;
    };
    // Phase 1 plays three of its four entries, leaving the index at 3 for the second phase.
    const Case cases[] = {
        {"a shorter list: index 3 of 2 is entry 1", {Fixed(2), Fixed(3)}, {"D", "C", "D"}},
        {"a none entry is passed over", {None(), Fixed(2)}, {"C", "C", "C"}},
        {"a fixed index past the list is passed over", {Fixed(9), Fixed(3)}, {"D", "D", "D"}},
        {"a random entry with no attacks is passed over", {Random(), Fixed(2)}, {"C", "C", "C"}},
        {"an empty list falls back on the first phase's, from its index on", {}, {"B", "A", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBoss(100);
        std::vector<uv::Ref<BossAction>> fixed;
        for (const char* n : {"A", "B", "C", "D"}) fixed.emplace_back(AddPause(n));
        boss->FixedActions = fixed;
        boss->ActionsOrderFase1 = {Fixed(0), Fixed(0), Fixed(0), Fixed(1)};
        boss->ActionsOrderFase2 = c.second;
        Activate();
        boss->StartBoss();
        ASSERT_EQ(Entered(2.0f), (std::vector<std::string>{"A", "A", "A"}));
        ASSERT_EQ(boss->ActActionIndex, 3);
        // No phase-change action: the second phase begins at once.
        boss->CheckDamage(60);
        ASSERT_TRUE(boss->isSecondFase);
        EXPECT_EQ(Entered(2.05f), c.expected);
    }
}

TEST_F(BossPhases, ASecondStartDoesNotStartASecondChain)
{
    MakeBoss();
    auto* rest = AddPause("Rest", 0.5f);
    boss->FixedActions = {rest};
    boss->ActionsOrderFase1 = {Fixed(0)};
    Activate();
    boss->StartBoss();
    Frames(10);
    boss->StartBoss();
    // One chain enters the pause once a second (0.5 s gap, 0.5 s pause): at 0.5, 1.5, ... 4.5 s.
    Seconds(5.0f);
    EXPECT_EQ(rest->entered, 5);
    EXPECT_TRUE(boss->Started());
}

TEST_F(BossPhases, HitsDuringThePhaseChangeStillCount)
{
    MakeBoss(100);
    auto* rest = AddPause("Rest", 0.5f);
    auto* change = AddPause("PhaseChange", 2.0f);
    boss->FixedActions = {rest};
    boss->ActionsOrderFase1 = {Fixed(0)};
    boss->ActionsOrderFase2 = {Fixed(0)};
    boss->ChangeFaseAction = change;
    Activate();
    boss->StartBoss();
    Seconds(0.7f);
    boss->CheckDamage(50);
    ASSERT_EQ(boss->CurrentStateName(), "PhaseChange");
    Seconds(0.3f);
    boss->CheckDamage(10);
    EXPECT_EQ(hp->GetActHealth(), 40);
    EXPECT_EQ(boss->CurrentStateName(), "PhaseChange");
    // The change ends, and the second phase plays its list.
    Seconds(2.6f);
    EXPECT_EQ(boss->CurrentStateName(), "Rest");
}

TEST_F(BossPhases, NoDamageWhileTheGateIsShutOrAfterDeath)
{
    MakeBoss(10);
    boss->BossDeath = AddPause("Death", 1.0f);
    boss->CanReciveDamage = false;
    Activate();
    boss->CheckDamage(3);
    EXPECT_EQ(hp->GetActHealth(), 10);
    boss->CanReciveDamage = true;
    boss->CheckDamage(10);
    ASSERT_TRUE(boss->isDeath());
    boss->CheckDamage(3);
    boss->TrailDamage(3);
    EXPECT_EQ(hp->GetActHealth(), 0);
    EXPECT_FALSE(boss->CanReciveDamage);
}

}  // namespace
