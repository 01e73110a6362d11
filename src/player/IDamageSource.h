#pragma once
// What the player's damage intake reads from the other party of a trigger: the component that
// carries the hit's damage (an enemy's impact or dash damage, a bullet, a bomb area, a trail piece,
// a laser) implements this, and the controller finds it on the tagged collider's object.
class IDamageSource {
public:
    virtual ~IDamageSource() = default;
    /// Health points the player loses from one hit (or one physics step inside a trail or laser).
    virtual int DamageToPlayer() const = 0;
};
