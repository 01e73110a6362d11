// Fuzz target for the window runs' input script (UNDERVEIN_INPUT_SCRIPT, src/app/InputScript). A
// script that does not read says why, naming the file; one that reads pushes its events into
// SDL's queue (SDL's event part alone, no window) for the first frames.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../support/scratch_content.h"
#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool sdl = SDL_Init(SDL_INIT_EVENTS) == 0;
    const std::filesystem::path file =
        uv::fuzz::WriteScratch("input.script", std::string_view(reinterpret_cast<const char*>(data), size));
    InputScript script;
    std::string error;
    if (!script.Load(file.string(), error)) {
        if (error.rfind(file.string() + ":", 0) != 0) std::abort();
        return 0;
    }
    if (sdl) {
        for (long frame = 1; frame <= 4; ++frame) script.Push(frame, 1);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    return 0;
}
