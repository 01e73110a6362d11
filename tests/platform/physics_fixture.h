#pragma once
// The physics tests' fixture: a fresh world whose recorders write every trigger and collision call
// they receive into one list, with helpers to make objects, colliders and bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "support/world_fixture.h"

namespace physics_fixture {

using uv::BodyType;
using uv::Vec2;

/// One call a recorder received.
struct Call {
    std::string who;   // the recorder's label
    std::string what;  // "Enter", "Stay", "Exit", "Hit" (collision enter), "Part" (collision exit)
    std::string tag;   // the other party's tag
    long step;         // fixed step number
};

/// Writes every trigger and collision call its object receives into a shared list.
class Recorder : public uv::Component {
public:
    Recorder(std::vector<Call>* log, std::string label) : log_(log), label_(std::move(label)) {}

    /// Runs after a call is written, with its kind and the other party's collider.
    std::function<void(const std::string&, uv::Collider&)> then;
    uv::Collision lastCollision;

    void OnTriggerEnter(uv::Collider& other) override { Add("Enter", other); }
    void OnTriggerStay(uv::Collider& other) override { Add("Stay", other); }
    void OnTriggerExit(uv::Collider& other) override { Add("Exit", other); }
    void OnCollisionEnter(const uv::Collision& c) override
    {
        lastCollision = c;
        Add("Hit", *c.collider);
    }
    void OnCollisionExit(const uv::Collision& c) override { Add("Part", *c.collider); }

private:
    void Add(const std::string& what, uv::Collider& other)
    {
        long step = std::lround(GetObject().GetWorld().time().fixedTime / 0.02);
        log_->push_back({label_, what, other.Tag(), step});
        if (then) then(what, other);
    }
    std::vector<Call>* log_;
    std::string label_;
};

class PhysicsTest : public WorldTest {
protected:
    // The world goes first: taking it down ends overlaps, and the Exit calls write into the log.
    ~PhysicsTest() override { world.reset(); }

    /// Runs `n` frames of one fixed step each.
    void Steps(int n) { Frames(n, 0.02f); }

    uv::Object* Make(const std::string& name, Vec2 at, const std::string& tag = "Untagged", int layer = 0)
    {
        uv::Object* o = world->CreateObject(name);
        o->SetPosition(at);
        o->SetTag(tag);
        o->SetLayer(layer);
        return o;
    }
    uv::BoxCollider* Box(uv::Object* o, Vec2 size, bool trigger = false)
    {
        auto* c = o->AddComponent<uv::BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    uv::CircleCollider* Circle(uv::Object* o, float radius, bool trigger = false)
    {
        auto* c = o->AddComponent<uv::CircleCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return c;
    }
    uv::Rigidbody* Body(uv::Object* o, BodyType type, Vec2 velocity = {})
    {
        auto* rb = o->AddComponent<uv::Rigidbody>();
        rb->SetType(type);
        rb->SetVelocity(velocity);
        return rb;
    }
    Recorder* Record(uv::Object* o, const std::string& label)
    {
        return o->AddComponent<Recorder>(&log, label);
    }

    std::vector<Call> Of(const std::string& who, const std::string& what = "") const
    {
        std::vector<Call> out;
        for (const Call& c : log) {
            if (c.who == who && (what.empty() || c.what == what)) out.push_back(c);
        }
        return out;
    }
    int Count(const std::string& who, const std::string& what) const
    {
        return static_cast<int>(Of(who, what).size());
    }

    std::vector<Call> log;
};

}  // namespace physics_fixture
