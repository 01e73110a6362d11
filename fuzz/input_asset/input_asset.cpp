// Fuzz target: action-asset text into the reader. Broken text must end in a ContentError; any
// other exception, a crash or a sanitizer report is a fault. A read asset is also enabled and
// updated once with some device input, so that what the reader accepts is also safe to run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/content/content_error.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<uv::input::ActionAsset> asset;
    try {
        asset = uv::input::ActionAsset::FromJson(text, "input/Fuzz.json");
    } catch (const uv::ContentError&) {
        return 0;
    }
    uv::World world;
    uv::input::detail::AttachAsset(*asset, world);
    asset->Enable();
    uv::input::InjectKey(world, uv::input::Key::W, true);
    uv::input::InjectGamepadAdded(world);
    uv::input::InjectStick(world, uv::input::GamepadStick::Left, {0.7f, 0.7f});
    uv::input::InjectTouch(world, 1, true, {3, 4});
    world.Step(1.0f / 60.0f);
    asset->SetBindingMask(uv::input::BindingMask::FromGroups("Keyboard"));
    world.Step(1.0f / 60.0f);
    asset->Disable();
    asset.reset();
    return 0;
}
