// The WAV header reader: every sound file is checked here before SDL_mixer sees it, so a broken
// file is a content error naming the file instead of a silent failure or a bad read.
#include <cstring>

#include "platform/audio/audio.h"
#include "platform/content/content_error.h"

namespace uv::audio {
namespace {

// Walks the chunks of a WAV file held in memory and returns its format, frame count and length,
// throwing a ContentError at the first thing wrong. The two little-endian readers do no bounds
// check, so ReadWav makes sure the bytes exist before it calls them. The format chunk has to come
// before the samples, because its block size is what divides the data size into frames. The walk
// ends at the first data chunk, and no sample is decoded.
uint32_t U32(std::string_view b, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Each byte goes through unsigned char first: where plain char is signed, a byte above 0x7F would
// spread its sign over the other one. Bytes 44 AC give 0xAC44, which is 44100.
uint16_t U16(std::string_view b, size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                         << 8);
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

}  // namespace

WavInfo ReadWav(std::string_view bytes, const std::string& file)
{
    // The length test comes first because substr(8, 4) throws std::out_of_range on a text shorter
    // than 8 bytes. The size stored in bytes 4 to 7 is not read; the real length of the text is
    // the bound.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        throw ContentError(file, "/RIFF", "expected a WAV file (RIFF WAVE header)");
    WavInfo info;
    bool haveFormat = false;
    size_t blockAlign = 0;
    size_t at = 12;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8)
            throw ContentError(file, "/chunk at byte " + std::to_string(at), "a chunk header is cut off");
        std::string id(bytes.substr(at, 4));
        size_t size = U32(bytes, at + 4);
        size_t body = at + 8;
        // The header check above keeps body within the file, so this subtraction cannot wrap,
        // while body + size could where size_t has 32 bits.
        if (size > bytes.size() - body)
            throw ContentError(
                file, "/" + id,
                "the chunk runs past the end of the file (" + std::to_string(size) + " bytes)");
        if (id == "fmt ") {
            if (size < 16) throw ContentError(file, "/fmt", "expected at least 16 bytes of format");
            uint16_t format = U16(bytes, body);
            if (format == kExtensible) {
                // The sub-format begins 24 bytes into the body and its first two bytes are the
                // real format code, hence at least 26.
                if (size < 26)
                    throw ContentError(file, "/fmt", "an extensible format without its sub-format");
                format = U16(bytes, body + 24);
            }
            info.format = format;
            info.channels = U16(bytes, body + 2);
            uint32_t rate = U32(bytes, body + 4);
            blockAlign = U16(bytes, body + 12);
            info.bitsPerSample = U16(bytes, body + 14);
            if (format != kPcm && format != kFloat)
                throw ContentError(
                    file, "/fmt",
                    "expected integer PCM or float samples, found format " + std::to_string(format));
            if (info.channels < 1 || info.channels > 8)
                throw ContentError(file, "/fmt",
                                   "expected 1 to 8 channels, found " + std::to_string(info.channels));
            // Tested while still unsigned, so the cast to int below cannot overflow and the length
            // is never divided by zero.
            if (rate < 1000 || rate > 384000)
                throw ContentError(
                    file, "/fmt",
                    "expected 1000 to 384000 samples per second, found " + std::to_string(rate));
            info.frequency = static_cast<int>(rate);
            bool bitsOk = format == kFloat ? info.bitsPerSample == 32
                                           : (info.bitsPerSample == 8 || info.bitsPerSample == 16 ||
                                              info.bitsPerSample == 24 || info.bitsPerSample == 32);
            if (!bitsOk)
                throw ContentError(
                    file, "/fmt",
                    "unsupported sample size of " + std::to_string(info.bitsPerSample) + " bits");
            // Stereo 16-bit sound must state 2 * 2 = 4. As channels and bits are already checked,
            // a match also means blockAlign is at least 1, which the remainder and division in the
            // data branch rely on.
            if (blockAlign !=
                static_cast<size_t>(info.channels) * static_cast<size_t>(info.bitsPerSample / 8))
                throw ContentError(file, "/fmt", "the block size does not match channels × sample size");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) throw ContentError(file, "/data", "the samples come before the format chunk");
            if (size == 0) throw ContentError(file, "/data", "the sound has no samples");
            if (size % blockAlign != 0)
                throw ContentError(file, "/data", "the samples end in the middle of a frame");
            // For example, 88200 bytes of 4-byte frames are 22050 frames, which at 44100 per
            // second last 0.5 seconds.
            info.frames = size / blockAlign;
            info.length = static_cast<float>(static_cast<double>(info.frames) / info.frequency);
            return info;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    throw ContentError(file, haveFormat ? "/data" : "/fmt",
                       haveFormat ? "no samples (data chunk)" : "no format chunk");
}

}  // namespace uv::audio
