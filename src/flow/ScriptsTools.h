#pragma once
// Small routines shared by the whole game.
#include <algorithm>
#include <queue>
#include <utility>
#include <vector>

#include "flow/Arguments.h"
#include "platform/content/fields.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"

class ScriptsTools {
public:
    /// The elements of `list` as a queue in uniformly random order: every element gets a fresh
    /// random 128-bit key and the elements are ordered by key.
    template <class T>
    static std::queue<T> ShuffleList(const std::vector<T>& list)
    {
        std::vector<std::pair<uv::Guid, size_t>> keyed;
        keyed.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) keyed.emplace_back(uv::Random::NewGuid(), i);
        std::sort(keyed.begin(), keyed.end());
        std::queue<T> out;
        for (const auto& k : keyed) out.push(list[k.second]);
        return out;
    }

    /// Maps `value` from the range from1..to1 onto from2..to2, without clamping. An empty input
    /// range (from1 == to1) maps everything onto from2: no division by zero, no NaN fill.
    static float MapValues(float value, float from1, float to1, float from2, float to2)
    {
        if (to1 == from1) return from2;
        return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
    }

    /// The shared wait object for exactly `seconds`; one per distinct duration for the whole run.
    static const uv::WaitForSeconds& GetWait(float seconds);
    /// Number of distinct waits cached so far.
    static size_t CachedWaitCount();

    /// Angle in degrees of the direction from `origin` to `target`.
    static float GetRotation(uv::Vec2 origin, uv::Vec2 target);
    static float GetRotation(const uv::Object& origin, const uv::Object& target)
    {
        return GetRotation(origin.Position(), target.Position());
    }

    /// Adds a component whose parameterless constructor reads `argument` from Arguments<A>::First.
    template <class T, class A>
    static T* AddComponent(uv::Object& object, A argument)
    {
        Arguments<A>::First = std::move(argument);
        T* c = object.AddComponent<T>();
        Arguments<A>::First.reset();
        return c;
    }

    /// A deep copy made by writing the record's fields and reading them back.
    template <class T>
        requires uv::HasFields<T>
    static T Clone(const T& source)
    {
        T copy{};
        uv::ReadContext ctx;
        ctx.file = "<clone>";
        uv::Json j = uv::Json::parse(uv::WriteRecord(source).dump());
        uv::ReadRecord(j, copy, ctx);
        return copy;
    }
};
