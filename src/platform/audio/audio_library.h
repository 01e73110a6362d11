#pragma once
// SDL_mixer, loaded when the sound device opens: a run that never opens it (headless, the tests)
// never maps the library or the many decoders it brings, which cost a start-up more than the
// game's own content does. Only the audio module includes this header.
#include <SDL_mixer.h>

#include <string>

namespace uv::audio {

/// The SDL_mixer functions the game calls.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
};

/// Loads SDL_mixer on the first call (later calls return the same table). Null, with the reason in
/// `error`, when the library or one of its functions is missing: the game then plays silently.
const MixerLibrary* LoadMixer(std::string& error);

/// The loaded functions; only after LoadMixer has succeeded (the device is open).
const MixerLibrary& Mixer();

}  // namespace uv::audio
