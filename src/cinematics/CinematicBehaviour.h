#pragma once
// One thing a cinematic does while it runs: the controller calls StartBehavior on every behaviour
// of its list when the cinematic's start delay is over (all of them run side by side from there),
// and FinishBehavior when the cinematic finishes, in list order both times.
//
// In content a behaviour is an object of the controller's "Behaviours" list, named by its
// "behaviour" (not "type": PlayAnimation has a field of that name):
//   {"behaviour": "MovePlayer", "name": "to the counter", "positions": [...]}
// Every behaviour has a descriptive "name" and may wait "Delay" seconds after the others started
// (0 by default: at once). The concrete behaviours sit beside this file; CinematicBehaviourList.cpp
// knows them by name.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/fields.h"

class CinematicController;

class CinematicBehaviour {
public:
    virtual ~CinematicBehaviour() = default;

    /// A descriptive label for the people who write cinematics.
    std::string name;
    /// Seconds after the behaviours' start before this one starts (not started when the cinematic
    /// finishes first).
    float Delay = 0;
    /// The controller that started it (none before the start).
    CinematicController* CC = nullptr;

    /// The name content gives the behaviour's kind ("MovePlayer").
    virtual const char* TypeName() const = 0;
    virtual void StartBehavior(CinematicController& controller) = 0;
    virtual void FinishBehavior() = 0;

    /// The fields of the concrete behaviour, after "name" and "Delay".
    virtual void Read(uv::FieldReader& reader) = 0;
    virtual uv::OrderedJson Write() const = 0;
};

/// Gives a behaviour its Read and Write from its `fields` list.
template <class Derived>
class BehaviourFields : public CinematicBehaviour {
public:
    void Read(uv::FieldReader& reader) override
    {
        reader("name", name);
        reader("Delay", Delay);
        static_cast<Derived*>(this)->fields(reader);
    }
    uv::OrderedJson Write() const override
    {
        uv::FieldWriter writer;
        writer("behaviour", std::string(TypeName()));
        writer("name", name);
        writer("Delay", Delay);
        const_cast<Derived*>(static_cast<const Derived*>(this))->fields(writer);
        return writer.Result();
    }
};

using CinematicBehaviours = std::vector<std::unique_ptr<CinematicBehaviour>>;

/// A new behaviour of a type name, or none for a name no behaviour has.
std::unique_ptr<CinematicBehaviour> MakeCinematicBehaviour(const std::string& type);
/// The type names MakeCinematicBehaviour knows, comma-separated (for error messages).
std::string CinematicBehaviourNames();

namespace uv {
/// A list of behaviours: each a JSON object with its "behaviour" (the type name) and its fields; an unknown type or field
/// is a content error naming the place.
template <>
struct FieldTraits<CinematicBehaviours> {
    static void Read(const Json& j, CinematicBehaviours& out, FieldReader& r);
    static OrderedJson Write(const CinematicBehaviours& v);
};
}  // namespace uv
