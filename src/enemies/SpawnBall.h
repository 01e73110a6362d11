#pragma once
// A ball thrown by a spawner's burst: it flies in `time` seconds from where it was spawned to its
// landing point, raised by its curve into an arc, then lands what it carries. The plain ball spawns
// its object; SpawnBallBlob brings an enemy (from the pool when one of that kind is stored) and
// SpawnBallTrail a trail piece. The ball's "Drop" animation ends by calling DestroyBall.
#include "enemies/HeightCurve.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class FloorsManager;

namespace uv {
class Animator;
}

class SpawnBall : public uv::Component {
public:
    /// Flight time in seconds.
    float time = 1;
    HeightCurve EaseCurve;
    uv::TemplateRef ObjectToSpawn;
    /// States "Falling" and "Drop".
    uv::Ref<uv::Animator> ballAnim;
    uv::Vec2 startPos;
    float startTime = 0;
    bool finish = false;
    uv::Vec2 actPos;
    /// Flight progress, 0 to 1.
    float slerp = 0;

    template <class V>
    void fields(V& v)
    {
        v("time", time);
        v("EaseCurve", EaseCurve);
        v("ObjectToSpawn", ObjectToSpawn);
        v("ballAnim", ballAnim);
    }
    template <class T>
    static void operations(uv::Operations<T>& ops)
    {
        ops.Add("DestroyBall", &T::DestroyBall);
    }

    uv::Vec2 EndPos() const { return _endpos; }
    void EndPos(uv::Vec2 p) { _endpos = p; }
    /// The floor whose enemy threw the ball: an enemy it lands counts for that floor.
    void ThrownFor(FloorsManager* floor);

    /// The landing.
    virtual void EndLerp();
    /// Removes the ball's object.
    void DestroyBall();

protected:
    void Start() override;
    void Update() override;
    void PlayBall(const char* state);
    uv::Object* SpawnCarried();
    /// Makes a landed enemy count for the thrower's floor (nothing for what is not an enemy).
    void CountForThrowersFloor(uv::Object& landed) const;

private:
    uv::Vec2 _endpos;
    uv::Ref<FloorsManager> _floor;
};

class SpawnBallBlob : public SpawnBall {
public:
    void EndLerp() override;
};

class SpawnBallTrail : public SpawnBall {
public:
    void EndLerp() override;
};
