// The behaviours content may name, and the reading of a controller's list of them.
#include <functional>
#include <utility>

#include "cinematics/ActiveEvent.h"
#include "cinematics/CameraChange.h"
#include "cinematics/CinematicBehaviour.h"
#include "cinematics/Dialogs.h"
#include "cinematics/MoveNpc.h"
#include "cinematics/MovePlayer.h"
#include "cinematics/PlayAnimation.h"

namespace {

// Pairs a content name with the function that makes a new behaviour of that kind.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<CinematicBehaviour>()> make;
};

// The name comes from the type's own kTypeName, so the table needs no second spelling of it. T
// must be constructible without arguments.
template <class T>
Kind KindOf()
{
    return {T::kTypeName, [] { return std::make_unique<T>(); }};
}

// Built on the first call and kept. Both the lookup and the list of names in error messages read
// it, so a new behaviour becomes known to content by being added here.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {KindOf<ActiveEvent>(), KindOf<CameraChange>(), KindOf<MovePlayer>(),
                                            KindOf<MoveNpc>(),     KindOf<PlayAnimation>(), KindOf<Dialogs>()};
    return kinds;
}

}  // namespace

std::unique_ptr<CinematicBehaviour> MakeCinematicBehaviour(const std::string& type)
{
    for (const Kind& kind : Kinds()) {
        if (type == kind.name) return kind.make();
    }
    return nullptr;
}

std::string CinematicBehaviourNames()
{
    std::string names;
    for (const Kind& kind : Kinds()) names += (names.empty() ? "" : ", ") + std::string(kind.name);
    return names;
}

namespace uv {

// Gathers the entries in a local list and replaces `out` only after the last one has been read.
// Fail is relied on not to return, as the code after each check uses the value just checked.
void FieldTraits<CinematicBehaviours>::Read(const Json& j, CinematicBehaviours& out, FieldReader& r)
{
    if (!j.is_array()) r.Fail("a list of behaviours", j);
    CinematicBehaviours list;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& entry = j[i];
        // Each entry has its own reader with its index on the path, so trouble in the third entry
        // is reported under "/2".
        FieldReader reader(entry, r.Path() + "/" + std::to_string(i), r.Context());
        if (!entry.is_object()) reader.Fail("a behaviour object", entry);
        const auto type = entry.find("behaviour");
        if (type == entry.end() || !type->is_string())
            reader.Fail("a \"behaviour\", one of " + CinematicBehaviourNames());
        std::unique_ptr<CinematicBehaviour> behaviour = MakeCinematicBehaviour(type->get<std::string>());
        if (!behaviour)
            reader.Fail("unknown behaviour '" + type->get<std::string>() + "', expected one of " + CinematicBehaviourNames());
        behaviour->Read(reader);
        // The "behaviour" key was taken straight from the JSON, not through the reader, so it is
        // named here to keep it from counting as an unknown field.
        reader.Finish({"behaviour"});
        list.push_back(std::move(behaviour));
    }
    out = std::move(list);
}

OrderedJson FieldTraits<CinematicBehaviours>::Write(const CinematicBehaviours& v)
{
    OrderedJson a = OrderedJson::array();
    for (const auto& behaviour : v) a.push_back(behaviour->Write());
    return a;
}

}  // namespace uv
