#pragma once
// Scripted device input for window runs (tests and docs): UNDERVEIN_INPUT_SCRIPT names a file of
// lines "<frame> <event> <arguments>", and each event is pushed into SDL's own event queue at the
// start of its frame, so it reaches the game exactly as a real mouse or keyboard would.
//
//   12 mouse-down 120 420     press the left button at window pixel (120, 420), from the top-left
//   14 mouse-move 180 420     move the pointer (the button stays as it is)
//   60 mouse-up 180 420
//   70 key-down Escape        SDL key names ("A", "Space", "Escape", "Left", ...)
//   72 key-up Escape
//
// Blank lines and lines starting with '#' are ignored.
#include <cstdint>
#include <string>
#include <vector>

class InputScript {
public:
    /// Reads the script; false with `error` naming the line on a bad file.
    bool Load(const std::string& path, std::string& error);
    /// Pushes the events of `frame` into SDL's queue (SDL must be running).
    void Push(long frame, uint32_t windowId) const;
    bool Empty() const { return events_.empty(); }

private:
    enum class Kind { MouseDown, MouseMove, MouseUp, KeyDown, KeyUp };
    struct Event {
        long frame = 0;
        Kind kind = Kind::MouseMove;
        int x = 0, y = 0;
        int32_t key = 0;
    };
    std::vector<Event> events_;
};
