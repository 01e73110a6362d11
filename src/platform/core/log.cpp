/*
 * Sends each developer line to standard error and keeps a copy in a fixed ring that can be dumped
 * later. Write drives it all: the ring first, then the newest Capture, then the quiet filter, then
 * printing. The two readers at the end walk the same ring from its oldest line.
 */
#include "platform/core/log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace uv::log {
namespace {
Capture* g_capture = nullptr;
bool g_quiet = false;

const char* Prefix(Level level)
{
    switch (level) {
        case Level::Info: return "";
        case Level::Warn: return "warning: ";
        case Level::Error: return "error: ";
    }
    return "";
}

/// A ring of the last lines in static memory: a crash handler reads it without allocating.
struct RecentRing {
    // The extra byte holds the line break. Slots have no terminating null, so readers must go by
    // `length`.
    char text[kRecentLines][kRecentLineBytes + 1];
    int length[kRecentLines];
    int next = 0;   // the slot the next line goes to
    int count = 0;  // lines kept, up to kRecentLines
};
RecentRing g_recent{};

void Keep(Level level, std::string_view text)
{
    RecentRing& r = g_recent;
    const char* prefix = Prefix(level);
    const size_t p = std::strlen(prefix);
    char* slot = r.text[r.next];
    // The prefix counts towards the limit: "warning: " takes 9 of the 240 bytes, leaving 231 for
    // the text.
    const size_t n = std::min<size_t>(kRecentLineBytes, p + text.size());
    std::memcpy(slot, prefix, std::min(p, n));
    if (n > p) std::memcpy(slot + p, text.data(), n - p);
    slot[n] = '\n';
    r.length[r.next] = static_cast<int>(n + 1);
    r.next = (r.next + 1) % kRecentLines;
    if (r.count < kRecentLines) ++r.count;
}
}  // namespace

void Write(Level level, std::string_view text)
{
    // Comes before the returns below, so captured and quieted lines still reach the ring.
    Keep(level, text);
    if (g_capture != nullptr) {
        g_capture->lines_.emplace_back(text);
        if (!g_capture->echo_) return;
    }
    if (level == Level::Info && g_quiet) return;
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

// Captures nest through `previous_`: the newest takes the lines and the one beneath gets none
// meanwhile. Destroy them in reverse order of creation, or `g_capture` is restored to the wrong
// one.
Capture::Capture(bool echo) : echo_(echo), previous_(g_capture) { g_capture = this; }
Capture::~Capture() { g_capture = previous_; }

bool Capture::Contains(std::string_view text) const
{
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

int Capture::Count(std::string_view text) const
{
    int n = 0;
    for (const auto& line : lines_) n += line == text ? 1 : 0;
    return n;
}

void SetQuiet(bool quiet) { g_quiet = quiet; }

void WriteRecentLines(int fd)
{
    const RecentRing& r = g_recent;
    // Until the ring fills, next equals count and this gives 0. Once full, the slot due to be
    // overwritten is the oldest: next 3 gives (3 - 500 + 500) % 500 = 3.
    const int first = (r.next - r.count + kRecentLines) % kRecentLines;
    for (int i = 0; i < r.count; ++i) {
        const int slot = (first + i) % kRecentLines;
        const char* p = r.text[slot];
        size_t left = static_cast<size_t>(r.length[slot]);
        while (left > 0) {
            // write may take part of a line, so the loop goes on from where it stopped; an error
            // or zero ends the whole dump.
            const ssize_t w = ::write(fd, p, left);
            if (w <= 0) return;
            p += w;
            left -= static_cast<size_t>(w);
        }
    }
}

std::vector<std::string> RecentLines()
{
    const RecentRing& r = g_recent;
    std::vector<std::string> out;
    const int first = (r.next - r.count + kRecentLines) % kRecentLines;
    for (int i = 0; i < r.count; ++i) {
        const int slot = (first + i) % kRecentLines;
        out.emplace_back(r.text[slot], static_cast<size_t>(r.length[slot]));
    }
    return out;
}

}  // namespace uv::log
