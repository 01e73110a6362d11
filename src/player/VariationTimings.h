#pragma once
// The walk and idle animation cycle shared by the states that walk (movement, in base): whether a
// new variation may start, and how long a variation plays before another may.

struct VariationTimings {
    bool canIdleChange = true;
    bool canWalkChange = true;
    /// Seconds a walk variation plays before another may start.
    float walkMinTimeChange = 3;
    float walkMaxTimeChange = 6;
    /// Seconds an idle variation plays before another may start.
    float idleMinTimeChange = 1;
    float idleMaxTimeChange = 3;

    template <class V>
    void fields(V& v)
    {
        v("canIdleChange", canIdleChange);
        v("canWalkChange", canWalkChange);
        v("walkMinTimeChange", walkMinTimeChange);
        v("walkMaxTimeChange", walkMaxTimeChange);
        v("idleMinTimeChange", idleMinTimeChange);
        v("idleMaxTimeChange", idleMaxTimeChange);
    }
};
