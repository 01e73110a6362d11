#pragma once
// A recorded run as a file: a header (the build's version, the content's hash, the seed, the start
// scene, the files of the data folder as the run found them) and the run's input, each line with
// the frame it is fed before. Lines of text, floats kept as their bits, so that a recording made by
// one build reads the same in any other.
//
//   undervein-replay 1
//   version v0.1.0-243-g1234abc
//   content 9f1c2e...            the content hash (ContentHash.h)
//   seed 7
//   scene Biome_1                "-" for the game's start scene
//   file prefs.json 7b22...      a file of the data folder, its bytes in hex
//   run
//   1 d 3c888889                 from frame 1 on the frame lasts this float (bits)
//   12 i 0 2 1 1 3 7 3f800000    a device event: op layout source count slot id values [name]
//   40 p 0 0 43200000 43700000 0 a pointer input: kind id x y button
//   41 f                         the window lost the focus
//   end 3600                     the run stepped 3600 frames
//   crash 31                     or: the run crashed in frame 31 (written by the crash handler)
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/ui.h"

struct ReplayHeader {
    static constexpr int kFormat = 1;
    std::string version;
    uint64_t contentHash = 0;
    uint64_t seed = 0;
    /// Empty: the game's start scene.
    std::string scene;
    struct File {
        /// Relative to the data folder, with '/' between parts.
        std::string path;
        std::string bytes;
    };
    std::vector<File> files;
};

/// From this frame on the frame lasts `seconds`.
struct ReplayFrameDelta {
    float seconds = 0;
};
/// The window lost the focus.
struct ReplayFocusLost {};

struct ReplayEntry {
    using FrameDelta = ReplayFrameDelta;
    using FocusLost = ReplayFocusLost;
    /// The frame (counted from 1) before whose step the entry is fed.
    long frame = 0;
    std::variant<FrameDelta, uv::input::RecordedEvent, uv::ui::RecordedPointer, FocusLost> what;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEntry> entries;
    /// Frames the run stepped; -1 when the file has no end (the run was killed).
    long frames = -1;
    /// The end is a crash's: `frames` is the frame the run crashed in.
    bool crashed = false;
};

namespace replayfile {
/// The header's lines up to and including "run".
std::string HeaderText(const ReplayHeader& header);
/// One entry's line.
std::string EntryLine(const ReplayEntry& entry);
/// The same line written into `out` without allocating (a device's name in hex may need up to
/// 520 bytes more than a plain entry's 120); returns its length, or 0 when `cap` is too small.
size_t FormatEntry(const ReplayEntry& entry, char* out, size_t cap);
std::string EndLine(long frames);
/// "crash <frame>\n" into `buf` (at least 32 bytes) without allocating, for a signal handler;
/// returns its length.
size_t CrashLine(long frame, char* buf);
/// Reads a whole recording; false with `error` naming the line and what is wrong.
bool Parse(const std::string& text, Replay& out, std::string& error);
/// 64-bit numbers as 16 hexadecimal digits.
std::string Hex64(uint64_t value);
}  // namespace replayfile
