// The enemy's state switch by kind: a slot rebuilt while its old object is active still switches
// (old exit, new enter), and a cinematic hands back the very object it interrupted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyTestSupport.h"

namespace {

constexpr uv::Vec2 kOrigin{14.5f, 10.5f};

// A movement behaviour that writes down its calls.
class RecordingMovement : public IEnemyMovement {
public:
    RecordingMovement(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(&calls) {}
    void OnEnterState(EnemyController& controller) override
    {
        EC = &controller;
        calls_->push_back("enter " + name_);
    }
    void FrameUpdate() override {}
    void PhysicsUpdate() override {}
    void OnExitState() override { calls_->push_back("exit " + name_); }
    void AggroPlayer() override {}
    void LoseAgro() override {}

private:
    std::string name_;
    std::vector<std::string>* calls_;
};

TEST_F(EnemyTest, ARebuiltSlotSwitchesFromTheOldObjectToTheNew)
{
    EnemyController* ec = SpawnEnemy("Chaser", kOrigin);
    Frames(2);
    ASSERT_EQ(ec->CurrentStateName(), "Idle");
    std::vector<std::string> calls;
    auto first = std::make_shared<RecordingMovement>("first", calls);
    auto second = std::make_shared<RecordingMovement>("second", calls);

    ec->MoveState = first;
    ec->GoToMovement();
    ec->MoveState = second;  // as the behaviours are rebuilt on activation
    ec->GoToMovement();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter first", "exit first", "enter second"}));
    EXPECT_EQ(ec->ActState(), second.get());
    EXPECT_EQ(ec->CurrentStateName(), "Movement");

    ec->GoToMovement();
    EXPECT_EQ(calls.size(), 3u) << "the active object again does nothing";
}

TEST_F(EnemyTest, ACinematicHandsBackTheStateItInterrupted)
{
    EnemyController* ec = SpawnEnemy("Chaser", kOrigin);
    Frames(2);
    std::vector<std::string> calls;
    auto before = std::make_shared<RecordingMovement>("before", calls);
    ec->MoveState = before;
    ec->GoToMovement();
    const std::shared_ptr<IEnemyState> remembered = ec->CurrentStateShared();

    ec->EnterCinematicMode();
    EXPECT_EQ(ec->CurrentStateName(), "Cinematic");
    EXPECT_EQ(ec->Machine().Previous(), EnemyStateId::Movement);
    // Rebuilt meanwhile: the remembered object is in no slot now and comes back as it was.
    ec->MoveState = std::make_shared<RecordingMovement>("rebuilt", calls);
    ec->ExitCinematicMode(remembered);
    EXPECT_EQ(ec->ActState(), before.get());
    EXPECT_EQ(ec->CurrentStateName(), "Other");
    EXPECT_FALSE(ec->isCinematic);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter before", "exit before", "enter before"}));
}

}  // namespace
