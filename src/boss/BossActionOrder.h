#pragma once
// One entry of a boss's order of actions for a phase: a fixed action named by its place in the
// boss's FixedActions, a random attack of the phase, or nothing.
#include <cstdint>

#include "platform/content/enum_names.h"

/// The kind of an order entry. Stored as numbers; content may write the names.
enum class Actions : int32_t { none = 0, RandomAction = 1, FixedAction = 2 };

namespace uv {
template <>
struct EnumNames<Actions> {
    static constexpr EnumName<Actions> kNames[] = {
        {"none", Actions::none}, {"RandomAction", Actions::RandomAction}, {"FixedAction", Actions::FixedAction}};
};
}  // namespace uv

struct BossActionOrder {
    Actions actionType = Actions::none;
    /// Index into the boss's FixedActions (FixedAction entries only).
    int32_t ActionIndex = 0;

    template <class V>
    void fields(V& v)
    {
        v("actionType", actionType);
        v("ActionIndex", ActionIndex);
    }
};
