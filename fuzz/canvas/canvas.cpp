// Fuzz target for interface canvases (UICanvas/<name>.json, object templates of canvases, panels
// and widgets). The input is written into a scratch copy of the content folder and spawned as the
// game spawns a canvas (ui::SpawnCanvas, which also checks the tree it built), then laid out and
// stepped at two screen sizes and two interface scales, with points taken to and from the screen
// on each canvas. Any outcome but a built canvas or a ContentError is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../support/scratch_content.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uv::log::Capture quiet;
    uv::fuzz::WriteContent("UICanvas/Fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        uv::World world;
        try {
            uv::Object* canvas = uv::ui::SpawnCanvas("Fuzz");
            uv::render::SetHeadlessScreenSize({960, 540});
            world.Step(1.0f / 60.0f);
            uv::render::SetHeadlessScreenSize({333, 1000});
            uv::ui::SetInterfaceScale(1.75f);
            world.Step(1.0f / 60.0f);
            for (const uv::Canvas* c : canvas->GetComponentsInChildren<uv::Canvas>(true)) {
                (void)c->CanvasToScreen({10, 20});
                (void)c->ScreenToCanvas({5, 995});
            }
            world.Destroy(canvas);
            world.Step(1.0f / 60.0f);
        } catch (const uv::ContentError&) {
        }
    }
    uv::render::SetHeadlessScreenSize({960, 540});
    uv::ui::SetInterfaceScale(1.0f);
    uv::resources::Clear();
    return 0;
}
