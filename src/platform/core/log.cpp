#include "platform/core/log.h"

#include <cstdio>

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
}  // namespace

void Write(Level level, std::string_view text)
{
    if (g_capture != nullptr) {
        g_capture->lines_.emplace_back(text);
        if (!g_capture->echo_) return;
    }
    if (level == Level::Info && g_quiet) return;
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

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

}  // namespace uv::log
