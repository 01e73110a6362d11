/*
 * Shows a full round trip through SaveData: the component's public members are copied into data_
 * under enum keys and written to the file, then read from the file into data_ and copied out
 * again. Update drives both directions from the keyboard and logs a failure. Store and Load must
 * name the same key for the same member, or a value comes back in the wrong place.
 */
#include "save/ExampleData.h"

#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace Corvanel::Save {

std::string_view ToString(ExampleData::ValuesKeys key)
{
    using K = ExampleData::ValuesKeys;
    // Without a default case the compiler can warn when a new key has no text; the return after
    // the switch serves values outside the enum.
    switch (key) {
        case K::PlayerName:
            return "PlayerName";
        case K::SuperJump:
            return "SuperJump";
        case K::Hp:
            return "Hp";
        case K::Damage:
            return "Damage";
        case K::MinimapPosition:
            return "MinimapPosition";
        case K::Position:
            return "Position";
        case K::CustomClass:
            return "CustomClass";
    }
    return "Unknown";
}

Status ExampleData::Store()
{
    using K = ValuesKeys;
    data_.SaveValue(K::PlayerName, PlayerName);
    data_.SaveValue(K::SuperJump, SuperJump);
    data_.SaveValue(K::Hp, Hp);
    data_.SaveValue(K::Damage, Damage);
    data_.SaveValue(K::MinimapPosition, MinimapPosition);
    data_.SaveValue(K::Position, Position);
    data_.SaveValue(K::CustomClass, CustomClass);
    // The calls above fill data_; this one writes the file, and its status is the one returned.
    return data_.SaveDataFile();
}

Status ExampleData::Load()
{
    if (Status loaded = data_.LoadDataFile(); !loaded) return loaded;
    // Loading can succeed without having read a save; stopping here leaves the members as they
    // are.
    if (!data_.SuccessLoad()) return Status::Error("there is no save file to load");
    using K = ValuesKeys;
    Status first;
    // Remembers the first failure and lets the rest go on: if Hp and Position both fail,
    // CustomClass is still loaded and Hp's error is returned.
    auto keep = [&first](Status s) {
        if (first.ok() && !s.ok()) first = std::move(s);
    };
    keep(data_.LoadValue(K::PlayerName, PlayerName));
    keep(data_.LoadValue(K::SuperJump, SuperJump));
    keep(data_.LoadValue(K::Hp, Hp));
    keep(data_.LoadValue(K::Damage, Damage));
    keep(data_.LoadValue(K::MinimapPosition, MinimapPosition));
    keep(data_.LoadValue(K::Position, Position));
    keep(data_.LoadValue(K::CustomClass, CustomClass));
    return first;
}

void ExampleData::Update()
{
    uv::World& world = GetObject().GetWorld();
    Status status;
    if (uv::input::WasKeyPressedThisFrame(world, uv::input::Key::S)) status = Store();
    // Checked after S, so with both keys in one frame the file is written before it is read.
    if (uv::input::WasKeyPressedThisFrame(world, uv::input::Key::L)) status = Load();
    // A new Status is ok, so frames without either key log nothing.
    if (!status.ok()) uv::log::Error("example data: " + status.message());
}

}  // namespace Corvanel::Save

using Corvanel::Save::ExampleData;
UV_REGISTER_COMPONENT(ExampleData);
