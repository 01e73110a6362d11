#include "platform/audio/audio_library.h"

#include <dlfcn.h>

#include <optional>

namespace uv::audio {
namespace {
/// The library as the build found it (its soname), then the same file by its full path.
constexpr const char* kLibraryNames[] = {UV_MIXER_LIBRARY, UV_MIXER_LIBRARY_PATH};

std::optional<MixerLibrary> g_mixer;
std::string g_error;

template <typename Fn>
bool Bind(void* handle, const char* name, Fn& out)
{
    void* symbol = dlsym(handle, name);
    // POSIX promises that a function's address converts through void*.
    out = reinterpret_cast<Fn>(symbol);
    if (symbol == nullptr) g_error = std::string("SDL_mixer has no ") + name;
    return symbol != nullptr;
}

void Load()
{
    void* handle = nullptr;
    for (const char* name : kLibraryNames) {
        handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) break;
    }
    if (handle == nullptr) {
        const char* why = dlerror();
        g_error = std::string("SDL_mixer cannot be loaded (") + (why != nullptr ? why : UV_MIXER_LIBRARY) + ")";
        return;
    }
    MixerLibrary m;
    const bool all = Bind(handle, "Mix_OpenAudio", m.OpenAudio) && Bind(handle, "Mix_CloseAudio", m.CloseAudio) &&
                     Bind(handle, "Mix_AllocateChannels", m.AllocateChannels) &&
                     Bind(handle, "Mix_LoadWAV", m.LoadWAV) && Bind(handle, "Mix_LoadMUS", m.LoadMUS) &&
                     Bind(handle, "Mix_FreeChunk", m.FreeChunk) && Bind(handle, "Mix_FreeMusic", m.FreeMusic) &&
                     Bind(handle, "Mix_PlayChannel", m.PlayChannel) && Bind(handle, "Mix_PlayMusic", m.PlayMusic) &&
                     Bind(handle, "Mix_HaltChannel", m.HaltChannel) && Bind(handle, "Mix_HaltMusic", m.HaltMusic) &&
                     Bind(handle, "Mix_Volume", m.Volume) && Bind(handle, "Mix_VolumeMusic", m.VolumeMusic) &&
                     Bind(handle, "Mix_Playing", m.Playing) && Bind(handle, "Mix_PlayingMusic", m.PlayingMusic);
    // The library stays loaded for the rest of the run: clips keep pointers into it.
    if (all) g_mixer = m;
}
}  // namespace

const MixerLibrary* LoadMixer(std::string& error)
{
    static const bool tried = (Load(), true);
    (void)tried;
    if (!g_mixer) error = g_error;
    return g_mixer ? &*g_mixer : nullptr;
}

const MixerLibrary& Mixer()
{
    return *g_mixer;
}

}  // namespace uv::audio
