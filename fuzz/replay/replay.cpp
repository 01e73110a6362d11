// Fuzz target for recorded runs (the replay file). A recording that reads is written out again,
// header, entries and end, and that text must read back to the same text: what the recorder writes
// from a run the reader took in is a recording the reader takes in, unchanged. Each entry's line is
// also formatted into a buffer without allocating, as the recorder does, and must match.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "replay/ReplayFile.h"

namespace {

std::string Write(const Replay& r)
{
    std::string text = replayfile::HeaderText(r.header);
    for (const auto& e : r.entries) {
        std::string line = replayfile::EntryLine(e);
        char buf[1024];
        const size_t n = replayfile::FormatEntry(e, buf, sizeof buf);
        if (n == 0 || std::string(buf, n) != line) std::abort();
        text += line;
    }
    if (r.frames >= 0) {
        if (r.crashed) {
            char buf[32];
            text.append(buf, replayfile::CrashLine(r.frames, buf));
        } else {
            text += replayfile::EndLine(r.frames);
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!replayfile::Parse(text, replay, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = Write(replay);
    Replay again;
    if (!replayfile::Parse(written, again, error)) std::abort();
    if (Write(again) != written || again.frames != replay.frames || again.crashed != replay.crashed ||
        again.entries.size() != replay.entries.size() || again.header.files.size() != replay.header.files.size()) {
        std::abort();
    }
    for (size_t i = 0; i < replay.entries.size(); ++i) {
        const auto* a = std::get_if<uv::input::RecordedEvent>(&replay.entries[i].what);
        const auto* b = std::get_if<uv::input::RecordedEvent>(&again.entries[i].what);
        if ((a == nullptr) != (b == nullptr) || (a != nullptr && a->name != b->name)) std::abort();
    }
    for (size_t i = 0; i < replay.header.files.size(); ++i) {
        if (again.header.files[i].bytes != replay.header.files[i].bytes) std::abort();
    }
    return 0;
}
