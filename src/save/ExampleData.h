#pragma once
// The save tool's sample component: it keeps one value of each typed form and a record in a
// SaveData. Store (the S key) saves them all and writes the file; Load (the L key) reads the file
// and loads them back. It plays no part in the game.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "save/SaveData.h"

namespace Corvanel::Save {

/// The sample record.
struct Example {
    int PlayerIndex = 0;
    std::string PlayerTag;

    template <class V>
    void fields(V& v)
    {
        v("PlayerIndex", PlayerIndex);
        v("PlayerTag", PlayerTag);
    }
    bool operator==(const Example&) const = default;
};

class ExampleData : public uv::Component {
public:
    enum class ValuesKeys {
        PlayerName = 0,
        SuperJump = 1,
        Hp = 2,
        Damage = 3,
        MinimapPosition = 4,
        Position = 5,
        CustomClass = 6
    };

    std::string PlayerName;
    bool SuperJump = false;
    int Hp = 0;
    float Damage = 0;
    uv::Vec2 MinimapPosition;
    uv::Vec3 Position;
    Example CustomClass;

    /// Stores every value under its key and writes the save file.
    Status Store();
    /// Reads the save file and loads every value back. A value that cannot be loaded keeps its
    /// current content; the first such error is returned after the others were loaded.
    Status Load();

    const SaveData& Data() const { return data_; }

protected:
    /// The S key stores every value and writes the file; the L key reads the file back.
    void Update() override;

private:
    SaveData data_;
};

/// The key text of each value: the member's name.
std::string_view ToString(ExampleData::ValuesKeys key);

}  // namespace Corvanel::Save
