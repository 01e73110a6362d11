#pragma once
// Developer log. Lines go to standard error; tests can capture them.
#include <string>
#include <string_view>
#include <vector>

namespace uv::log {

enum class Level { Info, Warn, Error };

/// Writes one developer line. These lines carry no data that the game reads back.
void Write(Level level, std::string_view text);
inline void Info(std::string_view text) { Write(Level::Info, text); }
inline void Warn(std::string_view text) { Write(Level::Warn, text); }
inline void Error(std::string_view text) { Write(Level::Error, text); }

/// While alive, collects every line written (and still prints errors only when `echo` is set).
class Capture {
public:
    explicit Capture(bool echo = false);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    /// Every line captured so far, without the level prefix.
    const std::vector<std::string>& Lines() const { return lines_; }
    /// True when some captured line contains `text`.
    bool Contains(std::string_view text) const;
    /// Number of captured lines equal to `text`.
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend void Write(Level, std::string_view);
    std::vector<std::string> lines_;
    bool echo_;
    Capture* previous_;
};

/// Silences Info lines (used by benchmarks and the headless runner's --quiet).
void SetQuiet(bool quiet);

/// The last lines written are kept, quiet or not, for a crash report: at most kRecentLines, each
/// cut at kRecentLineBytes bytes.
inline constexpr int kRecentLines = 500;
inline constexpr int kRecentLineBytes = 240;
/// Writes the kept lines, oldest first and each with its level prefix and a line break, to a file
/// descriptor. Uses only write(2) on memory set aside at start: safe inside a signal handler.
void WriteRecentLines(int fd);
/// The kept lines, oldest first, as WriteRecentLines writes them (tests).
std::vector<std::string> RecentLines();

}  // namespace uv::log
