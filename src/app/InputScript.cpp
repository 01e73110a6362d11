/*
 * Turns a text script of timed mouse and key events into SDL events, and can shut the real devices
 * out meanwhile. Load parses the lines into events_, and Push later queues the entries of one
 * frame. The filter OnlyTheScript judges an event by its type, which is the same for scripted and
 * real input, so g_pushing tells them apart: Push raises it around its own SDL_PushEvent call.
 * Load has to succeed before Push has anything to send.
 */
#include "app/InputScript.h"

#include <SDL.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace {
/// Set while Push hands the script's events to SDL.
std::atomic<bool> g_pushing{false};  // the filter may run on another thread of SDL's

/// Input that a device or the window system reports: keys, text, mouse, gamepads, touch and
/// gestures (SDL numbers them from SDL_KEYDOWN up to the clipboard's event), and the window's
/// pointer and focus changes.
bool FromTheDevices(const SDL_Event& e)
{
    // SDL_QUIT is numbered below SDL_KEYDOWN, so a request to quit still gets through while the
    // devices are shut out.
    if (e.type >= SDL_KEYDOWN && e.type < SDL_CLIPBOARDUPDATE) return true;
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_TAKE_FOCUS: return true;
        default: return false;
    }
}

// For SDL a result of 1 keeps the event and 0 drops it.
int OnlyTheScript(void*, SDL_Event* e)
{
    return g_pushing || !FromTheDevices(*e) ? 1 : 0;
}
}  // namespace

bool InputScript::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string first;
        // A blank line gives no first word, so the read fails and the line is skipped, though it
        // still counts in number.
        if (!(words >> first) || first[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        Event e;
        std::string kind;
        try {
            size_t used = 0;
            // stol throws on text without a number and on overflow, but it stops quietly at a
            // tail: "12x" gives 12 with used at 2 of 3 characters. The check below throws for that
            // too, so every bad frame ends in the same message.
            e.frame = std::stol(first, &used);
            if (used != first.size() || e.frame < 1) throw std::invalid_argument("frame");
        } catch (const std::exception&) {
            error = where + "a frame number from 1 was expected, not '" + first + "'";
            return false;
        }
        words >> kind;
        if (kind == "mouse-down" || kind == "mouse-move" || kind == "mouse-up") {
            e.kind = kind == "mouse-down" ? Kind::MouseDown : kind == "mouse-up" ? Kind::MouseUp : Kind::MouseMove;
            if (!(words >> e.x >> e.y)) {
                error = where + kind + " needs a window pixel: x y";
                return false;
            }
        } else if (kind == "key-down" || kind == "key-up") {
            e.kind = kind == "key-down" ? Kind::KeyDown : Kind::KeyUp;
            std::string name;
            words >> name;
            e.key = SDL_GetKeyFromName(name.c_str());
            if (e.key == SDLK_UNKNOWN) {
                error = where + "unknown key '" + name + "'";
                return false;
            }
        } else {
            error = where + "unknown event '" + kind + "' (mouse-down, mouse-move, mouse-up, key-down, key-up)";
            return false;
        }
        // Entries are added to what events_ already holds, so the lines before a bad one stay
        // there after a false return.
        events_.push_back(e);
    }
    return true;
}

void InputScript::Push(long frame, uint32_t windowId) const
{
    // The whole list is searched, so the script's lines need not be sorted by frame; events of one
    // frame go out in file order.
    for (const Event& e : events_) {
        if (e.frame != frame) continue;
        SDL_Event ev{};
        switch (e.kind) {
            case Kind::MouseDown:
            case Kind::MouseUp:
                ev.type = e.kind == Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                ev.button.windowID = windowId;
                ev.button.button = SDL_BUTTON_LEFT;
                ev.button.state = e.kind == Kind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
                ev.button.clicks = 1;
                ev.button.x = e.x;
                ev.button.y = e.y;
                break;
            case Kind::MouseMove:
                ev.type = SDL_MOUSEMOTION;
                ev.motion.windowID = windowId;
                ev.motion.x = e.x;
                ev.motion.y = e.y;
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
                ev.type = e.kind == Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                ev.key.windowID = windowId;
                ev.key.state = e.kind == Kind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
                ev.key.keysym.sym = e.key;
                ev.key.keysym.scancode = SDL_GetScancodeFromKey(e.key);
                break;
        }
        // SDL_PushEvent runs the event filter before it queues, so the flag must be up by then or
        // the filter would drop the script's own event.
        g_pushing = true;
        SDL_PushEvent(&ev);
        g_pushing = false;
    }
}

void InputScript::TakeOverDevices()
{
    // The filter goes in before the queue is swept, so no device event can slip in between the two
    // steps.
    SDL_SetEventFilter(OnlyTheScript, nullptr);
    // SDL_SetEventFilter leaves the queue as it is: what the window's opening brought goes now.
    SDL_FilterEvents(OnlyTheScript, nullptr);
}

void InputScript::ReleaseDevices()
{
    SDL_SetEventFilter(nullptr, nullptr);
}
