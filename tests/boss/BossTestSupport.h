#pragma once
// A boss for tests, on the enemies' test floor: built in code with the actions a test gives it,
// or the shipped Lode Warden. Actions are pauses of a fixed length unless a test adds others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss/AnimationPause.h"
#include "boss/BossController.h"
#include "boss/BossHealthController.h"
#include "boss/BossHitController.h"
#include "enemies/EnemyTestSupport.h"
#include "platform/animation/animation.h"
#include "platform/core/object.h"

/// A pause that counts how often it is entered.
class CountingPause : public AnimationPause {
public:
    int entered = 0;
    void OnEnterAction() override
    {
        ++entered;
        AnimationPause::OnEnterAction();
    }
};

class BossTest : public EnemyTest {
protected:
    /// A boss at `at` with a hit box, BaseHealth `health` and no actions yet.
    BossController* MakeBoss(int health = 100, uv::Vec2 at = {10.5f, 6.5f})
    {
        bossObject = world->CreateObjectInactive("Boss");
        bossObject->SetPosition(at);
        boss = bossObject->AddComponent<BossController>();
        hp = bossObject->AddComponent<BossHealthController>();
        hp->BaseHealth = health;
        hp->controller = boss;
        uv::Object* body = Child("Body", bossObject);
        body->SetPosition(at);
        auto* anim = body->AddComponent<uv::Animator>();
        anim->SetAnimationSet(uv::AnimationSet::Load("anim/boss/LodeWarden"));
        boss->BossAnimations = anim;
        boss->EnemyObject(body);
        uv::Object* box = Child("HitBox", body);
        box->SetTag("Enemy/HitBox");
        box->SetLayer(13);
        box->SetPosition(at);
        box->AddComponent<uv::Rigidbody>()->SetType(uv::BodyType::Kinematic);
        box->AddComponent<uv::CapsuleCollider>()->SetSize({1.4f, 1.6f});
        box->AddComponent<BossHitController>()->controller = boss;
        actions = Child("Actions", bossObject);
        return boss;
    }
    /// Adds an action of type T under the boss's Actions (the boss must not be active yet).
    template <class T>
    T* AddAction(const std::string& name)
    {
        uv::Object* o = Child(name, actions);
        o->SetPosition(bossObject->Position());
        auto* a = o->AddComponent<T>();
        a->Name = name;
        a->UseActionID = false;
        return a;
    }
    /// A pause of `seconds`.
    CountingPause* AddPause(const std::string& name, float seconds = 0.2f)
    {
        auto* p = AddAction<CountingPause>(name);
        p->FixedTimeDuration = true;
        p->Duration = seconds;
        return p;
    }
    /// Activates the boss with everything made under it.
    void Activate()
    {
        for (uv::Object* o : children_) o->SetActive(true);
        bossObject->SetActive(true);
    }

    /// Steps frames for `seconds` and returns the actions entered, in order (a state entered
    /// again after another counts again).
    std::vector<std::string> Entered(float seconds)
    {
        std::vector<std::string> seen;
        std::string last(boss->CurrentStateName());
        for (float t = 0; t < seconds; t += kFrame) {
            world->Step(kFrame);
            const std::string now(boss->CurrentStateName());
            if (now != last && now != "Idle" && now != "none") seen.push_back(now);
            last = now;
        }
        return seen;
    }

    /// A child made inactive (it wakes with the boss in Activate).
    uv::Object* Child(const std::string& name, uv::Object* parent)
    {
        uv::Object* o = world->CreateObjectInactive(name);
        o->SetParent(parent);
        children_.push_back(o);
        return o;
    }

    std::vector<uv::Object*> children_;
    uv::Object* bossObject = nullptr;
    uv::Object* actions = nullptr;
    BossController* boss = nullptr;
    BossHealthController* hp = nullptr;
};
