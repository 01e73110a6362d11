// Feeds arbitrary bytes to the content loader as an object template and as a data asset. Any
// outcome but a built object or a ContentError is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/content/content_error.h"
#include "platform/content/packaged.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = [] {
        uv::packaged::SetRoot(UV_SOURCE_DIR "/content");
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    uv::Json j = uv::Json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;

    auto world = std::make_unique<uv::World>();
    uv::ObjectTemplate tmpl;
    tmpl.path = "fuzz/input";
    tmpl.root = j;
    try {
        uv::Object* o = uv::Spawn(tmpl);
        world->Step(1.0f / 60.0f);
        world->Destroy(o);
        world->Step(1.0f / 60.0f);
    } catch (const uv::ContentError&) {
    }

    // The same bytes as a data asset of whichever type they name.
    if (j.is_object() && j.contains("type") && j["type"].is_string()) {
        if (const uv::AssetType* type = uv::AssetRegistry::Find(j["type"].get<std::string>())) {
            auto asset = type->create();
            uv::ReadContext ctx;
            ctx.file = "fuzz/input.json";
            try {
                uv::FieldReader r(j, "", ctx);
                type->read(*asset, r);
                r.Finish({"type"});
            } catch (const uv::ContentError&) {
            }
        }
    }
    world.reset();
    uv::resources::Clear();
    return 0;
}
