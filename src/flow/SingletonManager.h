#pragma once
// Base of the game's long-lived services: one current instance per class, reached through the
// static `current`. The first instance to run `init` becomes current; a later one destroys itself
// (the component only, not its object).
#include "platform/core/component.h"
#include "platform/core/world.h"

template <class T>
class SingletonManager : public uv::Component {
public:
    /// The current instance, or none (also once it was destroyed).
    static T* current() { return current_.Get(); }

    /// Forgets the current instance without destroying it, so that the next instance to run `init`
    /// becomes current (a scene change hands the player over this way).
    static void ClearCurrent() { current_ = uv::Ref<T>(); }

    /// Registers this instance; a second instance removes itself.
    virtual void init()
    {
        T* self = static_cast<T*>(this);
        if (current_.Get() == nullptr) {
            current_ = self;
        } else if (current_.Get() != self) {
            GetObject().GetWorld().Destroy(this);
        }
    }

private:
    static inline uv::Ref<T> current_;
};
