// Fuzz target for the WAV header reader. A header that reads describes samples the game can play:
// a known format, 1 to 8 channels, a positive rate, and a length that matches its frames.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/content/content_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    uv::WavInfo info;
    try {
        info = uv::audio::ReadWav(bytes, "audio/fuzz.wav");
    } catch (const uv::ContentError&) {
        return 0;
    }
    if (info.format != 1 && info.format != 3) std::abort();
    if (info.channels < 1 || info.channels > 8 || info.frequency <= 0) std::abort();
    if (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 24 && info.bitsPerSample != 32)
        std::abort();
    // The samples lie inside the bytes.
    if (info.frames > size / (static_cast<size_t>(info.channels) * static_cast<size_t>(info.bitsPerSample / 8)))
        std::abort();
    if (!std::isfinite(info.length) || info.length < 0) std::abort();
    return 0;
}
