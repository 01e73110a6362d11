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
//
// Once TakeOverDevices is called the script is the run's only input: what the display itself
// reports of its mouse, keyboard, touch screen, gamepads and window focus is left out. The X
// server's pointer stands wherever it stands and enters the window when the server gets round to
// it, and SDL hands on focus changes after a delay of its own clock: on a busy machine these would
// reach the game on other frames and the run would not repeat.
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
    /// From now on SDL's queue takes device and focus events only from Push (SDL must be running);
    /// the ones already queued are dropped. Ends with ReleaseDevices or SDL_Quit.
    static void TakeOverDevices();
    static void ReleaseDevices();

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
